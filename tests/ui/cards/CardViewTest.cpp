// The cards tab as a player uses it: a finger selects cards, equips and unequips them, opens the
// info popup and upgrades, buys a slot through its confirmation; the menu built from the shipped
// layouts and the shipped card collection.

#include "ui/menu/MenuScreenFixture.h"

#include "cards/CardSettings.h"
#include "cards/CardsContent.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "ui/cards/GUICard.h"
#include "ui/cards/GUICardCountSlider.h"
#include "ui/cards/GUICardInfoPopup.h"
#include "ui/cards/GUICardSlot.h"
#include "ui/cards/GUICardUpgradePopup.h"
#include "ui/cards/GUICardView.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::Cards::Card;
using Kav::Metagame::GUI::Cards::GUICard;
using Kav::Metagame::GUI::Cards::GUICardView;

// The tests run against a live menu. The fixture's constructor fills the card content,
// OpenCardsTab launches the game and taps the tab, and Tap then sends one finger press by object
// path and lets some frames pass. After a press the assertions look at two sides that must agree:
// the Card and player data, reached through PersistantData, and the widgets that show them. The
// paths are made of object names in the built menu, so renaming an object there breaks the press
// and not just a lookup. Content has to be changed before OpenCardsTab, and widgets can be looked
// up once it has returned.
constexpr const char* VIEW = "GUIMenu/MenuViews/CardsView";
constexpr const char* CARDS_TAB = "GUIMenu/MenuButtons/BottomBar/CardsTab";
constexpr const char* INFO_POPUP = "GUIMenu/Popups/CardInfoPopup";
constexpr const char* UPGRADE_POPUP = "GUIMenu/Popups/CardUpgradePopup";
constexpr const char* PURCHASE_POPUP = "GUIMenu/Popups/CardSlotPurchasePopup";

// The id is joined straight to the word Card with no separator, so "SharpArrows" ends in
// "/Grid/Content/CardSharpArrows".
std::string CardPath(const std::string& id) { return std::string(VIEW) + "/Grid/Content/Card" + id; }
// Slots count from 0, as GetCardSlotByIndex does: the slot a new player owns is Slot0.
std::string SlotPath(int index) { return std::string(VIEW) + "/SlotRow/Content/Slot" + std::to_string(index); }

class CardViewTest : public MenuTest::MenuScreenFixture {
protected:
    CardViewTest()
    {
        // The loader returns an error text that is empty on success. EXPECT reports it here
        // because gtest's fatal assertions cannot be used in a constructor, so a failed load does
        // not stop the test body by itself.
        const std::string error = Kav::Metagame::Cards::LoadCardsContent(MenuTest::CONTENT_DIR, Content.Cards);
        EXPECT_TRUE(error.empty()) << error;
        // Set after the load, so these values stand whatever the shipped files hold. With one slot
        // owned at the start, a maximum of 3 leaves two to buy, at 100 and then 200 gems.
        Content.Cards.MaxCardEquipSlots = 3;
        Content.Cards.CardEquipSlotPrice = {100, 200};
    }

    static Kav::Metagame::Cards::CardSettings& Settings() { return PersistantData::GetCardSettings(); }
    // The found pointer is dereferenced unchecked, so the id must name a card of the shipped
    // collection.
    static Card& CardOf(const std::string& id) { return *Settings().FindCard(id); }
    static GUICardView& View() { return *Kav::Metagame::GUI::GUIMenuManager::Instance->CardView(); }
    // Goes from the id to the Card and from there to its widget, so it needs a menu that stands.
    // Take the reference after OpenCardsTab, whose second launch builds the tab again.
    static GUICard& ViewOf(const std::string& id) { return *View().FindCard(CardOf(id)); }
    static void Give(float gold, float gems)
    {
        auto& player = PersistantData::GetPlayerData();
        player.AddGold(gold, Kav::Metagame::e_GAItemType::Debug, "test");
        player.AddGems(gems, Kav::Metagame::e_GAItemType::Debug, "test");
    }

