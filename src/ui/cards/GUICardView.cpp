/*
 * Builds and runs the cards tab from the card settings, which hold the slot count, the slot price
 * and the collection. InitializeGUICardView rebuilds the slot and card views, binds the fixed
 * buttons once and follows the gem balance. Presses on cards and filled slots meet in
 * OnCardButton, which keeps at most one card selected. Buying a slot runs from OnBuyCardSlotButton
 * through the purchase popup to OnNewCardSlotBought, which grows the row. Widgets and views are
 * held as Refs and checked before use, so a missing one skips its step.
 */
#include "ui/cards/GUICardView.h"

#include "cards/CardSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardInfoPopup.h"
#include "ui/cards/GUICardSlot.h"
#include "ui/cards/GUICardSlotPurchasePopup.h"
#include "ui/cards/GUICardUpgradePopup.h"
#include "ui/menu/GUIMenuManager.h"

#include <algorithm>

namespace Kav::Metagame::GUI::Cards {

namespace {

// Slots the row may hold before the scroll arrows appear; the buy button is not counted.
constexpr int32_t SLOTS_WITHOUT_HINTS = 3;

// Null while the registry does not exist; callers then leave without touching the widgets.
Metagame::Cards::CardSettings* Settings()
{
    return PersistantData::Instance ? &PersistantData::GetCardSettings() : nullptr;
}

} // namespace

// Both listeners are members so that OnDestroy can hand RemoveCallback the same gem delegate that
// was added.
GUICardView::GUICardView(Widgets widgets)
    : m_GemListener(this, &GUICardView::UpdateNewCardSlotPriceTextColor),
      m_ScrollListener(this, &GUICardView::OnEquipmentScrollRect), m_Widgets(std::move(widgets))
{
}

GUICardView::~GUICardView() = default;

void GUICardView::OnDestroy()
{
    // At the engine's end the registry (and the cards it owns) may already be gone.
    if (!PersistantData::Instance)
        return;
    PersistantData::GetPlayerData().Gems.RemoveCallback(m_GemListener);
    // A card is released only if it still points at this view's widget; one that has since been
    // given another widget keeps it.
    for (const auto& card : m_AllCards)
        if (GUICard* live = card.Get())
            if (Metagame::Cards::Card* owner = live->GetOwnerCard(); owner && owner->GetAssignedGUICard() == live)
                owner->AssingGUICard(nullptr);
}

// Destroys the game objects made for cards and slots and forgets the selection, so that a new
// initialisation starts from empty lists and slot indices count from 0 again.
void GUICardView::ClearViews()
{
    for (const auto& card : m_AllCards)
        if (GUICard* live = card.Get())
            GetEngine().Destroy(&live->GetGameObject());
    for (const auto& slot : m_AllCardSlots)
        if (GUICardSlot* live = slot.Get())
            GetEngine().Destroy(&live->GetGameObject());
    m_AllCards.clear();
    m_AllCardSlots.clear();
    m_SelectedCard = nullptr;
}

void GUICardView::InitializeGUICardView()
{
    Metagame::Cards::CardSettings* settings = Settings();
    if (!settings)
        return;
    ClearViews();
    // 1. The owned slots, the buy button at the end of the row.
    for (int32_t i = 0; i < settings->OwnedCardEquipSlots; ++i)
        AddCardEquipSlot();
    // AddCardEquipSlot lays the row out after each slot, but with no owned slots this call is the
    // one that places the buy button.
    LayOutSlotRow();

    // 2. Every card.
    for (const auto& card : settings->AllCards) {
        Eng::RectTransform* content = m_Widgets.InventoryContent.Get();
        GUICard* view = content && m_Widgets.MakeCard ? m_Widgets.MakeCard(*content) : nullptr;
        if (!view)
            continue;
        // Named by the card, so that tests and tools find it.
        view->GetGameObject().SetName("Card" + card->GetCardID());
        m_AllCards.emplace_back(view);
        // Bound on every initialisation, outside the m_Bound guard, because the card widget is new
        // each time. The lambda holds a Ref, so a press after the widget is gone does nothing.
        if (Eng::Button* button = view->GetButton())
            button->OnClick().Add([this, ref = Eng::Ref<GUICard>(view)] {
                if (GUICard* live = ref.Get())
                    OnCardButton(*live);
            });
        view->InitializeGUICard(*card, *this, m_Widgets.InventoryScrollRect.Get());
    }

    // 3.
    SortCardsByUnlocked();
    if (GUICardInfoPopup* info = m_Widgets.InfoPopup.Get())
        info->InitializeGUICardInfoPopup(*this);
    if (GUICardUpgradePopup* upgrade = m_Widgets.UpgradePopup.Get())
        upgrade->InitializeGUICardUpgradePopup(*this);
    if (GUICardSlotPurchasePopup* purchase = m_Widgets.SlotPurchasePopup.Get())
        purchase->InitializeGUICardSlotPurchasePopup();
    // These widgets outlive a rebuild, so a second binding would handle each press twice.
    if (!m_Bound) {
        m_Bound = true;
        if (Eng::Button* background = m_Widgets.InventoryBGButton.Get())
            background->OnClick().Add(Eng::Delegate<>(this, &GUICardView::DeselectCurrentSelectedCard));
        if (Eng::Button* buy = m_Widgets.BuyCardSlotButton.Get())
            buy->OnClick().Add(Eng::Delegate<>(this, &GUICardView::OnBuyCardSlotButton));
        if (Eng::ScrollRect* row = m_Widgets.EquipmentScrollRect.Get())
            row->OnValueChanged().Add(m_ScrollListener);
    }
    UpdateBuyCardSlotButton();
    PersistantData::GetPlayerData().Gems.AddCallback(m_GemListener, true);
    if (Eng::ScrollRect* row = m_Widgets.EquipmentScrollRect.Get())
        OnEquipmentScrollRect(row->NormalizedPosition());
}

// Adds only the widget; OwnedCardEquipSlots is not touched here, so the caller keeps the two in
// step.
void GUICardView::AddCardEquipSlot()
{
    Eng::RectTransform* content = m_Widgets.EquipmentContent.Get();
    GUICardSlot* slot = content && m_Widgets.MakeSlot ? m_Widgets.MakeSlot(*content) : nullptr;
    if (!slot)
        return;
    // The size before the append serves as name and index, so a slot's index equals its place in
    // m_AllCardSlots, which GetCardSlotByIndex relies on.
    slot->GetGameObject().SetName("Slot" + std::to_string(m_AllCardSlots.size()));
    slot->InitializeGUICardSlot(static_cast<int32_t>(m_AllCardSlots.size()));
    m_AllCardSlots.emplace_back(slot);
    if (Eng::Button* button = slot->GetButton())
        button->OnClick().Add([this, ref = Eng::Ref<GUICardSlot>(slot)] {
            if (GUICardSlot* live = ref.Get())
                OnCardSlotButton(*live);
        });
    LayOutSlotRow();
}

// Places slot centres from left to right and fits the content's width to them. With size 180 and
// spacing and padding 20, two slots stand at 110 and 310, the buy button at 510, and the content
// is 620 wide.
void GUICardView::LayOutSlotRow()
{
    const Eng::Vector2 size = m_Widgets.SlotSize;
    float x = m_Widgets.SlotPadding;
    for (const auto& slot : m_AllCardSlots)
        if (GUICardSlot* live = slot.Get()) {
            if (auto* rect = live->GetComponent<Eng::RectTransform>())
                rect->SetAnchoredPosition({x + size.x * 0.5f, 0.0f});
            x += size.x + m_Widgets.SlotSpacing;
        }
    // The buy button stands last.
    Eng::Button* buy = m_Widgets.BuyCardSlotButton.Get();
    // A hidden buy button takes no room, so its active state must be set before the row is laid
    // out.
    if (buy && buy->GetGameObject().ActiveSelf()) {
        if (auto* rect = buy->GetComponent<Eng::RectTransform>())
            rect->SetAnchoredPosition({x + size.x * 0.5f, 0.0f});
        x += size.x + m_Widgets.SlotSpacing;
    }
    // x already includes a spacing after the last cell; it is taken off and the right padding
    // added.
    if (Eng::RectTransform* content = m_Widgets.EquipmentContent.Get())
        content->SetSizeWithCurrentAnchors(Eng::e_RectAxis::Horizontal, x - m_Widgets.SlotSpacing + m_Widgets.SlotPadding);
    // The slot count may have changed, and the arrows depend on it as well as on the scroll
    // position.
    if (Eng::ScrollRect* row = m_Widgets.EquipmentScrollRect.Get())
        OnEquipmentScrollRect(row->NormalizedPosition());
}

void GUICardView::UpdateBuyCardSlotButton()
{
    Metagame::Cards::CardSettings* settings = Settings();
    if (!settings)
        return;
    const bool canBuy = settings->CanBuyNewCardEquipSlot();
    if (Eng::Button* buy = m_Widgets.BuyCardSlotButton.Get())
        buy->GetGameObject().SetActive(canBuy);
    if (Eng::Text* price = m_Widgets.NewCardSlotPrice.Get())
        price->SetText(std::to_string(settings->CurrentEquipSlotPrice));
    if (Eng::Text* count = m_Widgets.EquipSlotsCount.Get())
        count->SetText(std::to_string(settings->OwnedCardEquipSlots) + "/" + std::to_string(settings->MaxCardEquipSlots));
    // Must follow SetActive above: the layout reads whether the buy button is active.
    LayOutSlotRow();
}

// Runs on gem changes through m_GemListener and after a slot purchase, because the result depends
// on both the balance and the price.
void GUICardView::UpdateNewCardSlotPriceTextColor()
{
    Metagame::Cards::CardSettings* settings = Settings();
    Eng::Text* price = m_Widgets.NewCardSlotPrice.Get();
    if (!settings || !price)
        return;
    const bool affordable = PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(settings->CurrentEquipSlotPrice));
    price->SetColor(affordable ? m_Widgets.PriceAffordableColor : m_Widgets.PriceUnaffordableColor);
}

