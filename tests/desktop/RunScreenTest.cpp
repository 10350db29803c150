// What a player sees of a run in the desktop game, on the shipped content, at the window shapes a
// player may give it: the upgrade panel with its rows up and the tower and its bars uncovered above
// it, the pause menu over everything of the run and taking the touches, floating texts kept on
// screen all through their show, the level banner over the tower's bars, and the quest-completed
// banner of the run.

#include "app/desktop/DesktopGame.h"
#include "app/host/HostStartUp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/camera/FieldView.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/towers/Tower.h"
#include "metagame/data/GameData.h"
#include "metagame/menu/MenuSceneBuilder.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/quests/GUIQuestCompletedPopup.h"
#include "ui/upgrades/GUIUpgradesView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace DesktopTest {
namespace {

using Kav::Gameplay::GUI::GUIGameplayManager;

// Seconds of game time per tick. Frame counts below convert at 60 to the second, so 120 frames are
// two seconds.
constexpr double STEP = 1.0 / 60.0;
constexpr int32_t PLAYED_TUTORIAL_PHASE = 3;
// The radius of the keep the desktop draws the tower on, in world units.
constexpr float TOWER_BODY_RADIUS_F = 1.8f;
// Long enough for the panel's slide and the cameras' blend.
constexpr int SETTLE_FRAMES = 120;

// A window's size in pixels, with a name that ends up in the name of the parameterised test.
struct WindowCase {
    const char* Name;
    float Width;
    float Height;
};

std::ostream& operator<<(std::ostream& out, const WindowCase& c) { return out << c.Name; }

// The tests without a parameter pick their window by index, 0 for portrait and 1 for landscape,
// and the fade test also has 540 and 960 written out. Reordering or resizing the first two entries
// changes those tests as well.
const WindowCase WINDOWS[] = {{"Portrait", 540, 960},   {"Landscape", 960, 540}, {"TallPhone", 540, 1400},
                              {"SmallSquare", 480, 480}, {"FullHd", 1920, 1080}};

// Owns the content, the save and the game for one test. The constructor launches nothing: a test
// must call StartRun or Launch first, because apart from InRun the helpers that reach the game
// dereference it unchecked.
class RunScreenFixture : public ::testing::Test {
protected:
    RunScreenFixture()
    {
        // The loader answers with an empty string on success and the reason otherwise. The
        // tutorial phase goes into the save here because the game receives that save when it is
        // built.
        EXPECT_EQ(Kav::App::LoadGameContent(KAV_CONTENT_DIR, m_Content), "");
        m_Save.SetInt(Kav::Metagame::GameData::TUTORIAL_PHASE_KEY, PLAYED_TUTORIAL_PHASE);
    }

    // A run in a window of that size, the offensive tab pressed, until its panel stands up.
    void StartRun(const WindowCase& window)
    {
        Kav::App::Desktop::DesktopGame::Settings settings;
        settings.ScreenWidth = window.Width;
        settings.ScreenHeight = window.Height;
        settings.StartRun = true;
        settings.RunTab = "offensive";
        m_Game = std::make_unique<Kav::App::Desktop::DesktopGame>(m_Content, m_Save, settings);
        m_Game->Launch();
        // Up to 20 seconds of game time. The order of the conditions matters: the managers are
        // touched only once the run exists, and the panel only once its instance is there. A
        // selected category of 0 or more shows that the requested tab has been pressed.
        ASSERT_TRUE(FramesUntil(1200, [this] {
            return m_Game->InRun() && Kav::Gameplay::GameplayManager::Instance->CurrentLevel() >= 1 && Panel() &&
                   Panel()->SelectedCategory() >= 0;
        }));
        Frames(SETTLE_FRAMES);
    }

    // The game launched in a window of that size, Play pressed for the player.
    void Launch(const WindowCase& window)
    {
        // Sets no tab and does not tick, so the caller can step to a moment early in the run that
        // StartRun would already have passed.
        Kav::App::Desktop::DesktopGame::Settings settings;
        settings.ScreenWidth = window.Width;
        settings.ScreenHeight = window.Height;
        settings.StartRun = true;
        m_Game = std::make_unique<Kav::App::Desktop::DesktopGame>(m_Content, m_Save, settings);
        m_Game->Launch();
    }

