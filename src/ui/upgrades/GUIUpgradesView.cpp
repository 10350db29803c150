/*
 * Runs the upgrade panel: which page is open, which lines are revealed and what the player can
 * afford. Initialisation binds the tabs, hands each row its stat and currency, listens to that
 * currency and closes the pages. Tab clicks and swipes both end in OnUpgradesCategoryButton, which
 * keeps the selected tab, the visible flag and the slides in step. A bought lock comes back
 * through SetupUpgradeLocks, which shows the new line, recounts and freezes the layout again. Most
 * methods rely on m_Stats, which stays null until initialisation succeeds.
 */
#include "ui/upgrades/GUIUpgradesView.h"

#include "ui/menu/GUIMenuManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/core/GUIGroup.h"
#include "ui/upgrades/GUIStatUpgrade.h"
#include "ui/upgrades/GUIUpgradeCategoryButton.h"
#include "ui/upgrades/GUIUpgradeLock.h"
#include "ui/upgrades/SpriteTag.h"

#include <cmath>
#include <string>
#include <utility>

namespace Kav::Gameplay::GUI {

using Metagame::PersistantData;
using Metagame::Towers::e_PriceType;
using Metagame::Towers::e_TowerStats;
using Metagame::Towers::UpgradeLock;

namespace {

// The swipes step from page to page by adding or subtracting one, so these ids have to stay
// consecutive in this order.
constexpr int32_t OFFENSIVE_ID = static_cast<int32_t>(e_UpgradeCategory::Offensive);
constexpr int32_t DEFENSIVE_ID = static_cast<int32_t>(e_UpgradeCategory::Defensive);
constexpr int32_t MONEY_ID = static_cast<int32_t>(e_UpgradeCategory::Money);

// Collects the objects that still exist. The result holds plain pointers, so take a fresh list
// after every wait for a frame instead of keeping one.
template <class T>
std::vector<T*> Live(const std::vector<Eng::Ref<T>>& refs)
{
    std::vector<T*> live;
    for (const auto& ref : refs)
        if (T* item = ref.Get())
            live.push_back(item);
    return live;
}

} // namespace

GUIUpgradesView::GUIUpgradesView(SceneReferences references) : m_References(std::move(references)) {}

void GUIUpgradesView::InitializeGUIUpgradesView()
{
    if (!PersistantData::Instance) {
        Eng::Log::Error("Upgrade panel initialised without the registry; it stays idle");
        return;
    }
    Instance = this;
    m_Stats = &PersistantData::GetTowerStats();
    // Read once here. The flag then decides the currency, whether lock widgets or hints show, and
    // whether the panel can be closed.
    m_InRun = PersistantData::GameState() == Metagame::e_GameState::Gameplay;

    // The click and currency callbacks capture references and test them when they run, because a
    // callback may be called after the panel or the tab is gone.
    const Eng::Ref<GUIUpgradesView> self(this);
    for (int32_t id = 0; id < UPGRADE_CATEGORY_COUNT; ++id) {
        GUIUpgradeCategoryButton* tab = CategoryAt(id).Button.Get();
        Eng::Button* button = tab ? tab->GetButton() : nullptr;
        if (!button)
            continue;
        // Bound once per button: a second initialisation must not open a page twice per click.
        if (m_TabsBound)
            continue;
        const Eng::Ref<GUIUpgradeCategoryButton> tabRef(tab);
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>([self, tabRef, id] {
                                           GUIUpgradesView* view = self.Get();
                                           GUIUpgradeCategoryButton* pressed = tabRef.Get();
                                           if (view && pressed)
                                               view->OnUpgradesCategoryButton(*pressed, id);
                                       }));
    }
    m_TabsBound = true;

