/*
 * Builds the upgrade panel's object tree from the layout data and hands the finished set of
 * widgets to a new GUIUpgradesView. For each category it makes a page, with a scrolling list of
 * lines, a lock and a hint, and then a tab. As widgets are created, their references collect in
 * one shared structure, indexed by category or by stat, and the last step moves that structure
 * into the view. The caller still has to initialise the view, which fills in the values and closes
 * the pages.
 */
#include "ui/upgrades/UpgradePanelBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "ui/core/GUIGroup.h"
#include "ui/upgrades/GUIStatUpgrade.h"
#include "ui/upgrades/GUIStatUpgradePointerEvents.h"
#include "ui/upgrades/GUIUpgradeCategoryButton.h"
#include "ui/upgrades/GUIUpgradeLock.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/UpgradePanelLayout.h"

#include <string>

namespace Kav::Gameplay::GUI {

namespace {

constexpr int MENU_SCENE_INDEX = 0;
constexpr const char* CATEGORY_NAMES[UPGRADE_CATEGORY_COUNT] = {"Offensive", "Defensive", "Money"};
// Indexed by the stat's identity, so the order has to follow e_TowerStats. The names only label
// the cell objects.
constexpr const char* STAT_NAMES[Metagame::Towers::UPGRADABLE_TOWER_STAT_COUNT] = {
    "Damage", "AttackSpeed", "CriticalChance", "CriticalMultiplier", "Range", "DamageOverRange", "Health",
    "HealthRegen", "Mana", "ManaRegen", "GoldGain", "ExpGain", "ExpPerLevel", "GoldPerLevel"};

// Meant for a single Build: the collected references are moved out at the end. It keeps only
// references to the engine and the layout, so both must outlive it.
class Builder {
public:
    Builder(Eng::Engine& engine, const UpgradePanelLayout& layout) : m_Engine(engine), m_Layout(layout) {}

    GUIUpgradesView* Build(Eng::Transform& canvas)
    {
        // The scene decides only where the panel sits. Both scenes get the same tabs, pages, locks
        // and hints, and the view later hides what does not apply.
        const bool menu = m_Engine.ActiveScene() == MENU_SCENE_INDEX;
        Eng::GameObject* canvasObject = &canvas.GetGameObject();
        Eng::RectTransform& panel = Rect(*canvasObject, "UpgradesPanel", menu ? m_Layout.MenuPanel : m_Layout.RunPanel);
        m_References.UpgradesParent = &panel;
        ImageWidget(panel.GetGameObject(), "Background", m_Layout.Background);

        Eng::RectTransform& pages = Rect(panel.GetGameObject(), "Pages", m_Layout.Pages);
        Eng::RectTransform& tabs = Rect(panel.GetGameObject(), "Tabs", m_Layout.TabBar);
        for (int32_t id = 0; id < UPGRADE_CATEGORY_COUNT; ++id) {
            BuildPage(pages.GetGameObject(), id);
            BuildTab(tabs.GetGameObject(), id);
        }
        // Added last because the view takes the complete set of references in its constructor.
        return panel.GetGameObject().AddComponent<GUIUpgradesView>(std::move(m_References));
    }

private:
    Eng::RectTransform& Rect(Eng::GameObject& parent, std::string name, const WidgetRect& layout)
    {
        return CreateLayoutRect(m_Engine, parent, std::move(name), layout);
    }

    Eng::Image& ImageWidget(Eng::GameObject& parent, std::string name, const ImageLayout& layout)
    {
        return CreateLayoutImage(m_Engine, parent, std::move(name), layout);
    }

    // Texts that change with play, such as prices and values, are created empty and written later
    // by the component that receives them.
    Eng::Text& TextWidget(Eng::GameObject& parent, std::string name, const TextLayout& layout, std::string text = {})
    {
        return CreateLayoutText(m_Engine, parent, std::move(name), layout, std::move(text));
    }

    // An image that is a button; its state shows through the image's own colour, not a tint.
    Eng::Button& ButtonWidget(Eng::GameObject& parent, std::string name, const ImageLayout& layout)
    {
        Eng::Image& image = ImageWidget(parent, std::move(name), layout);
        auto* button = image.GetGameObject().AddComponent<Eng::Button>();
        // White leaves the image's colour unchanged. With a darker tint, the grey that
        // GUIUpgradeLock gives an unaffordable button would be darkened a second time.
        button->SetDisabledColor(Eng::Color::White());
        return *button;
    }

