// The mouse as the finger: SDL's mouse and window events become the engine's pointer input (pixels
// from the bottom-left, one transition a frame), and a click on an upgrade row in a real run buys
// it through the UI model's own hit-testing, as a tap would.

#include "app/desktop/DesktopGame.h"
#include "app/desktop/MouseFinger.h"
#include "app/host/HostStartUp.h"
#include "engine/Engine.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/data/GameData.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/menu/GUIMenuPanelButton.h"
#include "ui/upgrades/GUIUpgradesView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace DesktopTest {
namespace {

using Kav::App::Desktop::MouseFinger;
using Kav::App::Desktop::ScreenMetrics;

// Makes a press or a release as SDL reports it, with x and y in window units from the top-left
// corner. The braces zero the whole event, so fields that are not set here have a fixed value.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}
SDL_Event Motion(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}
SDL_Event Window(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// One expected touch, in the engine's terms: pixels from the bottom-left corner.
struct Seen {
    Platform::e_TouchPhase Phase;
    float X;
    float Y;
};

struct TranslationCase {
    const char* Name;
    ScreenMetrics Screen;
    std::vector<SDL_Event> Events;
    // The touch of each frame after the events, until the finger is gone.
    std::vector<Seen> Touches;
};

// Lets GoogleTest name the case in a failure instead of printing its bytes.
std::ostream& operator<<(std::ostream& out, const TranslationCase& c) { return out << c.Name; }

class MouseTranslationTest : public ::testing::TestWithParam<TranslationCase> {};

// Hands over all events before the first frame begins. The input must then spread them out, one
// transition a frame: a click made within one frame still gives Began first and Ended in the next.
TEST_P(MouseTranslationTest, GivesTheEngineTheTouchesOfTheEvents)
{
    const TranslationCase& c = GetParam();
    // The input is sized in display pixels, while the events come in window units. The finger
    // converts between them with the case's metrics.
    Eng::InputState input(static_cast<float>(c.Screen.PixelWidth), static_cast<float>(c.Screen.PixelHeight));
    MouseFinger finger;
    for (const SDL_Event& event : c.Events)
        finger.Handle(event, c.Screen, input);
    for (std::size_t frame = 0; frame < c.Touches.size(); ++frame) {
        input.BeginFrame();
        // Has to stop the test on failure, because the next line reads touch 0.
        ASSERT_EQ(input.TouchCount(), 1u) << "frame " << frame;
        const Platform::Touch touch = input.GetTouch(0);
        EXPECT_EQ(touch.Phase, c.Touches[frame].Phase) << "frame " << frame;
        EXPECT_FLOAT_EQ(touch.X, c.Touches[frame].X) << "frame " << frame;
        EXPECT_FLOAT_EQ(touch.Y, c.Touches[frame].Y) << "frame " << frame;
    }
    // One frame more shows that nothing is left over. For the case with no expected touches this
    // is the whole check.
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0u) << "a touch after the expected ones";
}

// Window size first, then pixel size. A click maps to the middle of its pixel with y turned over:
// (100, 0) becomes x = 100.5 and y = 960 - 0.5 = 959.5.
constexpr ScreenMetrics PORTRAIT{540, 960, 540, 960};
// Two pixels to a window unit: (270, 480) becomes 270.5 * 2 = 541 and 1920 - 480.5 * 2 = 959.
constexpr ScreenMetrics DOUBLE_DENSITY{540, 960, 1080, 1920};
using enum Platform::e_TouchPhase;

// Two cases end with a release that must give nothing: one that had no press of the left button
// before it, and one that comes after the lost focus has already lifted the finger.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseTranslationTest,
    ::testing::Values(
        TranslationCase{"AClickIsADownThenAnUpWithYFromTheBottom",
                        PORTRAIT,
                        {Button(SDL_MOUSEBUTTONDOWN, 100, 0), Button(SDL_MOUSEBUTTONUP, 100, 0)},
                        {{Began, 100.5f, 959.5f}, {Ended, 100.5f, 959.5f}}},
        // The engine gives a frame's moves as one, at the latest point.
        TranslationCase{"ADragMovesTheFinger",
                        PORTRAIT,
                        {Button(SDL_MOUSEBUTTONDOWN, 10, 900), Motion(60, 900), Motion(200, 850),
                         Button(SDL_MOUSEBUTTONUP, 200, 850)},
                        {{Began, 10.5f, 59.5f}, {Moved, 200.5f, 109.5f}, {Ended, 200.5f, 109.5f}}},
        TranslationCase{"OtherButtonsAndHoverAreNotTheFinger",
                        PORTRAIT,
                        {Motion(5, 5), Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
                         Button(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT), Button(SDL_MOUSEBUTTONUP, 5, 5)},
                        {}},
        TranslationCase{"ADenseDisplayScalesToItsPixels",
                        DOUBLE_DENSITY,
                        {Button(SDL_MOUSEBUTTONDOWN, 270, 480), Button(SDL_MOUSEBUTTONUP, 270, 480)},
                        {{Began, 541.0f, 959.0f}, {Ended, 541.0f, 959.0f}}},
        TranslationCase{"LosingFocusLiftsTheFingerWhereItWas",
                        PORTRAIT,
                        {Button(SDL_MOUSEBUTTONDOWN, 20, 20), Motion(30, 20), Window(SDL_WINDOWEVENT_FOCUS_LOST),
                         Button(SDL_MOUSEBUTTONUP, 400, 400)},
                        {{Began, 20.5f, 939.5f}, {Moved, 30.5f, 939.5f}, {Ended, 30.5f, 939.5f}}}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) { return info.param.Name; });