    const e_PriceType priceType = m_InRun ? e_PriceType::Exp : e_PriceType::Gold;
    const int32_t icon = m_InRun ? EXP_SPRITE_INDEX : GOLD_SPRITE_INDEX;
    for (int32_t i = 0; i < Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT; ++i) {
        GUIStatUpgrade* row = m_References.StatRows[static_cast<std::size_t>(i)].Get();
        if (!row)
            continue;
        const auto id = static_cast<e_TowerStats>(i);
        auto& stat = *m_Stats->GetUpgradableStat(id);
        // The attack-speed row shows the display twin, in shots per minute.
        row->InitializeGUIStatUpgrade(stat, priceType, icon,
                                      id == e_TowerStats::AttackSpeed ? &m_Stats->AttackSpeedGUI : nullptr);
    }

    // Initialising again would otherwise leave the earlier listener attached, and each change of
    // the currency would run the check twice.
    DetachFromCurrency();
    m_CurrencyListener = Eng::Delegate<>([self] {
        if (GUIUpgradesView* view = self.Get())
            view->CheckUpgradeAvailability();
    });
    if (m_InRun)
        m_Stats->Exp.AddCallback(m_CurrencyListener, false);
    else
        PersistantData::GetPlayerData().Gold.AddCallback(m_CurrencyListener, false);
    CheckUpgradeAvailability();

    // Every page starts closed.
    for (Category& category : m_References.Categories)
        if (Core::GUI::GUIGroup* group = category.Group.Get()) {
            group->InitializeGroup(false);
            group->ShowGroupImmediately(false);
        }
    // Matches the pages just closed, so the next tab press takes the opening branch and not the
    // switching one.
    m_UpgradesViewVisible = false;
    m_SelectedCategoryButton.Reset();
    for (int32_t id = 0; id < UPGRADE_CATEGORY_COUNT; ++id) {
        const std::size_t lines = CategoryAt(id).Rows.size();
        // The first line needs no lock, and each lock reveals one more. Three locks therefore go
        // with four lines.
        if (lines != Locks(id).size() + 1)
            Eng::Log::Warning("Upgrade panel: category " + std::to_string(id) + " has " + std::to_string(lines) +
                              " lines for " + std::to_string(Locks(id).size()) + " locks; lines beyond locks + 1 "
                              "never show, locks beyond them reveal nothing");
    }

    SetupUpgradeLocks(false);
    StartSequence(FinishInitialization(), "GUIUpgradesView.FinishInitialization");
}

// In a run no page opens by itself. The panel's height is only recorded, as the y to which
// MoveUpgradeViewWindow(false) returns. In the menu the offensive tab is opened through the same
// path as a click.
Eng::Sequence GUIUpgradesView::FinishInitialization()
{
    co_await Eng::NextFrame();
    if (m_InRun) {
        if (Eng::RectTransform* panel = m_References.UpgradesParent.Get())
            m_StartPosY = panel->GetTransform().LocalPosition().y;
        co_return;
    }
    if (GUIUpgradeCategoryButton* offensive = CategoryAt(OFFENSIVE_ID).Button.Get())
        OnUpgradesCategoryButton(*offensive, OFFENSIVE_ID);
}

// Finds the tab by identity, not by name or state. A category without a tab cannot match, since
// the address of a real button is never null.
int32_t GUIUpgradesView::CategoryOf(const GUIUpgradeCategoryButton& button) const
{
    for (int32_t id = 0; id < UPGRADE_CATEGORY_COUNT; ++id)
        if (m_References.Categories[static_cast<std::size_t>(id)].Button.Get() == &button)
            return id;
    return NO_CATEGORY;
}

int32_t GUIUpgradesView::SelectedCategory() const
{
    const GUIUpgradeCategoryButton* selected = m_SelectedCategoryButton.Get();
    return m_UpgradesViewVisible && selected ? CategoryOf(*selected) : NO_CATEGORY;
}