    // The menu stands with the cards tab shown; the cards were unlocked (copies given) in an
    // earlier visit, so the tab is built with them.
    void OpenCardsTab(const std::vector<std::pair<std::string, int>>& owned)
    {
        // The first launch brings up the player data that the grants below write to.
        LaunchToPlayScreen();
        for (const auto& [id, copies] : owned) {
            // One granted copy unlocks the card; the number in the list comes on top of it. So
            // {"SharpArrows", 0} is an unlocked card with nothing to spend on an upgrade, and 2 is
            // enough for the first upgrade.
            Settings().GrantCardCopies(CardOf(id), 1);
            CardOf(id).AddOwnedCards(copies);
        }
        // With nothing owned the first menu already shows the right state, so the second launch is
        // skipped.
        if (!owned.empty()) {
            Launch();
            Advance(MENU_READY_SECONDS + MENU_SHOWN_SECONDS);
        }
        // A fatal assertion in a helper returns from the helper alone. The test body goes on after
        // a missed press and its own checks fail next.
        ASSERT_TRUE(KavTest::Tap(Engine(), CARDS_TAB));
        Advance(1.0);
    }

    void Tap(const std::string& path)
    {
        // Adds to KavTest::Tap a short wait, so that what the press set going has frames to run
        // before the next check or press.
        ASSERT_TRUE(KavTest::Tap(Engine(), path));
        Advance(0.3);
    }
};

TEST_F(CardViewTest, FingerSelectsEquipsAndUnequipsACard)
{
    OpenCardsTab({{"SharpArrows", 0}});
    // Taken before equipping, as the base for both comparisons: higher while the card is equipped,
    // and the same value again once it is not.
    const float damage = PersistantData::GetTowerStats().Damage.Value();
    GUICard& card = ViewOf("SharpArrows");
    Tap(CardPath("SharpArrows"));
    ASSERT_TRUE(card.IsSelected());
    EXPECT_FALSE(card.NewMarkShown()) << "looking at the card clears its new mark";
    EXPECT_FALSE(CardOf("SharpArrows").IsCardNew());

    // The button belongs to the card and the press goes through the screen, so the card has to be
    // selected first.
    Tap(CardPath("SharpArrows") + "/Buttons/EquipButton");
    EXPECT_TRUE(card.IsEquipped());
    EXPECT_FALSE(card.IsSelected());
    EXPECT_EQ(card.GetAssignedSlot(), View().GetCardSlotByIndex(0));
    EXPECT_TRUE(CardOf("SharpArrows").IsEquipped());
    // Checks the direction and not an amount, since the size of the bonus comes from the shipped
    // content.
    EXPECT_GT(PersistantData::GetTowerStats().Damage.Value(), damage);

    // A tap on the filled slot selects its card; Unequip empties the slot.
    Tap(SlotPath(0));
    // Equipping had cleared the selection, so a selected card here can come from nothing but the
    // tap on the slot.
    ASSERT_TRUE(card.IsSelected());
    Tap(CardPath("SharpArrows") + "/Buttons/UnequipButton");
    EXPECT_FALSE(card.IsEquipped());
    EXPECT_TRUE(View().GetCardSlotByIndex(0)->IsEmpty());
    EXPECT_FLOAT_EQ(PersistantData::GetTowerStats().Damage.Value(), damage);
}

TEST_F(CardViewTest, TappingTheSelectedCardDeselectsItAndAnotherMovesTheSelection)
{
    // Both cards are unlocked without spare copies, which is all that selecting needs. The
    // selection passes from the first card to the second with no tap to clear it in between, and a
    // second tap on the same card leaves none selected.
    OpenCardsTab({{"SharpArrows", 0}, {"QuickDraw", 0}});
    Tap(CardPath("SharpArrows"));
    Tap(CardPath("QuickDraw"));
    EXPECT_FALSE(ViewOf("SharpArrows").IsSelected());
    EXPECT_TRUE(ViewOf("QuickDraw").IsSelected());
    Tap(CardPath("QuickDraw"));
    EXPECT_FALSE(ViewOf("QuickDraw").IsSelected());
    EXPECT_EQ(View().GetSelectedCard(), nullptr);
}

