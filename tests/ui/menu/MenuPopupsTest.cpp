// The menu's popups as a player opens them in a portrait, a landscape and a square window: each
// window stands wholly on screen, every text shown in it stays inside it at a readable size, and
// its close button, where it has one, closes it.

#include "ui/menu/MenuScreenFixture.h"

#include "engine/Content.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/run/RunContent.h"
#include "metagame/shop/EconomyContent.h"
#include "metagame/data/BasicSaveData.h"
#include "ui/boosters/GUIBlessingsPopup.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardView.h"
#include "ui/cloud/GUISaveConflictPopup.h"
#include "ui/menu/GUIMenuManager.h"
#include "metagame/rewards/RewardData.h"
#include "ui/quests/GUIQuestsPopup.h"
#include "ui/rewards/GUIRewardPopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/store/GUIStoreView.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace MenuTest {
namespace {

using Kav::Metagame::GUI::GUIMenuManager;
using Kav::Metagame::Rewards::e_RewardBasicType;

// Each value is matched by a case in Open, which knows how that popup is brought up. A new popup
// needs a value here, a case there and a row in POPUPS.
enum class e_Popup { Quests, Settings, FreeRewards, Blessings, ConfirmPurchase, ChestInfo, KeyReward, SaveConflict, SuperSpeed, SuperSpeedUnlocked, LevelUnlocked, CardInfo, CardSlotPurchase };

struct PopupCase {
    const char* Name;
    e_Popup Popup;
    const char* Path;  // under GUIMenu
    const char* Close; // under the window; null for a popup the player must answer
};

struct WindowSize {
    const char* Name;
    float Width;
    float Height;
};

// Every path here must have a child named Window, because the test measures that child and looks
// for the Close button below it. The reward popup is left through its ContinueButton, and the save
// conflict has no button to name.
constexpr PopupCase POPUPS[] = {
    {"Quests", e_Popup::Quests, "Popups/QuestsPopup", "CloseButton"},
    {"Settings", e_Popup::Settings, "Popups/SettingsPopup", "CloseButton"},
    {"FreeRewards", e_Popup::FreeRewards, "Popups/FreeRewardsPopup", "CloseButton"},
    {"Blessings", e_Popup::Blessings, "Popups/BlessingsPopup", "CloseButton"},
    {"ConfirmPurchase", e_Popup::ConfirmPurchase, "Popups/ConfirmPurchasePopup", "CloseButton"},
    {"ChestInfo", e_Popup::ChestInfo, "Popups/ChestInfoPopup", "CloseButton"},
    {"KeyReward", e_Popup::KeyReward, "Popups/RewardPopup", "ContinueButton"},
    {"SaveConflict", e_Popup::SaveConflict, "Popups/SaveConflictPopup", nullptr},
    {"SuperSpeed", e_Popup::SuperSpeed, "Popups/SuperSpeedPopup", "CloseButton"},
    {"SuperSpeedUnlocked", e_Popup::SuperSpeedUnlocked, "Popups/SuperSpeedUnlockedPopup", "CloseButton"},
    {"LevelUnlocked", e_Popup::LevelUnlocked, "Popups/LevelUnlockedPopup", "CloseButton"},
    {"CardInfo", e_Popup::CardInfo, "Popups/CardInfoPopup", "CloseButton"},
    {"CardSlotPurchase", e_Popup::CardSlotPurchase, "Popups/CardSlotPurchasePopup", "CloseButton"},
};
// Portrait is exactly half the 1080 x 1920 reference, Landscape is the same window turned on its
// side, and SmallSquare has neither side longer than 480.
constexpr WindowSize WINDOWS[] = {{"Portrait", 540, 960}, {"Landscape", 960, 540}, {"SmallSquare", 480, 480}};

// GoogleTest prints a parameter through these operators, so a failure shows the names instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PopupCase& c) { return out << c.Name; }
std::ostream& operator<<(std::ostream& out, const WindowSize& c) { return out << c.Name; }

using Param = std::tuple<PopupCase, WindowSize>;

// Canvas units of the 1080 x 1920 reference; smaller text is not readable on a phone.
constexpr float MIN_READABLE_FONT = 30.0f;
// Allowed overshoot on each edge, so that rounding in the layout doesn't fail a window that fills
// the screen exactly.
constexpr float SLACK = 1.0f;

// Each edge is judged on its own. In a 540 wide outer rect, an inner one from -1 to 541 still
// passes, while one starting at -1.5 does not.
bool Inside(const Platform::Rect& inner, const Platform::Rect& outer)
{
    return inner.X >= outer.X - SLACK && inner.Y >= outer.Y - SLACK && inner.XMax() <= outer.XMax() + SLACK &&
           inner.YMax() <= outer.YMax() + SLACK;
}

// The text's size at its smallest "<size=N%>" part, in canvas units.
float SmallestFontSize(const Eng::Text& text)
{
    const std::string& words = text.GetText();
    // Starting from 100 means untagged text keeps its full font size, and a part enlarged above
    // 100% never raises the result.
    float smallest = 100.0f;
    for (std::size_t at = words.find("<size="); at != std::string::npos; at = words.find("<size=", at + 1)) {
        const std::size_t end = words.find('%', at);
        // The 6 skips the characters of "<size=". A 48 unit text holding "<size=75%>" gives 48 *
        // 75 / 100 = 36.
        if (end != std::string::npos)
            smallest = std::min(smallest, std::stof(words.substr(at + 6, end - at - 6)));
    }
    return text.FontSize() * smallest / 100.0f;
}

// Depth first: the object itself, then its children in order, each with its whole subtree. A null
// object gives null, so the result of a Find can be passed straight in. Activity is not looked at,
// so a component on a hidden object counts too.
template <class T>
T* FirstBelow(Eng::GameObject* object)
{
    if (!object)
        return nullptr;
    if (T* found = object->GetComponent<T>())
        return found;
    for (std::size_t i = 0; i < object->GetTransform().ChildCount(); ++i)
        if (T* found = FirstBelow<T>(&object->GetTransform().GetChild(i)->GetGameObject()))
            return found;
    return nullptr;
}

class MenuPopupsTest : public MenuScreenFixture, public ::testing::WithParamInterface<Param> {
protected:
    MenuPopupsTest()
    {
        // The loaders return an empty string on success. Content has to be filled before the
        // launch, because the scene builder registered by the base fixture reads it. The checks
        // are EXPECT because GoogleTest's ASSERT macros can't be used in a constructor.
        std::string error = Kav::Gameplay::LoadRunContent(CONTENT_DIR, Content);
        EXPECT_TRUE(error.empty()) << error;
        error = Eng::LoadContentFileInto(CONTENT_DIR, Kav::Metagame::Shop::SHOP_FILE, Content.Economy);
        EXPECT_TRUE(error.empty()) << error;
    }