// Orders the live cards and places them in a grid, row by row from the top. m_AllCards itself
// keeps the collection's order; only the positions change.
void GUICardView::SortCardsByUnlocked()
{
    std::vector<GUICard*> cards;
    for (const auto& card : m_AllCards)
        if (GUICard* live = card.Get())
            cards.push_back(live);
    // Highest rarity first; unlocked before locked; the collection's order among equals.
    std::stable_sort(cards.begin(), cards.end(), [](const GUICard* a, const GUICard* b) {
        // Being unlocked outranks rarity, so a common unlocked card stands before a locked one of
        // the highest rarity.
        if (a->IsUnlocked() != b->IsUnlocked())
            return a->IsUnlocked();
        return a->GetRarity() > b->GetRarity();
    });
    const Eng::Vector2 size = m_Widgets.CardSize;
    const Eng::Vector2 spacing = m_Widgets.CardSpacing;
    // At least one column, as the count is a divisor below.
    const int32_t columns = std::max(1, m_Widgets.Columns);
    const float rowWidth = static_cast<float>(columns) * size.x + static_cast<float>(columns - 1) * spacing.x;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int32_t column = static_cast<int32_t>(i) % columns;
        const int32_t row = static_cast<int32_t>(i) / columns;
        // Columns are centred about x = 0. With 4 columns of 220 and spacing 20 the row is 940
        // wide and the centres are -360, -120, 120 and 360.
        const float x = -rowWidth * 0.5f + size.x * 0.5f + static_cast<float>(column) * (size.x + spacing.x);
        // Rows go down into negative y: with height 300, spacing 30 and padding 20 the first is at
        // -170, the second at -500.
        const float y = -m_Widgets.GridPadding - size.y * 0.5f - static_cast<float>(row) * (size.y + spacing.y);
        cards[i]->SetGridPosition({x, y});
    }
    // Division rounded up: 5 cards in 4 columns need 2 rows, which gives a height of 40 + 660 +
    // 150 = 850.
    const int32_t rows = (static_cast<int32_t>(cards.size()) + columns - 1) / columns;
    // Room below the last row for the selected card's buttons.
    const float height = m_Widgets.GridPadding * 2.0f + static_cast<float>(rows) * (size.y + spacing.y) + size.y * 0.5f;
    if (Eng::RectTransform* content = m_Widgets.InventoryContent.Get())
        content->SetSizeWithCurrentAnchors(Eng::e_RectAxis::Vertical, height);
}