TEST_F(CardViewTest, EquippingWithEverySlotFilledSaysSoAndChangesNothing)
{
    OpenCardsTab({{"SharpArrows", 0}, {"QuickDraw", 0}});
    Tap(CardPath("SharpArrows"));
    Tap(CardPath("SharpArrows") + "/Buttons/EquipButton");
    Tap(CardPath("QuickDraw"));
    // The player owns one slot, which SharpArrows fills, so this press finds no free one even
    // though the maximum is 3. The refusal must leave the widget, the card data and the slot as
    // they were.
    Tap(CardPath("QuickDraw") + "/Buttons/EquipButton");
    EXPECT_EQ(Menu()->LastFloatingText(), "No Free\nEquip SLot");
    EXPECT_FALSE(ViewOf("QuickDraw").IsEquipped());
    EXPECT_FALSE(CardOf("QuickDraw").IsEquipped());
    EXPECT_EQ(View().GetCardSlotByIndex(0)->GetAssignedCard(), &ViewOf("SharpArrows"));
}

TEST_F(CardViewTest, AChestUnlockWhileTheTabStandsMovesTheCardForwardWithItsNewMark)
{
    OpenCardsTab({});
    GUICard& card = ViewOf("StoneWalls");
    EXPECT_FALSE(card.IsUnlocked());
    // The y axis points up, so a larger y after the unlock means a place nearer the top of the
    // grid.
    const float lockedY = card.GridPosition().y;
    // No frame runs between the grant and the checks, so the widget, the grid order and the badge
    // must all follow the change at once.
    Settings().GrantCardCopies(CardOf("StoneWalls"), 1);
    EXPECT_TRUE(card.IsUnlocked());
    EXPECT_TRUE(card.NewMarkShown());
    EXPECT_GT(card.GridPosition().y, lockedY) << "unlocked cards come first";
    EXPECT_EQ(Menu()->CardsBadge(), 1);
    Tap(CardPath("StoneWalls"));
    EXPECT_FALSE(card.NewMarkShown());
    EXPECT_EQ(Menu()->CardsBadge(), 0);
    CardOf("StoneWalls").AddOwnedCards(2);
    EXPECT_EQ(Menu()->CardsBadge(), 1) << "copies enough for an upgrade";
    EXPECT_TRUE(card.UpgradeMarkShown());
}

TEST_F(CardViewTest, InfoPopupUpgradesTheCardAndTheCelebrationShowsTheNextLevel)
{
    OpenCardsTab({{"SharpArrows", 2}});
    Give(100000, 0);
    // Read after the gift, so that a lower amount later shows the price being paid.
    const float gold = PersistantData::GetPlayerData().Gold.Value;
    Tap(CardPath("SharpArrows"));
    Tap(CardPath("SharpArrows") + "/Buttons/InfoButton");
    auto* info = Widget<Kav::Metagame::GUI::Cards::GUICardInfoPopup>(INFO_POPUP);
    ASSERT_TRUE(info->PopupVisible());
    EXPECT_TRUE(info->UpgradeButtonShown());
    EXPECT_TRUE(info->UpgradeButtonEffective());
    EXPECT_EQ(info->DescriptionText(), CardOf("SharpArrows").GUIDescription());
    // Kept before the upgrade. Once the level has risen the card would describe its following
    // step, while the celebration must show the one just taken.
    const std::string upgradeText = CardOf("SharpArrows").GUIDescriptionUpgrade();

    Tap(std::string(INFO_POPUP) + "/Window/UpgradeButton");
    EXPECT_EQ(CardOf("SharpArrows").Level, 2);
    EXPECT_LT(PersistantData::GetPlayerData().Gold.Value, gold);
    auto* upgrade = Widget<Kav::Metagame::GUI::Cards::GUICardUpgradePopup>(UPGRADE_POPUP);
    ASSERT_TRUE(upgrade->PopupVisible());
    EXPECT_EQ(upgrade->LevelText(), "Level 2");
    EXPECT_EQ(upgrade->DescriptionText(), upgradeText) << "the step it has just taken";
    EXPECT_FALSE(info->PopupVisible());
    Tap(std::string(UPGRADE_POPUP) + "/Window/ContinueButton");
    EXPECT_FALSE(upgrade->PopupVisible());
}

