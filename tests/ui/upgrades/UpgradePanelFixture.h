#pragma once
// The upgrade panel built from the shipped layout in a small scene of either kind: the registry
// with test tower stats, a canvas, the swipe system and, in a run, the tower (buying in a run
// needs a living tower). A stand-in for the screen controller (the HUD in a run, the menu in
// scene 0) initialises the panel in its start-up and passes swipes to it, as the real ones do.
// Every test starts and ends with the class-wide state of a fresh process.

#include "core/systems/SwipeSystem.h"
#include "engine/Content.h"
#include "engine/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerBuilder.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/CurrenciesData.h"
#include "metagame/state/PersistantData.h"
#include "support/HeadlessEngine.h"
#include "support/UiFinger.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/UpgradePanelBuilder.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace UpgradeTest {

using Kav::Gameplay::GUI::GUIUpgradesView;
using Kav::Gameplay::GUI::UpgradePanelLayout;
using Kav::Metagame::Towers::e_TowerStats;

// Every exp price is 99.5; gold prices 100, 150, 200...; health stops at level 3.
inline const char* const PANEL_TOWER_STATS = R"({
  "BaseExpPrice": {"BaseValue": 99.5, "PerLevelValue": 0, "Calculation": "Add"},
  "BaseGoldPrice": {"BaseValue": 100, "PerLevelValue": 50, "Calculation": "Add", "Rounded": true},
  "Damage": {"BaseValue": 10, "PerLevelValue": 0.1, "Calculation": "Percentage"},
  "AttackSpeed": {"BaseValue": 1, "PerLevelValue": 0.5, "Calculation": "Add", "MinValue": 0.1},
  "AttackSpeedGUI": {"BaseValue": 60, "PerLevelValue": 30, "Calculation": "Add", "Rounded": true},
  "CriticalChance": {"BaseValue": 5, "PerLevelValue": 1, "Calculation": "Add"},
  "CriticalMultiplier": {"BaseValue": 1.5, "PerLevelValue": 0.1, "Calculation": "Add"},
  "Range": {"BaseValue": 8, "PerLevelValue": 0.5, "Calculation": "Add"},
  "DamageOverRange": {"BaseValue": 0, "PerLevelValue": 1, "Calculation": "Add"},
  "Health": {"BaseValue": 100, "PerLevelValue": 0.1, "Calculation": "Percentage", "Rounded": true, "MaxLevel": 3},
  "HealthRegen": {"BaseValue": 1, "PerLevelValue": 0.5, "Calculation": "Add"},
  "Mana": {"BaseValue": 50, "PerLevelValue": 5, "Calculation": "Add", "Rounded": true},
  "ManaRegen": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "GoldGain": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "ExpGain": {"BaseValue": 1, "PerLevelValue": 0.1, "Calculation": "Add"},
  "ExpPerLevel": {"BaseValue": 5, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
  "GoldPerLevel": {"BaseValue": 2, "PerLevelValue": 1, "Calculation": "Add", "Rounded": true},
  "RicochetChance": {}, "RicochetCount": {}, "ReflectDamage": {}, "AbsorbDamage": {},
  "OffensiveLocks": [{"Label": "Unlock", "Price": 300}, {"Label": "Unlock", "Price": 2500}],
  "DefensiveLocks": [{"Label": "Unlock", "Price": 400}, {"Label": "Unlock", "Price": 3000}],
  "MoneyLocks": [{"Label": "Unlock", "Price": 600}, {"Label": "Unlock", "Price": 4000}]
})";

// The directory comes from a macro set by the build, so the tests read the shipped files wherever
// they are run from.
inline const std::filesystem::path CONTENT_DIR{KAV_CONTENT_DIR};

// Loading reports failure through a non-empty message. EXPECT is used because ASSERT cannot stand
// in a function that returns a value, so after a failure the layout is still returned and the test
// goes on.
inline UpgradePanelLayout ShippedLayout()
{
    UpgradePanelLayout layout;
    const std::string error = Kav::Gameplay::GUI::LoadUpgradePanelLayout(CONTENT_DIR, layout);
    EXPECT_TRUE(error.empty()) << error;
    return layout;
}

inline Kav::Gameplay::RunContent PanelContent()
{
    Kav::Gameplay::RunContent content = KavTest::TestRunContent();
    // Only the tower stats are replaced; the rest stays as in the shared test content. The fixed
    // prices let tests name exact costs, such as 100 gold for the first level and 150 for the
    // second.
    content.TowerStats =
        KavTest::LoadTestContent<Kav::Metagame::Towers::TowerStats>(PANEL_TOWER_STATS, "tower_stats.json");
    return content;
}

inline void ResetClassState()
{
    Kav::Core::GUI::GUICore::PlayButtonSound = false;
    Kav::Core::GUI::GUICore::ClearGUICore();
    Kav::Core::GUI::GUIGroup::ResetScreenWidth();
    // Static events outlive an engine, so a listener left by an earlier test would be called on an
    // object that no longer exists.
    Kav::Core::Systems::SwipeSystem::OnSwipeLeft.Clear();
    Kav::Core::Systems::SwipeSystem::OnSwipeRight.Clear();
    GUIUpgradesView::AvailableUpgrades = 0;
}

