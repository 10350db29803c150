/*
 * Checks that showing an end star enables its image and, when a particle effect is attached,
 * activates and plays that effect.
 */
#include "GuiTestScene.h"

#include "engine/effects/ParticleEffect.h"
#include "ui/core/GUIEndStar.h"

using Kav::Core::GUI::GUIEndStar;

namespace {

class GUIEndStarTest : public GuiTest::GuiFixture {
protected:
    GUIEndStarTest()
    {
        Eng::GameObject& object = MakeRect(CanvasObject(), "Star", 400, 900, 120, 120).GetGameObject();
        m_Image = object.AddComponent<Eng::Image>();
        // Starts off, so an enabled image after ShowStar() can only come from the star.
        m_Image->SetEnabled(false);
        m_Star = object.AddComponent<GUIEndStar>();
        m_Star->SetStarImage(m_Image);
    }

    Eng::Image* m_Image = nullptr;
    GUIEndStar* m_Star = nullptr;
};

TEST_F(GUIEndStarTest, ShowingTheStarShowsItsImageAndStartsItsEffect)
{
    // The effect sits on a child object, so its active flag can be told apart from the star's own.
    Eng::GameObject* effectObject = Engine().CreateGameObject("StarBurst", &m_Star->GetTransform());
    auto* effect = effectObject->AddComponent<Eng::ParticleEffect>();
    // Switched off before the show, so the test proves that ShowStar() activates the object as
    // well as playing the effect.
    effectObject->SetActive(false);
    m_Star->SetStarParticles(effect);

    m_Star->ShowStar();
    EXPECT_TRUE(m_Image->Enabled());
    EXPECT_TRUE(effectObject->ActiveSelf());
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(GUIEndStarTest, AStarWithoutAnEffectStillShows)
{
    m_Star->ShowStar();
    EXPECT_TRUE(m_Image->Enabled());
}

} // namespace