    // Needs a launched menu, since it works through the widgets the menu scene has set up. An
    // ASSERT that fails in here only leaves this method, and the test body carries on with its own
    // checks.
    void Open(e_Popup popup)
    {
        // Dereferenced for every popup, even those that don't use the store, which is why the test
        // asserts StoreView before calling Open.
        Kav::Metagame::GUI::GUIStoreView& store = *GUIMenuManager::StoreView;
        switch (popup) {
        case e_Popup::Quests: GUIMenuManager::QuestsPopup->ShowPopupWindow(); break;
        // Opened by a real tap on the status bar, so this case also fails if the button can't be
        // reached at that window size.
        case e_Popup::Settings: ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/StatusBar/SettingsButton")); break;
        case e_Popup::FreeRewards: store.OnFreeRewardsButton(); break;
        case e_Popup::Blessings: store.BlessingsPopup()->ShowPopupWindow(); break;
        case e_Popup::ConfirmPurchase: store.OnGoldButton(0); break;
        case e_Popup::ChestInfo: store.OnChestInfoButton(0); break;
        case e_Popup::KeyReward:
            // The reward goes on the stack first, because the next call shows what is stacked.
            GUIMenuManager::RewardPopup->AddRewardToStack(
                std::make_shared<Kav::Metagame::Rewards::RewardDataBasic>(e_RewardBasicType::SmallKey, "1"));
            GUIMenuManager::RewardPopup->ShowRewardsInStack();
            break;
        case e_Popup::SuperSpeed: GUIMenuManager::SuperSpeedPopup->ShowPopupWindow(); break;
        case e_Popup::SuperSpeedUnlocked: Menu()->ShowSuperSpeedUnlockPopup(); break;
        case e_Popup::LevelUnlocked: Menu()->ShowLevelUnlockedPopup("Frost Pass", "FrostIcon"); break;
        case e_Popup::CardInfo: {
            // Any card will do for the info popup, so the first one found under the cards view is
            // taken.
            Kav::Metagame::GUI::Cards::GUICard* card = FirstBelow<Kav::Metagame::GUI::Cards::GUICard>(
                Engine().Find("GUIMenu/MenuViews/CardsView"));
            ASSERT_NE(card, nullptr);
            Menu()->CardView()->ShowCardInfoPopup(*card);
            break;
        }
        case e_Popup::CardSlotPurchase: Menu()->CardView()->OnBuyCardSlotButton(); break;
        case e_Popup::SaveConflict: {
            auto* conflict = Widget<Kav::Metagame::GUI::GUISaveConflictPopup>("GUIMenu/Popups/SaveConflictPopup");
            ASSERT_NE(conflict, nullptr);
            Kav::Metagame::BasicSaveData server;
            server.Gold = 123456;
            server.Gems = 789;
            server.PlayedGames = 42;
            server.PlayTime = 98765;
            conflict->ShowSaveConflictPopup(server, Kav::Metagame::BasicSaveData{});
            break;
        }
        }
    }