    void BuildTab(Eng::GameObject& tabs, int32_t id)
    {
        const CategoryLayout& category = m_Layout.Categories[static_cast<std::size_t>(id)];
        Eng::Button& button = ButtonWidget(tabs, CATEGORY_NAMES[id], category.Tab);
        Eng::Image& icon = ImageWidget(button.GetGameObject(), "Icon", category.TabIcon);
        // The icon and the title lie over the button, so they ignore the pointer and leave the
        // press to it.
        icon.SetRaycastTarget(false);
        TextWidget(button.GetGameObject(), "Title", m_Layout.TabLabel, category.Title).SetRaycastTarget(false);
        // The component sits on the button's own object, so raising and stretching the tab carries
        // the icon and title along.
        m_References.Categories[static_cast<std::size_t>(id)].Button =
            button.GetGameObject().AddComponent<GUIUpgradeCategoryButton>(&button, &icon, m_Layout.TabSelectedColor);
    }

    void BuildPage(Eng::GameObject& pages, int32_t id)
    {
        const CategoryLayout& category = m_Layout.Categories[static_cast<std::size_t>(id)];
        GUIUpgradesView::Category& references = m_References.Categories[static_cast<std::size_t>(id)];

        Eng::RectTransform& page = Eng::CreateUiObject(m_Engine, CATEGORY_NAMES[id], pages);
        page.StretchToParent();
        Eng::GameObject& pageObject = page.GetGameObject();
        // The group finds its canvas group when it is added.
        pageObject.AddComponent<Eng::CanvasGroup>();
        references.Group = pageObject.AddComponent<Core::GUI::GUIGroup>();
        // Clips the lines that are scrolled beyond the page.
        pageObject.AddComponent<Eng::RectMask>();
        auto* scroll = pageObject.AddComponent<Eng::ScrollRect>();
        scroll->SetHorizontal(false);
        m_References.ScrollRects.emplace_back(scroll);

        Eng::RectTransform& list = Eng::CreateUiObject(m_Engine, "List", pageObject);
        // Anchored across the top edge with the pivot at the top, the list is as wide as the page
        // and grows downwards. The zero height set below is only a start, since the fitter takes
        // it from the content.
        list.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        list.SetPivot({0.5f, 1.0f});
        list.SetAnchoredPosition({0.0f, 0.0f});
        list.SetSizeDelta({0.0f, 0.0f});
        auto* column = list.GetGameObject().AddComponent<Eng::VerticalLayoutGroup>();
        const float padding = m_Layout.ListPadding;
        column->SetPadding({padding, padding, padding, padding});
        column->SetSpacing(m_Layout.ListSpacing);
        column->SetChildAlignment(Platform::e_TextAnchor::UpperCenter);
        auto* fitter = list.GetGameObject().AddComponent<Eng::ContentSizeFitter>();
        fitter->SetVerticalFit(Eng::e_FitMode::PreferredSize);
        scroll->SetContent(&list);
        // Registered with the view, which switches groups and fitters off once the lines are in
        // place and on again when a lock is bought.
        m_References.LayoutGroups.emplace_back(column);
        m_References.SizeFitters.emplace_back(fitter);

        // The order of the lines in the layout is the order of unlocking: the index in Rows is the
        // number of locks a line needs.
        for (std::size_t k = 0; k < category.Lines.size(); ++k)
            references.Rows.emplace_back(&BuildLine(list.GetGameObject(), k, category.Lines[k]));

        // The lock and the hint are both made in either scene. SetupUpgradeLocks shows one of them
        // at most and moves it behind the last line.
        Eng::Image& lockImage = ImageWidget(list.GetGameObject(), "Lock", m_Layout.Lock);
        GUIUpgradeLock::SceneReferences lock;
        lock.Label = &TextWidget(lockImage.GetGameObject(), "Label", m_Layout.LockLabel);
        Eng::Button& unlock = ButtonWidget(lockImage.GetGameObject(), "Button", m_Layout.LockButton);
        lock.Price = &TextWidget(unlock.GetGameObject(), "Price", m_Layout.LockPrice);
        lock.UnlockButton = &unlock;
        lock.UnaffordableColor = m_Layout.UnaffordableColor;
        // The widget goes on the lock's image object, so hiding that object hides the label, price
        // and button together.
        references.Lock = lockImage.GetGameObject().AddComponent<GUIUpgradeLock>(std::move(lock));

        references.UnlockUpgradesText =
            &TextWidget(list.GetGameObject(), "Hint", m_Layout.Hint, category.Hint).GetGameObject();
    }