// The real game on the shipped content and a returning player's save, in a 540 x 960 window; the
// test's SDL queue carries the mouse events to the front end's finger, frame by frame.
class DesktopGameTest : public ::testing::Test {
protected:
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr int32_t PLAYED_TUTORIAL_PHASE = 3;

    // Uses EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
    // does not allow. The tutorial phase is saved here, before a game can be launched on this
    // save.
    DesktopGameTest()
    {
        const std::string error = Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content);
        EXPECT_EQ(error, "");
        m_Save.SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, PLAYED_TUTORIAL_PHASE);
    }
    // The event subsystem alone is enough to push and poll events, so the tests need no window.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override
    {
        // The game goes first, while SDL's events and the content and save it was built with are
        // still there.
        m_Game.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Valid only after one of the launching helpers has created the game; Engine() below has the
    // same condition.
    Kav::App::Desktop::DesktopGame& Game() { return *m_Game; }
    Eng::Engine& Engine() { return m_Game->Engine(); }

    // Launches with Play pressed for the player, and waits for the run's first level.
    void StartRun()
    {
        Kav::App::Desktop::DesktopGame::Settings settings;
        settings.ScreenWidth = static_cast<float>(SCREEN.PixelWidth);
        settings.ScreenHeight = static_cast<float>(SCREEN.PixelHeight);
        settings.StartRun = true;
        m_Game = std::make_unique<Kav::App::Desktop::DesktopGame>(m_Content, m_Save, settings);
        m_Game->Launch();
        // Waits at most 600 frames, ten seconds of play. InRun is asked first, since the manager's
        // instance is dereferenced in the second half of the condition.
        for (int frame = 0; frame < 600 && !(m_Game->InRun() && Kav::Gameplay::GameplayManager::Instance->CurrentLevel() >= 1); ++frame)
            Frame();
        ASSERT_TRUE(m_Game->InRun());
    }

    // Launches with the given settings on the test's screen.
    void Launch(Kav::App::Desktop::DesktopGame::Settings settings)
    {
        // The caller's screen size is overwritten, because Click works out its positions from
        // SCREEN.
        settings.ScreenWidth = static_cast<float>(SCREEN.PixelWidth);
        settings.ScreenHeight = static_cast<float>(SCREEN.PixelHeight);
        m_Game = std::make_unique<Kav::App::Desktop::DesktopGame>(m_Content, m_Save, settings);
        m_Game->Launch();
    }
    // Frames until the condition holds, at most `limit`; whether it holds.
    template <class Condition>
    bool FramesUntil(int limit, Condition condition)
    {
        // The condition is checked before each frame, so it may hold without a step. The last
        // check below covers the final frame.
        for (int frame = 0; frame < limit && !condition(); ++frame)
            Frame();
        return condition();
    }

    // Launches with --menu-tab's setting.
    void LaunchWithMenuTab(const std::string& tab)
    {
        Kav::App::Desktop::DesktopGame::Settings settings;
        settings.ScreenWidth = static_cast<float>(SCREEN.PixelWidth);
        settings.ScreenHeight = static_cast<float>(SCREEN.PixelHeight);
        settings.MenuTab = tab;
        m_Game = std::make_unique<Kav::App::Desktop::DesktopGame>(m_Content, m_Save, settings);
        m_Game->Launch();
    }

    // One display frame: the queued events to the finger, then one step.
    void Frame()
    {
        SDL_Event event;
        // The queue is emptied before the step, so a click pushed just before Frame() acts in that
        // same step.
        while (SDL_PollEvent(&event))
            m_Finger.Handle(event, SCREEN, Engine().Input());
        m_Game->Tick(STEP);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // A click of the mouse button at the widget's centre, as the window reports it.
    bool Click(const std::string& pathUnderPanel, Uint8 button = SDL_BUTTON_LEFT)
    {
        const std::optional<Eng::Vector2> centre = Centre(pathUnderPanel);
        // Centre has already reported the missing widget, so false only tells the caller to stop.
        if (!centre)
            return false;
        const int x = static_cast<int>(centre->x);
        // The UI counts y from the bottom and the window from the top: a centre at 100 is clicked
        // at 960 - 100 = 860. No scaling is needed, as SCREEN has equal window and pixel sizes.
        const int y = static_cast<int>(SCREEN.WindowHeight - centre->y);
        SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, x, y, button);
        // SDL copies the event into its queue, so the local variable may go out of use afterwards.
        SDL_PushEvent(&down);
        // The press gets a frame of its own before the release is pushed, as with a real click.
        Frame();
        SDL_Event up = Button(SDL_MOUSEBUTTONUP, x, y, button);
        SDL_PushEvent(&up);
        // The first frame delivers the release, and the second gives the game one more step to act
        // on it.
        Frames(2);
        // True means that the click was made, not that the widget reacted. The tests check the
        // effect themselves.
        return true;
    }

    // Each lookup passes a null on, so a missing panel, path or rectangle ends in the same
    // reported failure, named by the path.
    std::optional<Eng::Vector2> Centre(const std::string& pathUnderPanel)
    {
        const Eng::Transform* panel = FindNamed("UpgradesPanel");
        const Eng::Transform* widget = panel ? panel->Find(pathUnderPanel) : nullptr;
        const auto* rect = widget ? widget->GetGameObject().GetComponent<Eng::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << pathUnderPanel;
        if (!rect)
            return std::nullopt;
        return rect->WorldCenter();
    }

    // Walks the live objects depth first with its own stack. It takes the last entry first, so
    // among objects of the same name one under a later root or a later child is found earlier.
    const Eng::Transform* FindNamed(const std::string& name)
    {
        std::vector<const Eng::Transform*> open;
        for (const Eng::GameObject* root : Engine().RootObjects())
            open.push_back(&root->GetTransform());
        while (!open.empty()) {
            const Eng::Transform* at = open.back();
            open.pop_back();
            if (at->GetGameObject().Name() == name)
                return at;
            open.insert(open.end(), at->Children().begin(), at->Children().end());
        }
        return nullptr;
    }

    // The Damage cell's button on the offensive page, wherever the layout puts its row.
    std::string DamageButton()
    {
        // A row is recognised by the Damage cell it holds, and its name is then built into the
        // path. The path is relative to UpgradesPanel, as Click expects.
        const Eng::Transform* list = FindNamed("UpgradesPanel")->Find("Pages/Offensive/List");
        if (list)
            for (const Eng::Transform* row : list->Children())
                if (row->Find("Damage/Button"))
                    return "Pages/Offensive/List/" + row->GetGameObject().Name() + "/Damage/Button";
        // Reports the failure here and returns an empty path, so the log names the real cause.
        ADD_FAILURE() << "no Damage row";
        return {};
    }

    static Kav::Metagame::Towers::TowerStats& Stats() { return Kav::Metagame::PersistantData::GetTowerStats(); }

    static constexpr ScreenMetrics SCREEN{540, 960, 540, 960};

    // For values that the game should find at its start: they have to be written before Launch.
    Eng::MemoryPreferenceStore& Save() { return m_Save; }

private:
    Eng::CaptureLogSink m_Log;
    // Refers to m_Log, so it is declared after it and destroyed before it.
    Eng::ScopedLogSink m_LogScope{m_Log};
    Kav::App::GameContent m_Content;
    // Content and save are declared before the game that uses them. Members are destroyed in
    // reverse order, so both outlive it.
    Eng::MemoryPreferenceStore m_Save;
    std::unique_ptr<Kav::App::Desktop::DesktopGame> m_Game;
    // Kept across frames, because a press in one frame and its release in a later one belong to
    // the same touch.
    MouseFinger m_Finger;
};