TEST_F(CardViewTest, UpgradeWithoutCopiesOrGoldSaysWhy)
{
    // One card for each refusal: SharpArrows has no copies to spend, QuickDraw has enough copies
    // but the player was given no gold.
    OpenCardsTab({{"SharpArrows", 0}, {"QuickDraw", 2}});
    Tap(CardPath("SharpArrows"));
    Tap(CardPath("SharpArrows") + "/Buttons/InfoButton");
    auto* info = Widget<Kav::Metagame::GUI::Cards::GUICardInfoPopup>(INFO_POPUP);
    // The button is shown as not effective yet still takes the press, which is how the player gets
    // to read the reason.
    EXPECT_FALSE(info->UpgradeButtonEffective());
    Tap(std::string(INFO_POPUP) + "/Window/UpgradeButton");
    EXPECT_EQ(Menu()->LastFloatingText(), "Not enough cards");
    Tap(std::string(INFO_POPUP) + "/Window/CloseButton");
    EXPECT_FALSE(info->PopupVisible());

    // If the second message were held back, LastFloatingText would still return "Not enough cards"
    // from the first.
    Advance(1.1); // one negative message a second
    Tap(CardPath("QuickDraw"));
    Tap(CardPath("QuickDraw") + "/Buttons/InfoButton");
    Tap(std::string(INFO_POPUP) + "/Window/UpgradeButton");
    EXPECT_EQ(Menu()->LastFloatingText(), "Not enough gold");
    EXPECT_EQ(CardOf("QuickDraw").Level, 1);
}

TEST_F(CardViewTest, TopLevelCardShowsMaxWithAFullBarAndNoUpgradeButton)
{
    OpenCardsTab({{"SharpArrows", 100}});
    Give(1000000, 0);
    // Upgrades the card directly, without the popup. Ten calls with plenty of copies and gold are
    // meant to reach the top, and the assertion after the loop stops the test if they do not.
    for (int i = 0; i < 10; ++i)
        CardOf("SharpArrows").UpgradeCard();
    ASSERT_TRUE(CardOf("SharpArrows").IsMaxed());
    const auto* slider = ViewOf("SharpArrows").GetCountSlider();
    EXPECT_EQ(slider->CountText(), "MAX");
    EXPECT_FLOAT_EQ(slider->Fill(), 1.0f);
    Tap(CardPath("SharpArrows"));
    Tap(CardPath("SharpArrows") + "/Buttons/InfoButton");
    EXPECT_FALSE(Widget<Kav::Metagame::GUI::Cards::GUICardInfoPopup>(INFO_POPUP)->UpgradeButtonShown());
}