    // The condition is tested before each tick and once more at the end, so one that already holds
    // costs no frame and one that comes true on the last tick still counts. It runs repeatedly and
    // should therefore have no side effects.
    template <class Condition>
    bool FramesUntil(int limit, Condition condition)
    {
        for (int frame = 0; frame < limit && !condition(); ++frame)
            m_Game->Tick(STEP);
        return condition();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Game->Tick(STEP);
    }

    Eng::Engine& Engine() { return m_Game->Engine(); }
    bool InRun() const { return m_Game && m_Game->InRun(); }
    GUIGameplayManager& Hud() { return *GUIGameplayManager::Instance; }
    // Null until the run has built its panel. StartRun waits for it, and PanelRect relies on that
    // wait.
    static Kav::Gameplay::GUI::GUIUpgradesView* Panel() { return Kav::Gameplay::GUI::GUIUpgradesView::Instance; }
    const Eng::RectTransform& PanelRect() { return *Panel()->GetGameObject().GetComponent<Eng::RectTransform>(); }
    const Eng::RectTransform* RectAt(std::string_view path) { return Eng::FindComponent<Eng::RectTransform>(Engine(), path); }

    // The tower's centre on screen, and how far its body reaches, in pixels.
    Eng::Vector2 TowerOnScreen()
    {
        // Screen y grows upwards here, so the tower standing above the panel means a larger y than
        // the panel's YMax.
        return Eng::FieldView::Of(Engine()).WorldToScreen(Kav::Gameplay::Towers::Tower::Instance->GetTransform().Position());
    }
    // Converts the world radius with the camera's current scale: at 30 pixels per unit the body
    // reaches 54 pixels. The scale depends on the view, so it is read after the cameras have
    // settled.
    float TowerBodyPixels() { return Eng::FieldView::Of(Engine()).PixelsPerUnit() * TOWER_BODY_RADIUS_F; }

    // The list is in drawing order. Tests compare indices in it to tell what covers what, which
    // only works for indices taken from the same list.
    std::vector<Platform::UiDrawItem> DrawList() { return Engine().GetModule<Eng::UiSystem>().DrawList(); }
    // The draw list's index of the first text showing exactly this; -1 when none does.
    static int TextIndex(const std::vector<Platform::UiDrawItem>& items, const std::string& text)
    {
        // The match is exact and includes markup, so a gold text has to be looked up as "+77
        // <sprite=1>".
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Kind == Platform::e_GraphicKind::Text && items[i].Text == text)
                return static_cast<int>(i);
        return -1;
    }

private:
    // Members are destroyed in reverse order. The game stays last so that it goes first, while the
    // content, save and log it was built with still exist; the sink likewise precedes the scope
    // that refers to it.
    Eng::CaptureLogSink m_Log;
    Eng::ScopedLogSink m_LogScope{m_Log};
    Kav::App::GameContent m_Content;
    Eng::MemoryPreferenceStore m_Save;
    std::unique_ptr<Kav::App::Desktop::DesktopGame> m_Game;
};

// Adds the window parameter in a subclass, so that the plain fixture tests below run once and not
// once per window.
class RunWindowTest : public RunScreenFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RunWindowTest, TheOpenUpgradePanelShowsItsRowsAndLeavesTheTowerAndItsBarsUncovered)
{
    const WindowCase& window = GetParam();
    StartRun(window);
    const Platform::Rect panel = PanelRect().WorldRect();
    const Eng::Vector2 tower = TowerOnScreen();
    // The top edge of the panel may touch the lower edge of the tower's body but not pass it.
    EXPECT_LE(panel.YMax(), tower.y - TowerBodyPixels()) << "the panel covers the tower's body";
    EXPECT_LT(tower.y + TowerBodyPixels(), window.Height) << "the tower is off the top";

    const Eng::RectTransform* health = RectAt("GUIGameplay/Gameplay/TowerBars/Healthbar");
    ASSERT_NE(health, nullptr);
    const Platform::Rect bar = health->WorldRect();
    // The health bar has to lie wholly between the panel's top edge and the top of the window.
    EXPECT_GE(bar.Y, panel.YMax());
    EXPECT_LE(bar.YMax(), window.Height);