TEST_F(DesktopGameTest, ClickingAnUpgradeRowBuysOneLevelForItsExp)
{
    StartRun();
    // Enough exp for the purchase, so a level that does not rise points to the click and not to
    // the price.
    Stats().AddExp(100000.0f, false);
    ASSERT_TRUE(Click("Tabs/Offensive"));
    Frames(20); // the page's slide
    // Read after the exp was added and the page opened, so the comparison covers the purchase
    // alone.
    const int32_t level = Stats().Damage.Level();
    const float exp = Stats().Exp.Value;

    ASSERT_TRUE(Click(DamageButton()));
    EXPECT_EQ(Stats().Damage.Level(), level + 1);
    // Asks only that something was paid. The price itself is left to the content.
    EXPECT_LT(Stats().Exp.Value, exp);

    // The right button is not the finger: nothing more is bought.
    const float afterOne = Stats().Exp.Value;
    // The same button is clicked at the same place, so only the mouse button differs from the
    // purchase above.
    ASSERT_TRUE(Click(DamageButton(), SDL_BUTTON_RIGHT));
    EXPECT_EQ(Stats().Damage.Level(), level + 1);
    EXPECT_EQ(Stats().Exp.Value, afterOne);
}

TEST_F(DesktopGameTest, TheMenuTabOptionPressesThatTabOnceTheMenuStands)
{
    LaunchWithMenuTab("upgrades");
    using Kav::Metagame::GUI::GUIMenuManager;
    using Kav::Metagame::GUI::e_MenuViews;
    // HasCurrentView guards CurrentView, and the instance is null until the menu scene stands. The
    // wait ends after 600 frames at the latest.
    for (int frame = 0; frame < 600 && !(GUIMenuManager::Instance && GUIMenuManager::Instance->HasCurrentView() &&
                                         GUIMenuManager::Instance->CurrentView() == e_MenuViews::Upgrades);
         ++frame)
        Frame();
    // The loop may also have ended at its limit, so the pointer is checked before its use.
    ASSERT_NE(GUIMenuManager::Instance, nullptr);
    EXPECT_EQ(GUIMenuManager::Instance->CurrentView(), e_MenuViews::Upgrades);
    // Calls the button's handler directly, without the mouse, to leave the tab the option chose.
    GUIMenuManager::Instance->PanelButton(e_MenuViews::Play)->OnMenuPanelButton();
    // One second in which a second press by the option would bring Upgrades back.
    Frames(60);
    EXPECT_EQ(GUIMenuManager::Instance->CurrentView(), e_MenuViews::Play) << "pressed once, not again";
    // The names are matched with their case: "upgrades" is the option's form, "Upgrades" is not.
    EXPECT_FALSE(Kav::App::Desktop::DesktopGame::IsMenuTabName("Upgrades"));
}