// Has three cases: nothing open, another tab open, or this tab already open. The last one closes
// the panel in a run and leaves the page as it is in the menu, where one page stays open.
void GUIUpgradesView::OnUpgradesCategoryButton(GUIUpgradeCategoryButton& button, int32_t menuID)
{
    if (menuID < 0 || menuID >= UPGRADE_CATEGORY_COUNT) {
        Eng::Log::Warning("Upgrade panel: no category " + std::to_string(menuID));
        return;
    }
    // Compares with the last page used. Going from 0 to 1 gives true, so the old page receives
    // true and the new one false. Going from 1 to 0 swaps both values, which keeps the two slides
    // matched.
    const bool fromLeft = m_PreviousMenuGroupID < menuID;
    Core::GUI::GUIGroup* page = CategoryAt(menuID).Group.Get();
    GUIUpgradeCategoryButton* selected = m_SelectedCategoryButton.Get();

    if (!m_UpgradesViewVisible || !selected) {
        button.ButtonSelected(true);
        m_SelectedCategoryButton = &button;
        m_UpgradesViewVisible = true;
        CheckUpgradeAvailability();
        if (page)
            page->ShowGroupSlideTransition(true, !fromLeft, true);
        MoveUpgradeViewWindow(true);
    } else if (selected != &button) {
        // Looked up before m_SelectedCategoryButton changes, because the old page can only be
        // found through the old tab.
        const int32_t previous = CategoryOf(*selected);
        selected->ButtonSelected(false);
        if (previous != NO_CATEGORY)
            if (Core::GUI::GUIGroup* previousPage = CategoryAt(previous).Group.Get())
                previousPage->ShowGroupSlideTransition(false, fromLeft, false);
        button.ButtonSelected(true);
        m_SelectedCategoryButton = &button;
        if (page)
            page->ShowGroupSlideTransition(true, !fromLeft, false);
    } else if (m_InRun) {
        m_UpgradesViewVisible = false;
        button.ButtonSelected(false);
        m_SelectedCategoryButton.Reset();
        if (page) {
            // A slide still running would show the page again when it ends.
            Eng::TweenSystem::Of(GetEngine()).KillByTarget(&page->GetTransform());
            page->ShowGroupImmediately(false);
        }
        MoveUpgradeViewWindow(false);
    }
    // Kept even when the panel closes. If money (2) was closed and offensive (0) is opened next,
    // the slide direction still follows from 2 and 0.
    m_PreviousMenuGroupID = menuID;
}

bool GUIUpgradesView::OnSwipeLeft()
{
    if (!m_UpgradesViewVisible)
        return false;
    const int32_t selected = SelectedCategory();
    // On the money page there is no further page, so a left swipe changes nothing.
    if (selected == OFFENSIVE_ID || selected == DEFENSIVE_ID) {
        const int32_t next = selected + 1;
        if (GUIUpgradeCategoryButton* tab = CategoryAt(next).Button.Get())
            OnUpgradesCategoryButton(*tab, next);
    }
    return false;
}

bool GUIUpgradesView::OnSwipeRight()
{
    if (!m_UpgradesViewVisible)
        return false;
    const int32_t selected = SelectedCategory();
    // Nothing lies before the first page. This is the one case that returns true, which leaves the
    // swipe to the caller.
    if (selected == OFFENSIVE_ID)
        return true;
    if (selected == DEFENSIVE_ID || selected == MONEY_ID) {
        const int32_t next = selected - 1;
        if (GUIUpgradeCategoryButton* tab = CategoryAt(next).Button.Get())
            OnUpgradesCategoryButton(*tab, next);
    }
    return false;
}

bool GUIUpgradesView::CanSwipeLeft() const { return SelectedCategory() != MONEY_ID; }

int32_t GUIUpgradesView::BoughtLocks(int32_t id) const
{
    if (!m_Stats)
        return 0;
    switch (static_cast<e_UpgradeCategory>(id)) {
    case e_UpgradeCategory::Offensive: return m_Stats->CurrentOffensiveLock;
    case e_UpgradeCategory::Defensive: return m_Stats->CurrentDefensiveLock;
    case e_UpgradeCategory::Money: return m_Stats->CurrentMoneyLock;
    }
    return 0;
}