    // The first row's cells stand inside the panel and the window, with their prices.
    const Eng::RectTransform* damage = nullptr;
    const Eng::Transform* list = Panel()->GetTransform().Find("Pages/Offensive/List");
    ASSERT_NE(list, nullptr);
    // The cell may sit in any row, so all of them are searched; the pointer stays null if none has
    // it, which the assertion below catches.
    for (const Eng::Transform* row : list->Children())
        if (const Eng::Transform* cell = row->Find("Damage"))
            damage = cell->GetGameObject().GetComponent<Eng::RectTransform>();
    ASSERT_NE(damage, nullptr);
    const Platform::Rect cell = damage->WorldRect();
    EXPECT_GE(cell.Y, 0.0f);
    EXPECT_LE(cell.YMax(), panel.YMax());
    EXPECT_GE(cell.X, 0.0f);
    EXPECT_LE(cell.XMax(), window.Width);
}

TEST_P(RunWindowTest, FloatingTextsStayWhollyOnScreenAllThroughTheirShow)
{
    const WindowCase& window = GetParam();
    StartRun(window);
    const Eng::FieldView& view = Eng::FieldView::Of(Engine());
    struct TextCase {
        const char* Name;
        std::function<void()> Show;
        std::string Shown;
    };
    // Forty pixels above the window, (270, 1000) in the portrait case. A text left at its own
    // anchor would be off screen, so the case passes only if the text is moved inside.
    const Eng::Vector3 aboveTheTop = view.ScreenToGround({window.Width * 0.5f, window.Height + 40.0f});
    const Eng::Vector3 topLeftCorner = view.ScreenToGround({0.0f, window.Height});
    // The gold text is given a screen position, the damage texts a point on the ground, and the
    // banner no position at all. The last field is the exact string the draw list is searched for,
    // with the sign and icon the gold text adds.
    const TextCase cases[] = {
        {"DamageOfAnEnemyEnteringAtTheTop", [&] { Hud().ShowFloatingText(aboveTheTop, "1234", true, 0.6f); }, "1234"},
        {"CriticalInTheCorner", [&] { Hud().ShowFloatingTextCritical(topLeftCorner, "9999", true); }, "9999"},
        {"GoldAtTheTopEdge",
         [&] { Hud().ShowFloatingTextGold({window.Width - 10.0f, window.Height - 5.0f, 0.0f}, "77", false); },
         "+77 <sprite=1>"},
        {"TheLevelBanner", [&] { Hud().ShowFloatingTextLevel("Level 88"); }, "Level 88"},
    };
    // All cases share one run, and each gets 240 frames, four seconds, before the next text is
    // shown.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Show();
        bool seen = false;
        for (int frame = 0; frame < 240; ++frame) {
            const std::vector<Platform::UiDrawItem> items = DrawList();
            const int at = TextIndex(items, c.Shown);
            // A fully transparent text cannot be seen, so its position does not matter. The flag
            // keeps a text that never appears from passing the test unnoticed.
            if (at >= 0 && items[static_cast<std::size_t>(at)].Color.A > 0.0f) {
                seen = true;
                const Platform::UiDrawItem& item = items[static_cast<std::size_t>(at)];
                float centreX = 0.0f;
                float centreY = 0.0f;
                // The mean of the four corners is the centre even if the rectangle is scaled or
                // turned: corners (0,0), (100,0), (100,40) and (0,40) give (50,20).
                for (const Platform::UiPoint& corner : item.Corners) {
                    centreX += corner.X * 0.25f;
                    centreY += corner.Y * 0.25f;
                }
                // One line of glyphs about the rectangle's centre, where the text is drawn.
                ASSERT_LE(centreY + item.FontSize * 0.5f, window.Height + 0.5f) << "frame " << frame;
                // Vertically half a font size must fit on either side of the centre, with half a
                // pixel of slack for rounding. Horizontally only the centre is checked, not the
                // width of the text.
                ASSERT_GE(centreY - item.FontSize * 0.5f, -0.5f) << "frame " << frame;
                ASSERT_GE(centreX, 0.0f) << "frame " << frame;
                ASSERT_LE(centreX, window.Width) << "frame " << frame;
            }
            // Stepping after the check means the very first state of the text is examined too.
            Frames(1);
        }
        EXPECT_TRUE(seen);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RunWindowTest, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.Name; });