TEST_F(CardViewTest, SlotIsBoughtThroughTheConfirmationUpToTheMaximum)
{
    OpenCardsTab({});
    const std::string buy = std::string(VIEW) + "/SlotRow/Content/BuySlotButton";
    const std::string confirm = std::string(PURCHASE_POPUP) + "/Window/BuyButton";
    Tap(buy);
    ASSERT_TRUE(Widget<Kav::Metagame::GUI::GUIPopupWindow>(PURCHASE_POPUP)->PopupVisible());
    EXPECT_EQ(TextAt(std::string(PURCHASE_POPUP) + "/Window/Label"), GUICardView::BUY_SLOT_LABEL);
    // No gems were given yet, so the purchase is refused and the popup stays open. That is why the
    // same button can be pressed again below without opening it anew.
    Tap(confirm);
    EXPECT_EQ(Menu()->LastFloatingText(), "Not Enough Gems");
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 1);

    Give(0, 300);
    Tap(confirm);
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 2);
    EXPECT_EQ(View().GetAllCardSlots().size(), 2u);
    EXPECT_FALSE(Widget<Kav::Metagame::GUI::GUIPopupWindow>(PURCHASE_POPUP)->PopupVisible());
    Advance(0.5);
    Tap(buy);
    Tap(confirm);
    EXPECT_EQ(Settings().OwnedCardEquipSlots, 3);
    // The 300 gems given cover exactly the two prices, 100 + 200, so an exact zero shows that each
    // slot was charged once at its own price.
    EXPECT_EQ(PersistantData::GetPlayerData().Gems.Value, 0.0f);
    EXPECT_FALSE(View().GetBuyCardSlotButton()->GetGameObject().ActiveSelf()) << "the last slot is bought";
    EXPECT_EQ(TextAt(std::string(VIEW) + "/SlotsCount"), "3/3");
}

TEST_F(CardViewTest, SlotRowHintsNeedMoreThanThreeSlots)
{
    // Changed before the launch, so that the menu is built with room for a fourth slot.
    Content.Cards.MaxCardEquipSlots = 6;
    Content.Cards.CardEquipSlotPrice = {1};
    OpenCardsTab({});
    Give(0, 10);
    // One slot owned plus two bought makes three, which still show no hints. The purchase further
    // down makes the fourth.
    for (int i = 0; i < 2; ++i)
        View().OnNewCardSlotBought();
    // The x part is the scroll position: 0 is the left end, where just the right arrow has
    // something to point to, and 1 is the right end, where it is the other way round.
    View().OnEquipmentScrollRect({0.0f, 0.5f});
    EXPECT_FALSE(View().ArrowLeftShown());
    EXPECT_FALSE(View().ArrowRightShown());
    View().OnNewCardSlotBought();
    View().OnEquipmentScrollRect({0.0f, 0.5f});
    EXPECT_FALSE(View().ArrowLeftShown());
    EXPECT_TRUE(View().ArrowRightShown());
    View().OnEquipmentScrollRect({1.0f, 0.5f});
    EXPECT_TRUE(View().ArrowLeftShown());
    EXPECT_FALSE(View().ArrowRightShown());
}

TEST_F(CardViewTest, EachCardShowsItsRarityFrameKindIconAndActiveBadge)
{
    OpenCardsTab({});
    // A set keeps one copy of a repeated name, so its size counts different icons and not cards.
    std::set<std::string> icons;
    for (const auto& card : Settings().AllCards) {
        const std::string path = CardPath(card->GetCardID());
        const auto* frame = Widget<Eng::Image>(path + "/Frame");
        ASSERT_NE(frame, nullptr);
        // The rarity's numeric value is the index into the layout's colours, so the order of the
        // enum and of that list must match.
        const auto rarity = static_cast<std::size_t>(card->Rarity);
        EXPECT_EQ(frame->GetColor(), Layout.CardView.RarityColors[rarity]) << card->GetCardID();
        EXPECT_EQ(Widget<Eng::Image>(path + "/Icon")->Sprite(), card->Icon);
        const bool active = card->CardType() == Kav::Metagame::Cards::e_CardType::Active;
        EXPECT_EQ(Engine().Find(path + "/ActiveBadge")->ActiveSelf(), active) << card->GetCardID();
        icons.insert(card->Icon);
    }
    EXPECT_GE(icons.size(), 10u) << "every kind has an icon of its own";
}

} // namespace