const std::vector<UpgradeLock>& GUIUpgradesView::Locks(int32_t id) const
{
    // The function returns a reference, so the empty answer needs a list that outlives the call.
    static const std::vector<UpgradeLock> NONE;
    if (!m_Stats)
        return NONE;
    switch (static_cast<e_UpgradeCategory>(id)) {
    case e_UpgradeCategory::Offensive: return m_Stats->OffensiveLocks;
    case e_UpgradeCategory::Defensive: return m_Stats->DefensiveLocks;
    case e_UpgradeCategory::Money: return m_Stats->MoneyLocks;
    }
    return NONE;
}

// Rebuilds the visible lines from the bought counts alone, so it can be called at any time and as
// often as needed. It keeps no record of what was shown before.
void GUIUpgradesView::SetupUpgradeLocks(bool enableLayouts)
{
    if (!m_Stats)
        return;
    // An earlier pass has switched the fitters and groups off. They must be on again before the
    // loop below, which skips disabled groups, or a newly revealed line would get no place.
    if (enableLayouts)
        EnableLayouts(true);

    for (int32_t id = 0; id < UPGRADE_CATEGORY_COUNT; ++id) {
        Category& category = CategoryAt(id);
        const int32_t bought = BoughtLocks(id);
        const auto& locks = Locks(id);
        const bool lockRemains = bought < static_cast<int32_t>(locks.size());
        for (std::size_t k = 0; k < category.Rows.size(); ++k)
            if (Eng::GameObject* line = category.Rows[k].Get())
                line->SetActive(k == 0 || static_cast<int32_t>(k) <= bought);

        GUIUpgradeLock* lock = category.Lock.Get();
        Eng::GameObject* hint = category.UnlockUpgradesText.Get();
        if (m_InRun) {
            if (lock)
                lock->GetGameObject().SetActive(false);
            if (hint) {
                hint->SetActive(lockRemains);
                // The list lays out its children in sibling order, so being last puts the hint
                // below the lines.
                if (lockRemains)
                    hint->GetTransform().SetAsLastSibling();
            }
            continue;
        }
        if (hint)
            hint->SetActive(false);
        if (!lock)
            continue;
        // Activated before it is initialised, because the widget's own availability check returns
        // early on an inactive object.
        lock->GetGameObject().SetActive(lockRemains);
        if (lockRemains) {
            lock->GetTransform().SetAsLastSibling();
            // The bought count is also the index of the next lock. With one of three bought,
            // locks[1] is on sale. With all three bought, lockRemains is false and the list is not
            // indexed.
            lock->InitializeUpgradeLock(locks[static_cast<std::size_t>(bought)], *this,
                                        static_cast<UpgradeLock::e_LockType>(id));
        }
    }

    // Initialising the lock widgets above has already added to AvailableUpgrades. This recount
    // starts from zero, which removes the double count and takes in the rows just revealed.
    CheckUpgradeAvailability();

    // Layout once now, then freeze it: the lines only change when a lock is bought.
    for (Eng::LayoutGroup* group : Live(m_References.LayoutGroups))
        if (group->Enabled())
            group->ApplyLayout();
    // A second purchase within two frames would otherwise let the older sequence switch the
    // layouts off while the new lines are still being arranged.
    StopSequence(m_FreezeLayouts);
    m_FreezeLayouts = StartSequence(FreezeLayouts(), "GUIUpgradesView.FreezeLayouts");
}

// Switches the fitters off after one frame and the groups one frame later. The live objects are
// collected again after each wait, since some may have been destroyed in between.
Eng::Sequence GUIUpgradesView::FreezeLayouts()
{
    co_await Eng::NextFrame();
    const auto fitters = Live(m_References.SizeFitters);
    Core::GUI::GUICore::EnableContentSizeFitters(fitters, false);
    co_await Eng::NextFrame();
    const auto groups = Live(m_References.LayoutGroups);
    Core::GUI::GUICore::EnableLayoutGroups(groups, false);
}

