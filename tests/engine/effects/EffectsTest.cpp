// Effects as state: particle effects that end by themselves, trails that fade and clear, lines in
// local space, and material properties with their fallbacks.

#include "engine/effects/LineEffect.h"
#include "engine/effects/MaterialProperties.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/TrailEffect.h"
#include "support/HeadlessEngine.h"

using namespace Eng;

namespace {

class EffectsTest : public KavTest::EngineFixture {
protected:
    ParticleEffect* MakeParticles(const ParticleEffectSettings& settings)
    {
        return Engine().CreateGameObject("Explosion")->AddComponent<ParticleEffect>(settings);
    }
};

TEST_F(EffectsTest, ANonLoopingParticleEffectStopsByItselfAfterItsDurationAtAnyFrameRate)
{
    // A step of 0.25 lands on the end of the duration when counted from the start, while 0.3 does
    // not divide it evenly.
    for (const double step : {1.0 / 60.0, 0.1, 0.25, 0.3}) {
        SCOPED_TRACE("step " + std::to_string(step));
        auto* effect = MakeParticles({.Duration = 1.0f, .Lifetime = 0.5f});
        // Playing from a later frame makes sure the duration is counted from Play and not from the
        // start of the engine.
        Frames(1); // playing from a frame in the middle of the run
        effect->Play();
        EXPECT_TRUE(effect->IsPlaying());
        // Just short of the duration it must still play, and the last 0.01 s must end it. Together
        // they fix the end at 1.0 s for each step size.
        Advance(0.99, step);
        EXPECT_TRUE(effect->IsPlaying());
        Advance(0.01, step);
        EXPECT_FALSE(effect->IsPlaying());
        // Its particles stay out for their lifetime, then nothing is left.
        EXPECT_TRUE(effect->IsAlive());
        // Particles emitted at the very end live 0.5 s longer, so the effect is gone 1.5 s after
        // Play.
        Advance(0.5, step);
        EXPECT_FALSE(effect->IsAlive());
        Engine().Destroy(&effect->GetGameObject());
    }
}

TEST_F(EffectsTest, PlayRestartsStopEndsEmissionAndClearRemovesTheParticles)
{
    auto* effect = MakeParticles({.Duration = 1.0f, .Lifetime = 2.0f});
    effect->Play();
    Advance(0.6);
    // Without the restart the two stretches of 0.6 s would add up to 1.2 s, which is past the
    // duration, and the effect would have stopped.
    effect->Play(); // a replay starts from the beginning
    Advance(0.6);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->PlayCount(), 2);

    // Stop leaves the particles already out, which live for 2 s. Only Clear removes them at once.
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(effect->IsAlive());
    effect->Clear();
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(EffectsTest, ALoopingEffectPlaysUntilStoppedOrDeactivated)
{
    auto* effect = MakeParticles({.Duration = 0.5f, .Looping = true, .Lifetime = 1.0f});
    effect->Play();
    Advance(3.0);
    EXPECT_TRUE(effect->IsPlaying());
    // Deactivating goes further than Stop: it takes the remaining particles away too, immediately.
    effect->GetGameObject().SetActive(false);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(EffectsTest, PlayOnEnableStartsWithTheObjectAndTheSizeFollowsTheScale)
{
    GameObject* object = Engine().CreateGameObject("Spawn");
    // The scale has three different values, so the result shows which one counts: 0.5 * 3 = 1.5
    // follows the y axis, which is also the largest.
    object->GetTransform().SetLocalScale({2.0f, 3.0f, 1.0f});
    auto* effect = object->AddComponent<ParticleEffect>(ParticleEffectSettings{.StartSize = 0.5f, .PlayOnEnable = true});
    // Playing begins as the component is added, before any frame has run.
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->ScaledStartSize(), 1.5f);
}

TEST_F(EffectsTest, ATrailLaysPointsWhileEmittingLetsOldOnesFallOffAndClears)
{
    GameObject* arrow = Engine().CreateGameObject("Arrow");
    auto* trail = arrow->AddComponent<TrailEffect>();
    // The time lies between two frame steps of 0.1 s, so no point is exactly at the age limit,
    // where rounding would decide. Ages 0 to 0.5 s remain, which is six points, at 24 to 29.
    trail->SetTime(0.55f);
    for (int i = 0; i < 30; ++i) {
        arrow->GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Frames(1, 0.1);
    }
    // Only the points of the last 0.55 s are left, oldest first.
    ASSERT_EQ(trail->Points().size(), 6u);
    EXPECT_EQ(trail->Points().front().Position.x, 24.0f);
    EXPECT_EQ(trail->Points().back().Position.x, 29.0f);

    trail->SetEmitting(false);
    // Moved while not emitting, so the new place must not become a point. The newest one stays at
    // 29.
    arrow->GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
    Frames(1, 0.1);
    EXPECT_EQ(trail->Points().back().Position.x, 29.0f);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());

    // A pooled arrow reused far away does not draw a line from its old place.
    trail->SetEmitting(true);
    // The trail starts anew with a single point at the object's current place.
    Frames(1, 0.1);
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_EQ(trail->Points().front().Position.x, 100.0f);
}

TEST_F(EffectsTest, ALineInLocalSpaceMovesWithItsObject)
{
    GameObject* ring = Engine().CreateGameObject("RangeRing");
    auto* line = ring->AddComponent<LineEffect>();
    line->SetUseWorldSpace(false);
    line->SetPositions({{1, 0, 0}, {0, 0, 1}});
    ring->GetTransform().SetPosition({5, 0, 5});
    // The points were set before the object moved, and no frame has run since. The world position
    // is {1, 0, 0} plus the object's {5, 0, 5}.
    EXPECT_EQ(line->WorldPosition(0), (Vector3{6, 0, 5}));

    // Two points make index 2 the first one out of range. The call is ignored with a warning and
    // does not lengthen the line.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 2u);
    EXPECT_TRUE(Log().Contains(e_LogLevel::Warning, "RangeRing: SetPosition(2) beyond its 2 points"));
    line->SetWidth(-1.0f);
    // A negative width is raised to 0.
    EXPECT_EQ(line->Width(), 0.0f);
}

TEST_F(EffectsTest, MaterialPropertiesKeepWhatWasSetAndFallBackOtherwise)
{
    auto* material = Engine().CreateGameObject("Enemy")->AddComponent<MaterialProperties>();
    EXPECT_EQ(material->GetFloat("_Dissolve", 1.4f), 1.4f);
    EXPECT_FALSE(material->HasFloat("_Dissolve"));
    material->SetFloat("_Dissolve", 0.25f);
    material->SetFloat("_Frozen", 1.0f);
    // Setting the same name again replaces the value, so two entries remain. Zero counts as set:
    // reading it must give 0 and not the fallback of 1.4.
    material->SetFloat("_Dissolve", 0.0f);
    EXPECT_EQ(material->GetFloat("_Dissolve", 1.4f), 0.0f);
    EXPECT_EQ(material->Floats().size(), 2u);

    EXPECT_EQ(material->GetColor(), Color::White());
    material->SetColor(Color::Red());
    // Without a name, SetColor and GetColor use "_Color", and white is returned while nothing has
    // been set. "_Tint" was not set, so it gives the caller's fallback.
    EXPECT_EQ(material->GetColor("_Color"), Color::Red());
    EXPECT_EQ(material->GetColor("_Tint", Color::Black()), Color::Black());
}

} // namespace
