// The blessing panel's advert button: the press counts the view against the placement's cap at
// once, so the third press of a cap of three caps the panel before any advert ends.

#include "metagame/shop/EconomyFixture.h"

#include "cards/BoostersSettings.h"
#include "engine/GameObject.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "ui/boosters/GUIBlessing.h"

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::GUI::GUIBlessing;

class GUIBlessingTest : public KavTest::EconomyFixture {
protected:
    GUIBlessingTest()
    {
        Content.Ads.DefaultAdCapCount = 3;
        Content.Ads.DefualtAdCapTime = 3600;
    }

    GUIBlessing& Panel()
    {
        auto* panel = Engine().CreateGameObject("Blessing")->AddComponent<GUIBlessing>();
        panel->InitializeBlessing(PersistantData::GetBoosterSettings().ExpBlessing, false);
        return *panel;
    }
};

TEST_F(GUIBlessingTest, TheThirdPressOfACapOfThreeCapsAtOnce)
{
    Start();
    GUIBlessing& panel = Panel();
    EXPECT_FALSE(panel.Capped());
    EXPECT_EQ(panel.CapTextShown(), "0/3");
    panel.OnAdButton();
    panel.OnAdButton();
    EXPECT_FALSE(panel.Capped());
    EXPECT_EQ(panel.CapTextShown(), "2/3");
    panel.OnAdButton();
    EXPECT_TRUE(panel.Capped());
    EXPECT_EQ(panel.CapTextShown(), "3/3");
    EXPECT_EQ(panel.CappedTimeShown(), "1h "); // the duration format leaves a blank after each part but seconds
    // A fourth press while capped counts nothing.
    panel.OnAdButton();
    EXPECT_EQ(Kav::Metagame::KestrovaAdManager::GetRewardedVideoCap("ExpBlessing"), 3);
    // The countdown runs on the registry's second tick.
    Advance(2.1);
    EXPECT_EQ(panel.CappedTimeShown().rfind("59m 5", 0), 0u) << panel.CappedTimeShown();
}

TEST_F(GUIBlessingTest, TheCapOfABlessingSurvivesARestart)
{
    Start();
    for (int i = 0; i < 3; ++i)
        Panel().OnAdButton();
    Stop();
    Clock.Advance(600);
    Start();
    GUIBlessing& panel = Panel();
    EXPECT_TRUE(panel.Capped());
    EXPECT_EQ(panel.CapTextShown(), "3/3");
}

} // namespace