// What the HUD (run) or the menu does for the panel: initialise it during the scene's start-up and
// hand it the horizontal swipes, counting those it gives back.
class ScreenStandIn : public Eng::Behaviour {
public:
    // A null tower is what tells the start-up that this is the menu.
    ScreenStandIn(GUIUpgradesView* view, Kav::Gameplay::Towers::Tower* tower) : m_View(view), m_Tower(tower) {}

    int SwipesGivenBack = 0;

protected:
    // The order is the point of this method. The registry's first half comes before everything
    // that reads it; in a run the tower is initialised next and then the panel, both ahead of the
    // late half. In the menu the panel waits until after the late half, or its gold listeners
    // would be replaced.
    void Awake() override
    {
        auto* registry = Kav::Metagame::PersistantData::Instance;
        const bool run = m_Tower != nullptr;
        registry->InitializePersistantData();
        if (run) {
            m_Tower->InitializeTower();
            m_View->InitializeGUIUpgradesView();
        }
        registry->InitializePersistantDataLate();
        // The menu's status bar replaces the gold listeners in the late half; the panel comes after.
        if (!run)
            m_View->InitializeGUIUpgradesView();
        // The delegates are members so that OnDestroy can remove the very ones added here.
        Kav::Core::Systems::SwipeSystem::OnSwipeLeft.Add(m_OnLeft);
        Kav::Core::Systems::SwipeSystem::OnSwipeRight.Add(m_OnRight);
    }
    void OnDestroy() override
    {
        // The events are static and live on after this component, so leaving the delegates in
        // would have later swipes call a destroyed object.
        Kav::Core::Systems::SwipeSystem::OnSwipeLeft.Remove(m_OnLeft);
        Kav::Core::Systems::SwipeSystem::OnSwipeRight.Remove(m_OnRight);
    }

private:
    void OnLeft()
    {
        // The panel is looked up at each swipe instead of through the stored pointer, so a swipe
        // with no panel present does nothing.
        if (GUIUpgradesView* view = GUIUpgradesView::Instance)
            view->OnSwipeLeft();
    }
    void OnRight()
    {
        // OnSwipeRight returns true when the panel has no use for the swipe, which in a real
        // screen leaves it to the controller. Here it is only counted.
        if (GUIUpgradesView* view = GUIUpgradesView::Instance; view && view->OnSwipeRight())
            ++SwipesGivenBack;
    }

    GUIUpgradesView* m_View;
    Kav::Gameplay::Towers::Tower* m_Tower;
    Eng::Delegate<> m_OnLeft{this, &ScreenStandIn::OnLeft};
    Eng::Delegate<> m_OnRight{this, &ScreenStandIn::OnRight};
};

class UpgradePanelFixture : public KavTest::EngineFixture {
protected:
    static constexpr int MENU_SCENE = 0;
    static constexpr int RUN_SCENE = 1;
    // Must match BaseExpPrice in the JSON above, whose per-level value of 0 keeps the price the
    // same at every level.
    static constexpr float EXP_PRICE = 99.5f;
    // Long enough for a page's slide (0.15 s) to end, so that its rows take presses.
    static constexpr double SETTLE_SECONDS = 0.25;

    // Content and layout are read by the scene builders when a scene loads, not when it is
    // registered, so a test may still change them before StartRun or OpenMenu.
    Kav::Gameplay::RunContent Content = PanelContent();
    UpgradePanelLayout Layout = ShippedLayout();