void GUIUpgradesView::EnableLayouts(bool state)
{
    const auto fitters = Live(m_References.SizeFitters);
    Core::GUI::GUICore::EnableContentSizeFitters(fitters, state);
    const auto groups = Live(m_References.LayoutGroups);
    Core::GUI::GUICore::EnableLayoutGroups(groups, state);
}

// The only place that starts the count again. It clears the counter, then has the shown rows and
// the locks check themselves, and lock widgets that are hidden or have no lock yet drop out by
// themselves. The counter is cleared before the early return, so an idle panel reports zero.
void GUIUpgradesView::CheckUpgradeAvailability()
{
    AvailableUpgrades = 0;
    if (!m_Stats || !PersistantData::Instance)
        return;
    // Fractions are cut off before the rows see the amount, so 99.7 counts as 99.
    const float currency =
        std::trunc(m_InRun ? m_Stats->Exp.Value : PersistantData::GetPlayerData().Gold.Value);
    for (const auto& rowRef : m_References.StatRows) {
        GUIStatUpgrade* row = rowRef.Get();
        // A row of a locked line is not shown and not counted; revealing the line checks it.
        const Eng::Transform* line = row ? row->GetTransform().Parent() : nullptr;
        // Depends on each row being a direct child of its line object, as the builder makes it. A
        // row without a parent is treated as shown.
        if (row && (!line || line->GetGameObject().ActiveSelf()))
            row->CheckUpgradeAvailability(currency);
    }
    for (Category& category : m_References.Categories)
        if (GUIUpgradeLock* lock = category.Lock.Get())
            lock->CheckBuyAvailability();
    // Every recount reaches the menu's badge, also one after a bought lock revealed a line.
    if (!m_InRun)
        if (Metagame::GUI::GUIMenuManager* menu = Metagame::GUI::GUIMenuManager::Instance)
            menu->UpdateUpgradesNewInfoGroup();
}

void GUIUpgradesView::EnableScrollRects(bool state)
{
    for (Eng::ScrollRect* scroll : Live(m_References.ScrollRects))
        scroll->SetEnabled(state);
}

// Has no effect in the menu, where the panel keeps its place. In a run the camera moves along even
// if the panel's rectangle is missing.
void GUIUpgradesView::MoveUpgradeViewWindow(bool up)
{
    if (!m_InRun)
        return;
    if (Eng::RectTransform* panel = m_References.UpgradesParent.Get()) {
        Eng::Transform& transform = panel->GetTransform();
        auto& tweens = Eng::TweenSystem::Of(GetEngine());
        tweens.KillByTarget(&transform);
        // With a recorded height of -600, opening heads for 0 and closing for -600. The targets
        // are fixed values, so a move reversed halfway still ends in the right place.
        tweens.LocalMoveAxis(transform, Eng::e_Axis::Y, up ? 0.0f : m_StartPosY, MOVE_SECONDS)
            .SetEase(Eng::e_Ease::OutQuad);
    }
    if (CameraManager* camera = CameraManager::Instance)
        camera->MoveCameraVertically(up);
}

// Removal needs the same delegate that was added, which is why it is kept as a member. It is
// cleared in every case, so a second call removes nothing.
void GUIUpgradesView::DetachFromCurrency()
{
    if (m_CurrencyListener && m_Stats && PersistantData::Instance) {
        if (m_InRun)
            m_Stats->Exp.RemoveCallback(m_CurrencyListener);
        else
            PersistantData::GetPlayerData().Gold.RemoveCallback(m_CurrencyListener);
    }
    m_CurrencyListener = nullptr;
}

void GUIUpgradesView::OnDestroy()
{
    DetachFromCurrency();
    // A newer panel may already have published itself. Its Instance and count must survive the end
    // of the old one.
    if (Instance == this) {
        Instance = nullptr;
        AvailableUpgrades = 0;
    }
}

} // namespace Kav::Gameplay::GUI