// The leftmost empty slot, or null when every slot is filled.
GUICardSlot* GUICardView::GetEmptyCardSlot() const
{
    for (const auto& slot : m_AllCardSlots)
        if (GUICardSlot* live = slot.Get(); live && live->IsEmpty())
            return live;
    return nullptr;
}

GUICardSlot* GUICardView::GetCardSlotByIndex(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_AllCardSlots.size()))
        return nullptr;
    return m_AllCardSlots[static_cast<std::size_t>(index)].Get();
}

// Matches by the card object's address, not by its ID.
GUICard* GUICardView::FindCard(const Metagame::Cards::Card& card) const
{
    for (const auto& view : m_AllCards)
        if (GUICard* live = view.Get(); live && live->GetOwnerCard() == &card)
            return live;
    return nullptr;
}

void GUICardView::OnCardButton(GUICard& card)
{
    // The old selection is closed before another opens. A press on the selected card only closes
    // it, so a second press works as a toggle.
    if (GUICard* selected = m_SelectedCard.Get()) {
        DeselectCurrentSelectedCard();
        if (selected == &card)
            return;
    }
    // m_SelectedCard is not written here; it is set through SetSelectedCard.
    card.SelectCard();
}

void GUICardView::OnCardSlotButton(GUICardSlot& slot)
{
    // A filled slot acts as a press on its card; an empty one does nothing.
    if (GUICard* card = slot.GetAssignedCard())
        OnCardButton(*card);
}