    UpgradePanelFixture()
    {
        // Reset before any scene exists, so that state left by another test in the same process
        // cannot reach this one.
        ResetClassState();
        // Registering only stores the builder; it runs when the scene is loaded. It holds this
        // fixture's address, so no scene may be loaded after the fixture is gone.
        Engine().RegisterScene(RUN_SCENE, [this](Eng::Engine& engine) { BuildScene(engine, true); });
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) { BuildScene(engine, false); });
    }
    ~UpgradePanelFixture() override { ResetClassState(); }

    void StartRun()
    {
        Engine().LoadScene(RUN_SCENE);
        Frames(2);
    }
    // The offensive page opens one frame after the start-up.
    void OpenMenu(int32_t gold)
    {
        // Stored before the load because the registry takes the player's gold from the store
        // during start-up; a later change would not reach the scene.
        Store().SetInt(Kav::Metagame::CurrenciesData::GOLD_KEY, gold);
        Engine().LoadScene(MENU_SCENE);
        Advance(SETTLE_SECONDS);
    }
    // A tab by its category name, then time for the page to settle.
    void TapTab(const std::string& category)
    {
        ASSERT_TRUE(KavTest::Tap(Engine(), "Canvas/UpgradesPanel/Tabs/" + category));
        Advance(SETTLE_SECONDS);
    }

    // The cell of a stat where the shipped layout puts it.
    std::string CellPath(e_TowerStats stat) const
    {
        // Indexed in step with the layout's categories, so the order here must be the layout's: 0
        // is Offensive, 1 Defensive, 2 Money.
        static constexpr const char* CATEGORIES[] = {"Offensive", "Defensive", "Money"};
        for (std::size_t c = 0; c < Layout.Categories.size(); ++c)
            for (std::size_t line = 0; line < Layout.Categories[c].Lines.size(); ++line)
                for (const auto& cell : Layout.Categories[c].Lines[line])
                    if (cell.Stat == stat)
                        return PagePath(CATEGORIES[c]) + "/List/Row" + std::to_string(line) + "/" +
                               StatName(stat);
        ADD_FAILURE() << "no cell for stat " << static_cast<int>(stat);
        return {};
    }
    static std::string PagePath(const std::string& category) { return "Canvas/UpgradesPanel/Pages/" + category; }
    std::string ButtonPath(e_TowerStats stat) const { return CellPath(stat) + "/Button"; }

    std::string Text(const std::string& path)
    {
        // A missing widget is recorded as a failure with its path, and an empty text is returned,
        // so the test reports the problem instead of crashing on a null pointer.
        const auto* text = Eng::FindComponent<Eng::Text>(Engine(), path);
        EXPECT_NE(text, nullptr) << path;
        return text ? text->GetText() : std::string();
    }
    std::string CostText(e_TowerStats stat) { return Text(ButtonPath(stat) + "/Cost"); }
    std::string ValueText(e_TowerStats stat) { return Text(CellPath(stat) + "/Value"); }
    Eng::Color CostColor(e_TowerStats stat)
    {
        // Records no failure for a missing widget: the caller just gets the clear colour.
        const auto* text = Eng::FindComponent<Eng::Text>(Engine(), ButtonPath(stat) + "/Cost");
        return text ? text->GetColor() : Eng::Color::Clear();
    }
    bool Clickable(const std::string& buttonPath)
    {
        const auto* button = Eng::FindComponent<Eng::Button>(Engine(), buttonPath);
        EXPECT_NE(button, nullptr) << buttonPath;
        return button && button->IsInteractable();
    }
    bool Shown(const std::string& path)
    {
        // Active in the hierarchy means that the object and all its parents are active. It says
        // nothing about a page faded out by its group, which is what PageAlpha is for.
        const Eng::GameObject* object = Engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveInHierarchy();
    }
    // A page is seen when its group is opaque.
    float PageAlpha(const std::string& category)
    {
        const auto* group = Eng::FindComponent<Eng::CanvasGroup>(Engine(), PagePath(category));
        // -1 lies outside the range of an alpha, so a missing group can be told from a transparent
        // page.
        return group ? group->Alpha() : -1.0f;
    }
    Platform::Rect WorldRect(const std::string& path)
    {
        const auto* rect = Eng::FindComponent<Eng::RectTransform>(Engine(), path);
        EXPECT_NE(rect, nullptr) << path;
        return rect ? rect->WorldRect() : Platform::Rect{};
    }

    Eng::MemoryPreferenceStore& Store() { return Headless.Store(); }
    // Fetched from the registry on each call, so it always belongs to the loaded scene, and it
    // needs one to be loaded.
    Kav::Metagame::Towers::TowerStats& Stats() { return Kav::Metagame::PersistantData::GetTowerStats(); }
    float Exp() { return Stats().Exp.Value; }
    float Gold() { return Kav::Metagame::PersistantData::GetPlayerData().Gold.Value; }
    // Dereferenced without a check, so call it only after StartRun or OpenMenu.
    ScreenStandIn& Screen() { return *Engine().Find("Screen")->GetComponent<ScreenStandIn>(); }

    static std::string StatName(e_TowerStats stat)
    {
        // Indexed by the enum's value, so the order must follow e_TowerStats. The names are also
        // the names of the cell objects in the panel. There are 14, and a stat beyond them must
        // not be passed.
        static constexpr const char* NAMES[] = {"Damage",      "AttackSpeed", "CriticalChance", "CriticalMultiplier",
                                                "Range",       "DamageOverRange", "Health",     "HealthRegen",
                                                "Mana",        "ManaRegen",   "GoldGain",       "ExpGain",
                                                "ExpPerLevel", "GoldPerLevel"};
        return NAMES[static_cast<int>(stat)];
    }

private:
    void BuildScene(Eng::Engine& engine, bool run)
    {
        engine.CreateGameObject("PersistantData")
            ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                          Content.Progression);
        Kav::Gameplay::Towers::Tower* tower = run ? Kav::Gameplay::Towers::BuildTower(engine, Content) : nullptr;
        engine.CreateGameObject("SwipeSystem")->AddComponent<Kav::Core::Systems::SwipeSystem>();
        Eng::Canvas& canvas = Eng::CreateCanvasObject(engine, "Canvas");
        GUIUpgradesView* view = Kav::Gameplay::GUI::BuildUpgradePanel(engine, canvas.GetTransform(), Layout);
        // Added last, when the registry, the tower and the panel it initialises all exist.
        engine.CreateGameObject("Screen")->AddComponent<ScreenStandIn>(view, tower);
    }
};

} // namespace UpgradeTest
