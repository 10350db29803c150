// The HUD in a run: what it shows follows the run's models, and its buttons, pressed by a finger,
// drive the run controller.

#include "ui/gameplay/HudSceneFixture.h"

#include "core/systems/FormatNumber.h"
#include "core/systems/Rounding.h"
#include "engine/camera/FieldView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/core/GUIGroup.h"

#include <algorithm>
#include <ostream>

#include <functional>
#include <vector>

namespace HudTest {
namespace {

using Kav::Core::Systems::FormatNumber;
using Kav::Gameplay::GameplayManager;

// The full paths must match the names in the built HUD, since a press finds its button by path.
constexpr const char* SPEED_FORWARD = "GUIGameplay/Gameplay/GameSpeed/Forward";
constexpr const char* SPEED_BACKWARD = "GUIGameplay/Gameplay/GameSpeed/Backward";
constexpr const char* SPEED_TEXT = "GUIGameplay/Gameplay/GameSpeed/Text";
constexpr const char* PAUSE = "GUIGameplay/Gameplay/Pause";
constexpr const char* RESUME = "GUIGameplay/PauseMenu/Window/Resume";
constexpr const char* LEAVE = "GUIGameplay/PauseMenu/Window/Leave";
// The confirmation is nested in the pause menu, so it can only be reached through that menu's
// path.
constexpr const char* CONFIRM_NO = "GUIGameplay/PauseMenu/Confirmation/Window/No";
// Longer than any fade of the HUD (0.15 real seconds) and the gold text's delay (0.5 s).
constexpr double SETTLE_SECONDS = 0.6;

class GameplayHudTest : public HudSceneFixture {};

// One run serves all the cases: each changes a model and then compares the HUD's text with the
// model's value, without touching the HUD itself.
TEST_F(GameplayHudTest, StatusTextsFollowTheStatsThroughTheirListeners)
{
    // Both functions run inside the loop, not when the table is built. Expected has to be called
    // after Change, as it reads the model's value at that moment.
    struct StatusCase {
        const char* Name;
        const char* Path;
        std::function<void()> Change;
        std::function<std::string()> Expected;
    };
    // Health comes last on purpose: the slider checks after the loop need the tower that this case
    // has hurt. The first three texts show a single value, while health shows the current and the
    // full value with a slash between them.
    const StatusCase cases[] = {
        {"Exp", "GUIGameplay/Gameplay/ExpStatus/Text", [this] { Stats().AddExp(1234.0f, false); },
         [this] { return FormatNumber::LetterFormat(Stats().Exp.Value); }},
        {"Damage", "GUIGameplay/Gameplay/DamageStatus/Text", [this] { Stats().Damage.CalculateLeveledValue(40); },
         [this] { return FormatNumber::LetterFormat(Stats().Damage.Value()); }},
        {"Gold", "GUIGameplay/Gameplay/GoldStatus/Text", [this] { Stats().AddCollectedGold(2500, false); },
         [this] { return FormatNumber::LetterFormat(Stats().CollectedGold.Value); }},
        {"Health", "GUIGameplay/Gameplay/TowerBars/Healthbar/Text", [this] { Tower().TakeDamage(30.0f, false, nullptr); },
         [this] {
             // Only the current health is rounded before it is formatted; the full health goes in
             // as it is.
             const auto current = static_cast<float>(Kav::Core::Systems::RoundHalfEven(Tower().CurrentHealth()));
             return FormatNumber::NormalFormat(current) + "/" +
                    FormatNumber::NormalFormat(Stats().Health.Value());
         }},
    };
    StartRunAtLevelOne();
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Read before the change, so the loop can tell an updated text from one that happened to
        // be right already.
        const std::string before = TextAt(c.Path);
        c.Change();
        Advance(SETTLE_SECONDS);
        const std::string expected = c.Expected();
        // If both texts were equal, the next check would pass even when no listener had run.
        EXPECT_NE(expected, before) << "the change must be visible";
        EXPECT_EQ(TextAt(c.Path), expected);
    }
    const auto* health = Widget<Eng::Slider>("GUIGameplay/Gameplay/TowerBars/Healthbar");
    ASSERT_NE(health, nullptr);
    // The slider uses the unrounded health, unlike the text, so it is compared with the plain
    // quotient.
    EXPECT_FLOAT_EQ(health->NormalizedValue(), Tower().CurrentHealth() / Stats().Health.Value());
    EXPECT_LT(health->NormalizedValue(), 1.0f);
}

TEST_F(GameplayHudTest, PunchesInQuickSuccessionReturnToTheFirstSeenSize)
{
    StartRunAtLevelOne();
    // Lets any punch from the start of the run end, so the size check below sees the text at rest.
    Advance(SETTLE_SECONDS);
    const auto* text = Widget<Eng::Text>("GUIGameplay/Gameplay/ExpStatus/Text");
    ASSERT_NE(text, nullptr);
    // The resting size comes from the layout, not from the widget, which could be caught in the
    // middle of a punch.
    const float size = Layout.ExpStatusText.FontSize;
    ASSERT_FLOAT_EQ(text->FontSize(), size);

    Hud().UpdateExpStatusText(10.0f);
    Advance(0.05);
    EXPECT_GT(text->FontSize(), size);
    // The second update comes 0.05 s after the first, while the text is still enlarged. A punch
    // that took the enlarged size as its base would go over the limit checked below, or settle at
    // a size larger than the layout's.
    Hud().UpdateExpStatusText(20.0f);
    Advance(0.05);
    EXPECT_LE(text->FontSize(), size * Kav::Gameplay::GUI::GUIGameplayManager::PUNCH_FACTOR);
    Advance(SETTLE_SECONDS);
    EXPECT_FLOAT_EQ(text->FontSize(), size);
}

TEST_F(GameplayHudTest, SpeedButtonsChangeTheGameSpeedWithinOneToFive)
{
    // Speed and Text are what is expected after the button has been pressed.
    struct Press {
        const char* Button;
        float Speed;
        const char* Text;
    };
    // The order matters, as each press starts from the speed the one before it left: 1 goes up to
    // 5, a fifth press stays at 5, then it goes down to 1 and stays there. The text is plain at 1x
    // and 2x and gets the yellow, larger markup from 3x on.
    const Press presses[] = {
        {SPEED_FORWARD, 2.0f, "2x"},
        {SPEED_FORWARD, 3.0f, "<color=yellow><size=120%>3x"},
        {SPEED_FORWARD, 4.0f, "<color=yellow><size=120%>4x"},
        {SPEED_FORWARD, 5.0f, "<color=yellow><size=120%>5x"},
        {SPEED_FORWARD, 5.0f, "<color=yellow><size=120%>5x"},
        {SPEED_BACKWARD, 4.0f, "<color=yellow><size=120%>4x"},
        {SPEED_BACKWARD, 3.0f, "<color=yellow><size=120%>3x"},
        {SPEED_BACKWARD, 2.0f, "2x"},
        {SPEED_BACKWARD, 1.0f, "1x"},
        {SPEED_BACKWARD, 1.0f, "1x"},
    };
    StartRunAtLevelOne();
    // The speeds in the table are absolute, so they hold only if the run starts at 1.
    ASSERT_FLOAT_EQ(Engine().TimeScale(), 1.0f);
    for (const Press& press : presses) {
        SCOPED_TRACE(std::string(press.Button) + " to " + std::to_string(press.Speed));
        ASSERT_TRUE(Tap(press.Button));
        // The run's own speed and the engine's time scale are checked separately, because one
        // could change without the other.
        EXPECT_FLOAT_EQ(Run().GameSpeed(), press.Speed);
        EXPECT_FLOAT_EQ(Engine().TimeScale(), press.Speed);
        EXPECT_EQ(TextAt(SPEED_TEXT), press.Text);
    }
}

TEST_F(GameplayHudTest, PauseShowsThePopupAndResumeRestoresTheSpeed)
{
    StartRunAtLevelOne();
    // Raising the speed to 2 first lets the end of the test tell a restored speed from a plain
    // reset to 1.
    ASSERT_TRUE(Tap(SPEED_FORWARD));
    ASSERT_FLOAT_EQ(Engine().TimeScale(), 2.0f);

    ASSERT_TRUE(Tap(PAUSE));
    // The HUD's fades count real seconds, so the popup can finish appearing while the game is
    // paused.
    Advance(SETTLE_SECONDS);
    EXPECT_TRUE(PauseMenu().PopupVisible());
    EXPECT_TRUE(Hud().PausePopupShown());
    EXPECT_FLOAT_EQ(Engine().TimeScale(), GameplayManager::PAUSED_GAME_SPEED);

    // Leaving asks first; "no" keeps the run paused.
    ASSERT_TRUE(Tap(LEAVE));
    Advance(SETTLE_SECONDS);
    // Asserted before the popup is used, as the lines below dereference it.
    ASSERT_NE(PauseMenu().ConfirmationPopup(), nullptr);
    EXPECT_TRUE(PauseMenu().ConfirmationPopup()->PopupVisible());
    ASSERT_TRUE(Tap(CONFIRM_NO));
    Advance(SETTLE_SECONDS);
    EXPECT_FALSE(PauseMenu().ConfirmationPopup()->PopupVisible());
    EXPECT_FLOAT_EQ(Engine().TimeScale(), GameplayManager::PAUSED_GAME_SPEED);

    ASSERT_TRUE(Tap(RESUME));
    Advance(SETTLE_SECONDS);
    EXPECT_FALSE(PauseMenu().PopupVisible());
    EXPECT_FALSE(Hud().PausePopupShown());
    EXPECT_FLOAT_EQ(Engine().TimeScale(), 2.0f);
    // The count is a static of the popup class, not of this run. Zero shows that closing the
    // confirmation and the menu gave back whatever opening them had added.
    EXPECT_EQ(Kav::Metagame::GUI::GUIPopupWindow::OpenedPopups, 0);
}

TEST_F(GameplayHudTest, PerkGridIsHiddenWhilePerksAreOff)
{
    StartRunAtLevelOne();
    EXPECT_FALSE(PauseMenu().PerkGridShown());
}

TEST_F(GameplayHudTest, FloatingTextsComeFromThePoolUnderTheirContainer)
{
    StartRunAtLevelOne();
    const Eng::GameObject* container = Engine().Find("GUIGameplay/Gameplay/FloatingTexts");
    const Eng::GameObject* banners = Engine().Find("GUIGameplay/Gameplay/Banners");
    const Eng::GameObject* bars = Engine().Find("GUIGameplay/Gameplay/TowerBars");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(banners, nullptr);
    ASSERT_NE(bars, nullptr);
    // Looks at direct children only and compares the whole string. It does not ask whether a child
    // is visible, so a hidden text that still holds the string would count too.
    const auto holds = [](const Eng::GameObject& under, const std::string& shown) {
        for (const Eng::Transform* child : under.GetTransform().Children())
            if (const auto* text = child->GetGameObject().GetComponent<Eng::Text>(); text && text->GetText() == shown)
                return true;
        return false;
    };
    // The level banner is a pooled floating text of its own container, drawn over the tower's bars;
    // the other texts pass under them.
    EXPECT_TRUE(holds(*banners, "Level 1"));
    EXPECT_FALSE(holds(*container, "Level 1"));
    // Sibling indices can be compared here because both objects have the same parent; the later
    // sibling is drawn on top.
    EXPECT_GT(banners->GetTransform().GetSiblingIndex(), bars->GetTransform().GetSiblingIndex());
    // The count equals the pool size even though the level banner is out, so the banner is not
    // borrowed from this container.
    EXPECT_EQ(container->GetTransform().Children().size(),
              static_cast<std::size_t>(Kav::Gameplay::GUI::GUIGameplayManager::FLOATING_TEXT_POOL_SIZE));
    Hud().ShowFloatingText(Tower().GetTransform().Position(), "12", true, 0.5f);
    EXPECT_TRUE(holds(*container, "12"));
    EXPECT_FALSE(holds(*banners, "12"));
}

TEST_F(GameplayHudTest, FirstRunHidesPauseAndSpeedAndOffersTheTutorialSkipAfterFourSeconds)
{
    // Replaces the phase 3 that the fixture's constructor stored, and has to come before StartRun
    // so that the run begins with phase 0.
    Store().SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, 0);
    StartRun();
    Advance(0.1);
    // Find has to return inactive objects as well, since the button is looked up here while it is
    // switched off.
    EXPECT_FALSE(Engine().Find("GUIGameplay/Gameplay/Pause")->ActiveSelf());
    EXPECT_FALSE(Engine().Find("GUIGameplay/Gameplay/GameSpeed")->ActiveSelf());
    EXPECT_FALSE(Hud().SkipTutorialButtonShown());
    // With the 0.1 s already advanced, the next check falls just after the delay rather than
    // exactly on it.
    Advance(Kav::Gameplay::GUI::GUIGameplayManager::SKIP_TUTORIAL_DELAY_SECONDS);
    EXPECT_TRUE(Hud().SkipTutorialButtonShown());
    // Moved above every widget of the HUD.
    EXPECT_NE(Engine().Find("GUIGameplay/SkipTutorial"), nullptr);
}

