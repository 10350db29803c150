// The small effect groups: a multi-animation starting its tweens together after its delay and
// replaying from the start, a particle group, and the play button's recurring shine.

#include "engine/effects/MaterialProperties.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/tween/TweenSystem.h"
#include "gameplay/effects/MaterialEffects.h"
#include "gameplay/effects/MultiAnimation.h"
#include "gameplay/effects/VFXParticle.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

namespace {

using Kav::Gameplay::Effects::MaterialEffects;
using Kav::Gameplay::Effects::MultiAnimation;
using Kav::Gameplay::Effects::VFXParticle;

class EffectsTest : public KavTest::EngineFixture {
protected:
    Eng::TweenSystem& Tweens() { return Eng::TweenSystem::Of(Engine()); }

    // An animation that moves value from 0 to 10 over one second.
    MultiAnimation::Animation CountTo10(float& value)
    {
        // The first function rewinds, the second builds the tween. Both keep a reference to value,
        // so the float must outlive every play of the group. The linear ease makes value a clock:
        // 0.5 game seconds into the tween it reads 5.
        return {[&value] { value = 0.0f; },
                [this, &value] {
                    return Tweens()
                        .To([&value] { return value; }, [&value](float v) { value = v; }, 10.0f, 1.0f)
                        .SetEase(Eng::e_Ease::Linear);
                }};
    }
};

TEST_F(EffectsTest, AMultiAnimationStartsEveryAnimationAfterItsDelayInGameTime)
{
    // Neither the rewind (0) nor the tween (0 to 10) writes -1, so a float that still holds it
    // shows that neither has run.
    float first = -1.0f;
    float second = -1.0f;
    auto* group = Engine().CreateGameObject("Group")->AddComponent<MultiAnimation>(0.5f);
    group->AddAnimation(CountTo10(first));
    group->AddAnimation(CountTo10(second));
    // At scale 2 the 0.5 s delay takes 0.25 real seconds and the one-second tween takes 0.5. The
    // check after 0.2 real seconds therefore still falls inside the delay.
    Engine().SetTimeScale(2.0f);
    Frames(1, 0.01);
    group->Play();
    Advance(0.2, 0.01); // 0.4 game seconds
    EXPECT_EQ(first, -1.0f);
    Advance(0.05 + 0.25, 0.01); // 0.5 s after the start of the tweens
    // One step of 0.01 real seconds moves the value by 0.2, so a tolerance of 0.3 allows for a
    // start one step early or late.
    EXPECT_NEAR(first, 5.0f, 0.3f);
    // Exact equality holds only if both tweens began on the same frame; one frame apart they would
    // differ by 0.2.
    EXPECT_EQ(first, second);
}

TEST_F(EffectsTest, AReplayRewindsAndRestartsFromTheBeginning)
{
    float value = 0.0f;
    auto* group = Engine().CreateGameObject("Group")->AddComponent<MultiAnimation>();
    group->AddAnimation(CountTo10(value));
    group->Play();
    Advance(0.5, 0.01);
    ASSERT_NEAR(value, 5.0f, 0.2f);
    group->Play();
    // No frame has passed since Play, so without a delay the rewind has to run inside the call
    // itself.
    EXPECT_EQ(value, 0.0f);
    Advance(0.8, 0.01);
    // A tween that had merely gone on from 5 would have reached 10 by now; 8 shows that a full new
    // second is running.
    EXPECT_NEAR(value, 8.0f, 0.2f);
    Advance(0.5, 0.01);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(Tweens().ActiveCount(), 0);
}

TEST_F(EffectsTest, DeactivatingAMultiAnimationCancelsAPendingStart)
{
    float value = -1.0f;
    auto* group = Engine().CreateGameObject("Group")->AddComponent<MultiAnimation>(1.0f);
    group->AddAnimation(CountTo10(value));
    group->Play();
    // Half of the one-second delay. The further second below goes past the moment at which the
    // tweens would have started.
    Advance(0.5);
    group->GetGameObject().SetActive(false);
    Advance(1.0);
    EXPECT_EQ(value, -1.0f);
}

TEST_F(EffectsTest, AParticleGroupPlaysAndStopsEveryEffectItStillHas)
{
    auto* a = Engine().CreateGameObject("A")->AddComponent<Eng::ParticleEffect>();
    auto* b = Engine().CreateGameObject("B")->AddComponent<Eng::ParticleEffect>();
    auto* gone = Engine().CreateGameObject("Gone")->AddComponent<Eng::ParticleEffect>();
    auto* group = Engine().CreateGameObject("Group")->AddComponent<VFXParticle>();
    group->AddParticle(a);
    // The effect to be destroyed sits between the other two, so b can only play if the group steps
    // over the dead entry and carries on.
    group->AddParticle(gone);
    group->AddParticle(b);
    Engine().Destroy(&gone->GetGameObject());
    Frames(1);

    group->PlayParticle();
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    group->StopParticle();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(a->PlayCount(), 1);
}

TEST_F(EffectsTest, ThePlayButtonShinesOnceEveryFourSeconds)
{
    auto* material = Engine().CreateGameObject("PlayButton")->AddComponent<Eng::MaterialProperties>();
    Engine().CreateGameObject("Shine")->AddComponent<MaterialEffects>(material);
    // The fallback -9 comes back for as long as nothing has set the property, which tells "never
    // written" from any position of the sweep.
    const auto shine = [material] { return material->GetFloat(MaterialEffects::SHINE_LOCATION_PROPERTY, -9.0f); };

    Advance(2.9, 0.05);
    EXPECT_EQ(shine(), -9.0f); // nothing before the first delay
    // The tween can already be found by its id while it waits out its delay.
    EXPECT_TRUE(Tweens().IsTweeningId(MaterialEffects::PLAY_BUTTON_TWEEN_ID));
    Advance(0.2, 0.05);
    EXPECT_GT(shine(), -0.5f);
    EXPECT_LT(shine(), 1.0f);
    Advance(1.0, 0.05); // 4.1 s: the first sweep is over, the second waits its delay
    EXPECT_EQ(shine(), 1.0f);
    Advance(3.0, 0.05); // 7.1 s
    // Below 1 again: the second sweep has started over instead of resting at the end value of the
    // first.
    EXPECT_LT(shine(), 1.0f);
    Advance(1.0, 0.05);
    EXPECT_EQ(shine(), 1.0f);
}

TEST_F(EffectsTest, TheShineStopsWithItsBehaviour)
{
    auto* material = Engine().CreateGameObject("PlayButton")->AddComponent<Eng::MaterialProperties>();
    auto* shine = Engine().CreateGameObject("Shine")->AddComponent<MaterialEffects>(material);
    // The sweep is under way at 3.5 s, so the destroy below interrupts a running tween and not a
    // waiting one.
    Advance(3.5);
    Engine().Destroy(&shine->GetGameObject());
    Advance(0.1);
    const float stopped = material->GetFloat(MaterialEffects::SHINE_LOCATION_PROPERTY);
    // Longer than a whole four-second cycle, so a loop that had survived would have moved the
    // value. The material is on another object and can still be read.
    Advance(5.0);
    EXPECT_EQ(material->GetFloat(MaterialEffects::SHINE_LOCATION_PROPERTY), stopped);
    EXPECT_FALSE(Tweens().IsTweeningId(MaterialEffects::PLAY_BUTTON_TWEEN_ID));
}

} // namespace