    // The texts shown under the object, with their paths.
    void ShownTexts(const Eng::GameObject& object, const std::string& path,
                    std::vector<std::pair<std::string, const Eng::Text*>>& into)
    {
        // An inactive object ends the walk for its whole subtree, so texts in hidden parts of a
        // popup are not measured.
        if (!object.ActiveInHierarchy())
            return;
        // An empty text has nothing to read or to overflow, so it is left out, but its children
        // are still visited.
        if (const auto* text = object.GetComponent<Eng::Text>(); text && !text->GetText().empty())
            into.emplace_back(path, text);
        const Eng::Transform& transform = object.GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            const Eng::GameObject& child = transform.GetChild(i)->GetGameObject();
            ShownTexts(child, path + "/" + child.Name(), into);
        }
    }
};

TEST_P(MenuPopupsTest, TheWindowStandsOnScreenWithItsTextsInsideAndItsCloseButtonClosesIt)
{
    const auto& [popup, window] = GetParam();
    // The screen size and the reached level are both set before the launch, so the menu starts up
    // with them already in place. The level is the one at which super speed unlocks.
    Engine().Input().SetScreenSize(window.Width, window.Height);
    Store().SetInt("maxReachedLevel", Content.Progression.SuperSpeedSettings.UnlocksWhenReachingLevel);
    LaunchToPlayScreen();
    ASSERT_NE(GUIMenuManager::StoreView, nullptr);
    Open(popup.Popup);
    // Gives the popup time to finish opening before its rects are read.
    Advance(0.6);

    const std::string root = "GUIMenu/" + std::string(popup.Path);
    const std::string windowPath = root + "/Window";
    const auto* windowRect = Widget<Eng::RectTransform>(windowPath);
    ASSERT_NE(windowRect, nullptr);
    const Platform::Rect frame = windowRect->WorldRect();
    EXPECT_TRUE(Inside(frame, {0.0f, 0.0f, window.Width, window.Height})) << "the window leaves the screen";

    std::vector<std::pair<std::string, const Eng::Text*>> texts;
    ShownTexts(windowRect->GetGameObject(), windowPath, texts);
    // Without this, a window showing no text would pass, as the loop below would have nothing to
    // check.
    EXPECT_FALSE(texts.empty());
    for (const auto& [path, text] : texts) {
        const auto* rect = text->GetGameObject().GetComponent<Eng::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        EXPECT_TRUE(Inside(rect->WorldRect(), frame)) << path << " (\"" << text->GetText() << "\") leaves its window";
        // The 0.01 absorbs float error at the limit: 40 units at 75% is exactly 30 and must pass,
        // while 40 at 70% is 28 and fails.
        EXPECT_GE(SmallestFontSize(*text), MIN_READABLE_FONT - 0.01f) << path << " (\"" << text->GetText() << "\")";
    }

    // A popup that must be answered is done here, with only its layout checked.
    if (!popup.Close)
        return;
    ASSERT_TRUE(KavTest::Tap(Engine(), windowPath + "/" + popup.Close));
    Advance(0.6);
    // The group that is switched off sits on the popup's root, not on its Window child.
    const auto* group = Widget<Kav::Core::GUI::GUIGroup>(root);
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->IsEnabled()) << "the close button leaves the popup open";
}

// Combine pairs every popup with every window: 13 popups by 3 windows make 39 tests.
INSTANTIATE_TEST_SUITE_P(Popups, MenuPopupsTest,
                         ::testing::Combine(::testing::ValuesIn(POPUPS), ::testing::ValuesIn(WINDOWS)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // Gives names such as QuestsPortrait. GoogleTest needs them unique
                             // and made of letters, digits or underscores, so the Name fields must
                             // be too.
                             return std::string(std::get<0>(info.param).Name) + std::get<1>(info.param).Name;
                         });

} // namespace
} // namespace MenuTest