TEST_F(GameplayHudTest, AHeadlessRunThroughAChapterSwitchLogsNoErrors)
{
    // The test chapters change between levels 2 and 3, so reaching level 4 takes the run through
    // the switch.
    PlayToLevel(4);
    Advance(2.0);
    // Ten more seconds after the tower's death let the end of the run play out under the same log
    // check.
    KillTower();
    Advance(10.0);
    // The test content has no scenery, which the environments report; nothing else may fail.
    std::vector<std::string> errors;
    // The expected report is recognised by part of its wording, so a change to that message makes
    // this test fail.
    for (const std::string& line : Log().Lines(Eng::e_LogLevel::Error))
        if (line.find("plays without scenery") == std::string::npos)
            errors.push_back(line);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // Exceptions are logged at a level of their own, which the search through the error lines does
    // not cover.
    EXPECT_EQ(Log().Count(Eng::e_LogLevel::Exception), 0u);
}


// The tower's bars at every window shape a player may give the desktop game: over the tower as
// the field shows it (not a fixed height of the screen), wholly on screen, and drawn after the
// enemies' bars and the floating texts so that neither covers them.
struct WindowCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    float Width;
    float Height;
};

// Lets GoogleTest print the case by its name instead of as raw bytes; it must stay in the
// namespace of WindowCase to be found.
std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.Name; }