TEST_F(RunScreenFixture, ThePauseMenuStandsOverTheUpgradePanelAndTakesItsTouches)
{
    StartRun(WINDOWS[1]);
    const Eng::RectTransform* tab = RectAt("GUIGameplay/UpgradesPanel/Tabs/Defensive");
    ASSERT_NE(tab, nullptr);
    Hud().OnPauseButton();
    Frames(SETTLE_FRAMES);
    ASSERT_TRUE(Hud().PausePopupShown());

    // A touch on the panel's tab lands on the pause menu.
    const Eng::Graphic* hit = Engine().GetModule<Eng::UiSystem>().Raycast(tab->WorldCenter());
    ASSERT_NE(hit, nullptr);
    const Eng::Transform* pause = &Engine().Find("GUIGameplay/PauseMenu")->GetTransform();
    bool underPause = false;
    // The touch may land on any graphic inside the menu, such as a button or its backing, so the
    // search climbs the parents until it meets the menu or runs out of them.
    for (const Eng::Transform* at = &hit->GetGameObject().GetTransform(); at; at = at->Parent())
        underPause = underPause || at == pause;
    EXPECT_TRUE(underPause) << hit->GetGameObject().Name();

    // Drawn after every widget of the panel.
    const std::vector<Platform::UiDrawItem> items = DrawList();
    // A higher index is drawn later and so on top. Both texts must be found first, or a -1 for the
    // tab would make the comparison pass.
    const int title = TextIndex(items, "Paused");
    const int panelTab = TextIndex(items, "Defensive");
    ASSERT_GE(title, 0);
    ASSERT_GE(panelTab, 0);
    EXPECT_GT(title, panelTab);
}

TEST_F(RunScreenFixture, APauseDuringTheRunsOpeningFadeStandsOverTheFade)
{
    // StartRun would wait for the panel and then settle for two more seconds, so the opening fade
    // needs the bare launch.
    Launch(WINDOWS[0]);
    const auto fading = [this] {
        // Accepts only a fade that is visibly under way, with alpha strictly between 0.2 and 1.
        // The HUD instance is part of the condition because the pause button is pressed through it
        // right after.
        const auto* cover = InRun() ? Eng::FindComponent<Eng::CanvasGroup>(Engine(), "GUIGameplay/ScreenTransition")
                                            : nullptr;
        return cover && cover->Alpha() > 0.2f && cover->Alpha() < 1.0f && GUIGameplayManager::Instance;
    };
    ASSERT_TRUE(FramesUntil(1200, fading));
    Hud().OnPauseButton();
    Frames(SETTLE_FRAMES);
    // The fade must still be half done after two paused seconds. Otherwise there would be no cover
    // left to compare the menu with.
    ASSERT_TRUE(fading()) << "the pause stops the fade";
    const std::vector<Platform::UiDrawItem> items = DrawList();
    int cover = -1;
    // Draw items are not looked up by object here, so the cover is recognised by its look: an
    // image with no red, alpha above 0.2 and a corner reaching the far edge of the window. The
    // last match wins, so the title has to be above every such image.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Kind == Platform::e_GraphicKind::Image && items[i].Color.R == 0.0f && items[i].Color.A > 0.2f &&
            items[i].Corners[2].X >= 540.0f && items[i].Corners[2].Y >= 960.0f)
            cover = static_cast<int>(i);
    ASSERT_GE(cover, 0) << "no screen fade drawn";
    EXPECT_GT(TextIndex(items, "Paused"), cover);
}

