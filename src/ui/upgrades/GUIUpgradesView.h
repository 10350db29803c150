#pragma once
// The upgrade panel, one component for both scenes: in a run it sells in-run upgrades for exp, in
// the menu permanent upgrades for gold and the locks that reveal further lines. It owns the three
// category tabs and pages, the fourteen upgrade rows and the three lock widgets (BuildUpgradePanel
// makes them from the layout) and decides what is shown and clickable; all buying goes through the
// tower stat set.
//
// One per scene, published in Instance from InitializeGUIUpgradesView (called by the HUD in a run
// and by the menu) until it is destroyed. Tabs and buttons act in the input phase; the currency's
// listener rechecks every row whenever the exp (run) or gold (menu) changes; page slides and the
// panel's move are game-time tweens; layout freezing is a sequence over the two frames after a
// lock change. Swipes reach it through the HUD or the menu (OnSwipeLeft, OnSwipeRight).

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "gameplay/towers/e_TowerStats.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Eng {
class ContentSizeFitter;
class GameObject;
class LayoutGroup;
class RectTransform;
class ScrollRect;
} // namespace Eng
namespace Kav::Core::GUI {
class GUIGroup;
}
namespace Kav::Metagame::Towers {
class TowerStats;
class UpgradeLock;
} // namespace Kav::Metagame::Towers

namespace Kav::Gameplay::GUI {

class GUIStatUpgrade;
class GUIUpgradeCategoryButton;
class GUIUpgradeLock;

class GUIUpgradesView : public Eng::Behaviour {
public:
    static constexpr float MOVE_SECONDS = 0.15f;
    static constexpr int32_t NO_CATEGORY = -1;

    // The panel's widgets by category (index = e_UpgradeCategory = menu id = lock type).
    struct Category {
        Eng::Ref<Core::GUI::GUIGroup> Group;
        Eng::Ref<GUIUpgradeCategoryButton> Button;
        Eng::Ref<GUIUpgradeLock> Lock;
        // Line objects in unlocking order; each holds one or more rows.
        std::vector<Eng::Ref<Eng::GameObject>> Rows;
        // The run's hint while lines remain locked.
        Eng::Ref<Eng::GameObject> UnlockUpgradesText;
    };
    struct SceneReferences {
        std::array<Category, UPGRADE_CATEGORY_COUNT> Categories;
        // The panel; it moves up when a page opens in a run.
        Eng::Ref<Eng::RectTransform> UpgradesParent;
        // One row per upgradable stat, by its identity.
        std::array<Eng::Ref<GUIStatUpgrade>, Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT> StatRows;
        std::vector<Eng::Ref<Eng::LayoutGroup>> LayoutGroups;
        std::vector<Eng::Ref<Eng::ContentSizeFitter>> SizeFitters;
        std::vector<Eng::Ref<Eng::ScrollRect>> ScrollRects;
    };

    explicit GUIUpgradesView(SceneReferences references);

    static inline GUIUpgradesView* Instance = nullptr;
    // Rows and locks affordable at the last availability check (the menu's badge).
    static inline int32_t AvailableUpgrades = 0;

    // Needs the registry initialised for this scene. Every page starts closed; in the menu the
    // offensive page opens one frame later.
    void InitializeGUIUpgradesView();
    // A tab's click: opens its page, switches pages, or (in a run) closes the open one.
    void OnUpgradesCategoryButton(GUIUpgradeCategoryButton& button, int32_t menuID);
    // Only while a page is open. Left: offensive -> defensive -> money. Right: money -> defensive ->
    // offensive; on the offensive page it changes nothing and returns true so that the caller may
    // use the swipe itself. Otherwise false.
    bool OnSwipeLeft();
    bool OnSwipeRight();
    bool CanSwipeLeft() const;
    // Shows the lines bought so far and, in the menu, the next lock after them (in a run the hint);
    // then checks availability. The layout is applied at once and frozen over the next two frames.
    void SetupUpgradeLocks(bool enableLayouts);
    void CheckUpgradeAvailability();
    void EnableScrollRects(bool state);
    // In a run: the panel's local y to 0 (up) or its closed height, and the run camera with it.
    void MoveUpgradeViewWindow(bool up);

    bool UpgradesViewVisible() const { return m_UpgradesViewVisible; }
    // The open page's id, or NO_CATEGORY.
    int32_t SelectedCategory() const;
    float StartPosY() const { return m_StartPosY; }

protected:
    void OnDestroy() override;

private:
    Category& CategoryAt(int32_t id) { return m_References.Categories[static_cast<std::size_t>(id)]; }
    int32_t CategoryOf(const GUIUpgradeCategoryButton& button) const;
    // The bought lock count and the lock list of a category.
    int32_t BoughtLocks(int32_t id) const;
    const std::vector<Metagame::Towers::UpgradeLock>& Locks(int32_t id) const;
    void OpenCategory(int32_t id);
    void EnableLayouts(bool state);
    void DetachFromCurrency();
    Eng::Sequence FinishInitialization();
    Eng::Sequence FreezeLayouts();

    SceneReferences m_References;
    Metagame::Towers::TowerStats* m_Stats = nullptr;
    bool m_UpgradesViewVisible = false;
    Eng::Ref<GUIUpgradeCategoryButton> m_SelectedCategoryButton;
    float m_StartPosY = 0.0f;
    int32_t m_PreviousMenuGroupID = 0;
    bool m_InRun = false;
    bool m_TabsBound = false;
    Eng::Delegate<> m_CurrencyListener;
    Eng::SequenceHandle m_FreezeLayouts;
};

} // namespace Kav::Gameplay::GUI