TEST_F(DesktopGameTest, EscapePausesTheRunThroughItsPauseButtonAndAgainResumes)
{
    StartRun();
    // Remembered from the running game, since resuming must bring back this speed and not simply
    // 1.
    const float speed = Engine().TimeScale();
    Game().TogglePause();
    Frames(1);
    EXPECT_TRUE(Kav::Gameplay::GUI::GUIGameplayManager::Instance->PausePopupShown());
    EXPECT_EQ(Engine().TimeScale(), Kav::Gameplay::GameplayManager::PAUSED_GAME_SPEED);
    const double gameTime = Engine().Time();
    Frames(30);
    // Thirty frames are half a second of real steps, yet game time may move by less than 0.01. The
    // bound leaves room for a paused speed slightly above zero.
    EXPECT_LT(Engine().Time() - gameTime, 0.01);

    Game().TogglePause();
    Frames(1);
    EXPECT_FALSE(Kav::Gameplay::GUI::GUIGameplayManager::Instance->PausePopupShown());
    EXPECT_EQ(Engine().TimeScale(), speed);
}


TEST_F(DesktopGameTest, TheRunTabOptionOpensThatUpgradePageOncePerRun)
{
    using Kav::Gameplay::GUI::GUIUpgradesView;
    Kav::App::Desktop::DesktopGame::Settings settings;
    settings.StartRun = true;
    settings.RunTab = "defensive";
    Launch(settings);
    // The order matters: the view's instance is tested before it is asked whether it is visible.
    ASSERT_TRUE(FramesUntil(900, [this] {
        return Game().InRun() && GUIUpgradesView::Instance && GUIUpgradesView::Instance->UpgradesViewVisible();
    }));
    // Pages are numbered from zero, and "defensive" has to select number 1.
    EXPECT_EQ(GUIUpgradesView::Instance->SelectedCategory(), 1);

    // The player closes it: the option does not open it again in this run.
    ASSERT_TRUE(Click("Tabs/Defensive"));
    // One second, enough to show that the option does not open the page again after the player's
    // click.
    Frames(60);
    EXPECT_FALSE(GUIUpgradesView::Instance->UpgradesViewVisible());
    EXPECT_TRUE(Kav::App::Desktop::DesktopGame::IsRunTabName("money"));
    EXPECT_FALSE(Kav::App::Desktop::DesktopGame::IsRunTabName("Money"));
}