void GUICardView::OnEquipmentScrollRect(Eng::Vector2 position)
{
    // Each arrow shows while the row is scrolled to the opposite half; at exactly 0.5 neither
    // does.
    const bool hints = static_cast<int32_t>(m_AllCardSlots.size()) > SLOTS_WITHOUT_HINTS;
    if (Eng::GameObject* left = m_Widgets.EquipArrowLeft.Get())
        left->SetActive(hints && position.x > 0.5f);
    if (Eng::GameObject* right = m_Widgets.EquipArrowRight.Get())
        right->SetActive(hints && position.x < 0.5f);
}

bool GUICardView::ArrowLeftShown() const
{
    const Eng::GameObject* left = m_Widgets.EquipArrowLeft.Get();
    return left && left->ActiveSelf();
}

bool GUICardView::ArrowRightShown() const
{
    const Eng::GameObject* right = m_Widgets.EquipArrowRight.Get();
    return right && right->ActiveSelf();
}

void GUICardView::OnBuyCardSlotButton()
{
    Metagame::Cards::CardSettings* settings = Settings();
    GUICardSlotPurchasePopup* popup = m_Widgets.SlotPurchasePopup.Get();
    if (!settings || !popup || !settings->CanBuyNewCardEquipSlot())
        return;
    DeselectCurrentSelectedCard();
    // The popup checks the gems against the price passed now. The callback holds a Ref to the
    // view, so confirming after the view is gone has no effect.
    popup->SetupPurchasePopup(BUY_SLOT_LABEL, m_Widgets.SlotSprite, settings->CurrentEquipSlotPrice,
                              [ref = Eng::Ref<GUICardView>(this)] {
                                  if (GUICardView* live = ref.Get())
                                      live->OnNewCardSlotBought();
                              });
}

void GUICardView::OnNewCardSlotBought()
{
    Metagame::Cards::CardSettings* settings = Settings();
    if (!settings)
        return;
    // The count before and after tells whether the settings granted the slot; if it is unchanged,
    // no widget is added and no sound plays.
    const int32_t before = settings->OwnedCardEquipSlots;
    settings->AddCardEquipSlot();
    if (settings->OwnedCardEquipSlots == before)
        return;
    AddCardEquipSlot();
    // Refreshes the price and count texts and hides the buy button once no further slot can be
    // bought, then lays the row out again.
    UpdateBuyCardSlotButton();
    Audio::AudioManager::PlaySound(Audio::AudioClips::ClaimReward);
    // Comes last because the slot price may have changed too, which the gem listener does not
    // follow.
    UpdateNewCardSlotPriceTextColor();
}

void GUICardView::DeselectCurrentSelectedCard()
{
    if (GUICard* selected = m_SelectedCard.Get())
        selected->DeselectCard();
    m_SelectedCard = nullptr;
}

void GUICardView::SetSelectedCard(GUICard* card) { m_SelectedCard = card; }

void GUICardView::ShowCardInfoPopup(GUICard& card)
{
    if (GUICardInfoPopup* popup = m_Widgets.InfoPopup.Get())
        popup->SetupCardInfoPopup(card, *this);
}

void GUICardView::CloseCardInfoPopup()
{
    if (GUICardInfoPopup* popup = m_Widgets.InfoPopup.Get())
        popup->HidePopupWindow();
}

void GUICardView::ShowCardUpgradePopup(Metagame::Cards::Card& card)
{
    if (GUICardUpgradePopup* popup = m_Widgets.UpgradePopup.Get())
        popup->SetupCardUpgradePopup(card);
}

void GUICardView::CloseCardUpgradePopup()
{
    if (GUICardUpgradePopup* popup = m_Widgets.UpgradePopup.Get())
        popup->HidePopupWindow();
}

void GUICardView::ShowNegativeText(const Eng::GameObject& at, const std::string& text) const
{
    GUIMenuManager* menu = GUIMenuManager::Instance;
    const auto* own = at.GetComponent<Eng::RectTransform>();
    if (!menu || !own)
        return;
    // The text is placed in the space of the topmost parent, so the widget's centre is converted
    // to that rectangle. If the root has none or the conversion fails, the text appears at (0, 0).
    const Eng::Transform* root = &at.GetTransform();
    while (root->Parent())
        root = root->Parent();
    const auto* canvas = root->GetGameObject().GetComponent<Eng::RectTransform>();
    const Eng::Vector2 position =
        canvas ? canvas->ScreenToLocal(own->WorldCenter()).value_or(Eng::Vector2{}) : Eng::Vector2{};
    menu->ShowFloatingTextNegative(position, text);
}

} // namespace Kav::Metagame::GUI::Cards