    Eng::GameObject& BuildLine(Eng::GameObject& list, std::size_t index, const std::vector<StatCellLayout>& cells)
    {
        Eng::RectTransform& line = Eng::CreateUiObject(m_Engine, "Row" + std::to_string(index), list);
        const float cellWidth = m_Layout.Cell.Rect.Size.x;
        const auto count = static_cast<float>(cells.size());
        // There is one gap fewer than there are cells. Two cells of 300 with a spacing of 20 give
        // 600 + 20 = 620, and a single cell gives 300. The formula expects at least one cell.
        line.SetSizeDelta({cellWidth * count + m_Layout.CellSpacing * (count - 1.0f), m_Layout.LineHeight});
        auto* row = line.GetGameObject().AddComponent<Eng::HorizontalLayoutGroup>();
        row->SetSpacing(m_Layout.CellSpacing);
        row->SetChildAlignment(Platform::e_TextAnchor::MiddleCenter);
        m_References.LayoutGroups.emplace_back(row);
        for (const StatCellLayout& cell : cells)
            BuildCell(line.GetGameObject(), cell);
        return line.GetGameObject();
    }

    // Makes the cell a direct child of the line. The view reads a row's parent to tell whether its
    // line is unlocked, so an object in between would break that test.
    void BuildCell(Eng::GameObject& line, const StatCellLayout& layout)
    {
        // Picks both the name and the slot in StatRows. A stat that no line lists leaves its slot
        // empty, which the view skips. If a stat were listed twice, the later cell would take the
        // slot.
        const auto stat = static_cast<std::size_t>(layout.Stat);
        Eng::Image& cell = ImageWidget(line, STAT_NAMES[stat], m_Layout.Cell);
        Eng::GameObject& cellObject = cell.GetGameObject();
        TextWidget(cellObject, "Name", m_Layout.CellLabel, layout.Label);
        ImageWidget(cellObject, "Icon", ImageLayout{m_Layout.CellIcon, layout.IconSprite, m_Layout.CellIconColor})
            .SetRaycastTarget(false);

        GUIStatUpgrade::SceneReferences row;
        row.TextValue = &TextWidget(cellObject, "Value", m_Layout.CellValue);
        Eng::Button& button = ButtonWidget(cellObject, "Button", m_Layout.CellButton);
        row.TextCost = &TextWidget(button.GetGameObject(), "Cost", m_Layout.CellCost);
        row.ButtonUpgrade = &button;
        // Placed on the button's object and not on the cell, because it has to receive the presses
        // made on the button.
        row.PointerEvents = button.GetGameObject().AddComponent<GUIStatUpgradePointerEvents>();
        row.TextAdd = layout.Suffix;
        row.Multiplier = layout.Multiplier;
        row.BuffedTextColor = m_Layout.BuffedTextColor;
        row.UnaffordableColor = m_Layout.UnaffordableColor;
        row.MaxTextColor = m_Layout.MaxTextColor;
        m_References.StatRows[stat] = cellObject.AddComponent<GUIStatUpgrade>(std::move(row));
    }

    Eng::Engine& m_Engine;
    const UpgradePanelLayout& m_Layout;
    GUIUpgradesView::SceneReferences m_References;
};

} // namespace

GUIUpgradesView* BuildUpgradePanel(Eng::Engine& engine, Eng::Transform& canvas, const UpgradePanelLayout& layout)
{
    // The builder is a temporary that ends with this statement, while the panel stays in the scene
    // under the canvas.
    return Builder(engine, layout).Build(canvas);
}

} // namespace Kav::Gameplay::GUI