// With super speed unlocked, Play first opens the super-speed offer: --start-run must not stop at it.
TEST_F(DesktopGameTest, StartRunGetsPastTheSuperSpeedOfferToAPlainRun)
{
    // Both values are saved before Launch, so the menu starts with super speed already unlocked
    // and two charges to spend.
    Save().SetInt(Kav::Metagame::GameData::MAX_LEVEL_REACHED_KEY, 36);
    Save().SetInt(Kav::Metagame::CurrenciesData::SUPER_SPEED_KEY, 2);
    Kav::App::Desktop::DesktopGame::Settings settings;
    settings.StartRun = true;
    Launch(settings);
    ASSERT_TRUE(FramesUntil(900, [this] { return Game().InRun(); })) << "the run never started";
    // Still 2 charges: the offer was passed without accepting it, and the run is a plain one.
    EXPECT_EQ(Save().GetInt(Kav::Metagame::CurrenciesData::SUPER_SPEED_KEY, 0), 2) << "no charge spent";
}

TEST_F(DesktopGameTest, TheAutomaticPlayerStartsTheNextRunFromTheMenu)
{
    Kav::App::Desktop::DesktopGame::Settings settings;
    // StartRun stays unset, so it is the automatic player alone that has to press Play, both now
    // and after the run.
    settings.AutoPlay = true;
    Launch(settings);
    ASSERT_TRUE(FramesUntil(900, [this] { return Game().InRun(); })) << "the first run never started";
    // Five seconds of play before the end, so the run is well under way when the tower falls.
    Frames(300);
    // The run ends: the player finishes its results and comes back to the menu...
    Kav::Gameplay::Towers::Tower::Instance->TakeDamage(1e9f, false, nullptr);
    // 20000 frames are over five minutes of game time, a wide limit, because the player has to
    // work through the results before the menu returns.
    ASSERT_TRUE(FramesUntil(20000, [this] { return !Game().InRun(); })) << "the run never ended";
    // ...whose Play it presses, as with --start-run.
    EXPECT_TRUE(FramesUntil(3000, [this] { return Game().InRun(); })) << "no next run";
}

} // namespace
} // namespace DesktopTest