TEST_F(RunScreenFixture, TheLevelBannerIsDrawnOverTheTowersBars)
{
    StartRun(WINDOWS[0]);
    Hud().ShowFloatingTextLevel("Level 42");
    // A third of a second into the show, while the banner is still up.
    Frames(20);
    const std::vector<Platform::UiDrawItem> items = DrawList();
    const int banner = TextIndex(items, "Level 42");
    // Read with no tick since the draw list was taken, so the health text is the one that was
    // drawn.
    const int health = TextIndex(items, Hud().HealthbarText());
    ASSERT_GE(banner, 0);
    ASSERT_GE(health, 0);
    EXPECT_GT(banner, health);
}

TEST_F(RunScreenFixture, AQuestCompletedInARunShowsTheRunsBannerOnceAndNotAgainInTheMenu)
{
    using Kav::Metagame::GUI::GUIQuestCompletedPopup;
    using Kav::Metagame::Quests::e_QuestTrigger;
    StartRun(WINDOWS[0]);
    GUIQuestCompletedPopup* run = GUIQuestCompletedPopup::ForGameState(Kav::Metagame::e_GameState::Gameplay);
    ASSERT_NE(run, nullptr) << "the run builds no quest banner";
    auto& quests = Kav::Metagame::PersistantData::GetQuestSettings();
    // One report large enough to finish at least one kill quest, which the check on the notices
    // below depends on.
    quests.QuestTrigger(e_QuestTrigger::KillEnemies, 1000000);
    Frames(30);
    EXPECT_GE(run->NoticesShown(), 1);
    EXPECT_NE(run->ShownTitle(), "");
    const auto* banner = Engine().Find("GUIGameplay/QuestCompleted");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveInHierarchy());
    // Its words are on screen while it shows.
    EXPECT_GE(TextIndex(DrawList(), run->ShownDescription()), 0);

    // Finished quests that go on recording show nothing more, in the run or in the menu after it.
    ASSERT_TRUE(FramesUntil(600, [&] { return run->QueuedQuests() == 0; }));
    // Taken only once the queue is empty, so that notices still waiting from the first report are
    // not mistaken for new ones.
    const int32_t shown = run->NoticesShown();
    quests.QuestTrigger(e_QuestTrigger::KillEnemies, 10);
    Frames(30);
    EXPECT_EQ(run->NoticesShown(), shown);

    Engine().LoadScene(Kav::Metagame::MENU_SCENE_INDEX);
    // The menu's popup is looked up only after its manager reports itself initialised, with up to
    // ten seconds of game time for the scene to get there.
    ASSERT_TRUE(FramesUntil(600, [] {
        return Kav::Metagame::MetagameManager::Instance && Kav::Metagame::MetagameManager::Instance->IsInitialized();
    }));
    // Each game state has its own popup, so this one's counters say nothing about the notices the
    // run has shown.
    GUIQuestCompletedPopup* menu = GUIQuestCompletedPopup::ForGameState(Kav::Metagame::e_GameState::Menu);
    ASSERT_NE(menu, nullptr);
    // A notice is queued as the quest reports (the game would press Play again a few frames on).
    Kav::Metagame::PersistantData::GetQuestSettings().QuestTrigger(e_QuestTrigger::KillEnemies, 10);
    // Both counters are read without a tick in between: a notice wrongly raised would sit in the
    // queue before it is shown.
    EXPECT_EQ(menu->NoticesShown(), 0);
    EXPECT_EQ(menu->QueuedQuests(), 0u);
}

TEST_F(RunScreenFixture, ThePauseMenuShowsItsSwitchesAndKeepsTheLeaveQuestionForTheLeaveButton)
{
    StartRun(WINDOWS[0]);
    Hud().OnPauseButton();
    Frames(SETTLE_FRAMES);
    // Being in the draw list is not enough: a text at half alpha or less counts as not shown. The
    // leave question therefore passes whether it is absent or merely faded out.
    const auto shown = [this](const std::string& text) {
        const std::vector<Platform::UiDrawItem> items = DrawList();
        const int at = TextIndex(items, text);
        return at >= 0 && items[static_cast<std::size_t>(at)].Color.A > 0.5f;
    };
    for (const char* label : {"Paused", "Music", "Sounds", "60 FPS"})
        EXPECT_TRUE(shown(label)) << label;
    EXPECT_FALSE(shown("Leave the run? Collected gold is kept."));
}

} // namespace
} // namespace DesktopTest