// The fixture already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class TowerBarsTest : public HudSceneFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TowerBarsTest, StandJustAboveTheTowerAndOverTheFieldsWidgets)
{
    const WindowCase& window = GetParam();
    // Set before the run starts, so the scene is built and settles at this window shape.
    Engine().Input().SetScreenSize(window.Width, window.Height);
    StartRunAtLevelOne();
    Advance(SETTLE_SECONDS);

    const Eng::Vector2 tower = Eng::FieldView::Of(Engine()).WorldToScreen(Tower().GetTransform().Position());
    const auto* health = Widget<Eng::RectTransform>("GUIGameplay/Gameplay/TowerBars/Healthbar");
    const auto* mana = Widget<Eng::RectTransform>("GUIGameplay/Gameplay/TowerBars/Manabar");
    ASSERT_NE(health, nullptr);
    ASSERT_NE(mana, nullptr);
    // Screen y grows upwards here: Y is the lower edge of a rectangle and YMax() its upper edge.
    const Platform::Rect bar = health->WorldRect();
    EXPECT_NEAR(bar.CenterX(), tower.x, 1.0f);
    // Above the tower's foot, by less than a tenth of the screen.
    EXPECT_GT(mana->WorldRect().Y, tower.y);
    // The limit scales with the window: under 96 pixels at a height of 960, but under 48 in the
    // 480 square.
    EXPECT_LT(mana->WorldRect().Y - tower.y, window.Height * 0.1f);
    EXPECT_GE(bar.X, 0.0f);
    EXPECT_LE(bar.XMax(), window.Width);
    EXPECT_LE(bar.YMax(), window.Height);

    const std::vector<Platform::UiDrawItem> items = Engine().GetModule<Eng::UiSystem>().DrawList();
    const auto* healthText = Widget<Eng::Text>("GUIGameplay/Gameplay/TowerBars/Healthbar/Text");
    ASSERT_NE(healthText, nullptr);
    // The text is found in the draw list by its content, and empty items are skipped so that a
    // blank label cannot match. The font size is then read from the item that is handed over for
    // drawing, not from the widget.
    const auto textAt = std::find_if(items.begin(), items.end(), [&](const Platform::UiDrawItem& item) {
        return item.Kind == Platform::e_GraphicKind::Text && item.Text == healthText->GetText() && !item.Text.empty();
    });
    ASSERT_NE(textAt, items.end());
    // Readable: at least 14 pixels even in the smallest window.
    EXPECT_GE(textAt->FontSize, 14.0f);
    const auto* bars = Widget<Eng::RectTransform>("GUIGameplay/Gameplay/TowerBars");
    ASSERT_NE(bars, nullptr);
    // All three containers are children of Gameplay, so a higher sibling index means drawn later.
    for (const char* under : {"GUIGameplay/Gameplay/FloatingTexts", "GUIGameplay/Gameplay/EnemyHealthBars"}) {
        const auto* container = Widget<Eng::RectTransform>(under);
        ASSERT_NE(container, nullptr);
        EXPECT_GT(bars->GetTransform().GetSiblingIndex(), container->GetTransform().GetSiblingIndex()) << under;
    }
}

// The shapes cover tall, wide and square windows; the 480 square has the least room for the bars
// and their text.
INSTANTIATE_TEST_SUITE_P(Windows, TowerBarsTest,
                         ::testing::Values(WindowCase{"Portrait", 540, 960}, WindowCase{"Landscape", 960, 540},
                                           WindowCase{"TallPhone", 540, 1400}, WindowCase{"SmallSquare", 480, 480}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });

} // namespace
} // namespace HudTest
