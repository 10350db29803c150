/*
 * Sells the shop's items and turns what was bought into payments and popup records. An item takes
 * gems or a key first, then its OnBuyShopItem calls back into ShopSettings, which pays the goods
 * and queues a record; showing the popup is a separate last step. Chest items point into the
 * Chests list of the same ShopSettings, so reading and copying both end by linking them again.
 */
#include "metagame/shop/ShopSettings.h"

#include "core/systems/FormatNumber.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/rewards/RewardData.h"
#include "metagame/state/PersistantData.h"
#include "ui/menu/GUIMenuManager.h"
#include "ui/rewards/GUIRewardPopup.h"

namespace Kav::Metagame::Shop {

namespace {

std::string Normal(int32_t value) { return Core::Systems::FormatNumber::NormalFormat(static_cast<float>(value)); }

void Queue(std::shared_ptr<const Rewards::RewardData> reward)
{
    // The popup exists only with the menu. Without it the record is dropped, which loses the
    // display but not the payment.
    if (GUI::GUIRewardPopup* popup = GUI::GUIMenuManager::RewardPopup)
        popup->AddRewardToStack(std::move(reward));
}

void Show()
{
    if (GUI::GUIRewardPopup* popup = GUI::GUIMenuManager::RewardPopup)
        popup->ShowRewardsInStack();
}

} // namespace

std::string ShopGemItem::Price() const { return Normal(GemPrice); }

bool ShopGemItem::CanBeBought() const
{
    // False without the registry too, so BuyShopItem can use the player data once this has passed.
    return PersistantData::Instance && PersistantData::GetPlayerData().HasEnoughGem(static_cast<float>(GemPrice));
}

bool ShopGemItem::BuyShopItem(ShopSettings& shop)
{
    if (!CanBeBought())
        return false;
    // The price goes in as a negative amount: a pack for 50 gems adds -50. It is taken before the
    // grant.
    PersistantData::GetPlayerData().AddGems(-static_cast<float>(GemPrice), e_GAItemType::Store, ItemID());
    OnBuyShopItem(shop);
    return true;
}

// The key kind comes from the argument, not from the item, and the gem price plays no part. Any
// kind other than SilverKey is taken from the big keys.
bool ShopGemItem::BuyShopItemWithKey(ShopSettings& shop, e_KeyType keyType)
{
    if (!PersistantData::Instance)
        return false;
    PlayerData& player = PersistantData::GetPlayerData();
    Core::Stats::SimpleStat& keys = keyType == e_KeyType::SilverKey ? player.SmallKeys : player.BigKeys;
    if (keys.Value <= 0.0f)
        return false;
    if (keyType == e_KeyType::SilverKey)
        player.AddSmallKey(-1, e_GAItemType::Store, ItemID());
    else
        player.AddBigKey(-1, e_GAItemType::Store, ItemID());
    OnBuyShopItem(shop);
    return true;
}

std::string ShopGemItemGold::Title() const { return Normal(GoldValue); }

void ShopGemItemGold::OnBuyShopItem(ShopSettings& shop)
{
    shop.AddGoldFromPurchase(GoldValue, ItemID());
    // AddGoldFromPurchase only queues its record, so the popup has to be opened here.
    Show();
}

std::string ShopGemItemSuperSpeed::Title() const { return Normal(SuperSpeedValue) + "x"; }

void ShopGemItemSuperSpeed::OnBuyShopItem(ShopSettings& shop)
{
    shop.AddSuperSpeedFromPurchase(SuperSpeedValue, ItemID());
    Show();
}

void ShopGemItemChest::OnBuyShopItem(ShopSettings& shop)
{
    if (!Chest) {
        Eng::Log::Error("Shop item " + ChestAsset + " has no chest; the payment is not given back");
        return;
    }
    shop.OpenChest(*Chest);
}

// Goes through the assignment so that a copy gets its chest pointers linked in one place.
ShopSettings::ShopSettings(const ShopSettings& other) { *this = other; }

// A memberwise copy would leave the new chest items pointing into the other object's Chests. The
// data is copied first, then linked to this object's own list. A card collection set with SetCards
// is shared by pointer, while m_RegistryCards is not copied.
ShopSettings& ShopSettings::operator=(const ShopSettings& other)
{
    if (this == &other)
        return *this;
    SuperSpeedsData = other.SuperSpeedsData;
    ChestsItemData = other.ChestsItemData;
    GoldItemData = other.GoldItemData;
    Chests = other.Chests;
    m_Cards = other.m_Cards;
    m_ChestsOpened = other.m_ChestsOpened;
    m_CardsUnlocked = other.m_CardsUnlocked;
    LinkChests();
    return *this;
}

// Matches items to chests by asset name; an item without a match keeps a null Chest, which Read
// reports. It has to run again whenever Chests is replaced or grows, since the pointers refer to
// elements of that vector.
void ShopSettings::LinkChests()
{
    for (ShopGemItemChest& item : ChestsItemData) {
        item.Chest = nullptr;
        for (Chests::ChestSettings& chest : Chests)
            if (chest.AssetName == item.ChestAsset)
                item.Chest = &chest;
    }
}

// Null when no chest has the type. The pointer is valid only until the Chests vector changes.
Chests::ChestSettings* ShopSettings::FindChest(Chests::e_ChestType type)
{
    for (Chests::ChestSettings& chest : Chests)
        if (chest.ChestType == type)
            return &chest;
    return nullptr;
}

void ShopSettings::AddGoldFromPurchase(int32_t goldValue, const std::string& itemId)
{
    if (PersistantData::Instance)
        PersistantData::GetPlayerData().AddGold(static_cast<float>(goldValue), e_GAItemType::Store, itemId);
    Queue(std::make_shared<Rewards::RewardDataBasic>(Rewards::e_RewardBasicType::Gold, Normal(goldValue)));
}

void ShopSettings::AddSuperSpeedFromPurchase(int32_t count, const std::string& itemId)
{
    if (PersistantData::Instance)
        PersistantData::GetPlayerData().AddSuperSpeed(count, e_GAItemType::Store, itemId);
    Queue(std::make_shared<Rewards::RewardDataBasic>(Rewards::e_RewardBasicType::SuperSpeed, Normal(count)));
}

void ShopSettings::AddCardFromPurchase(const std::string& cardId, int32_t count)
{
    // A null record means that there is nothing to show, so nothing is queued.
    if (auto record = Chests::GrantCard(Cards(), cardId, count))
        Queue(std::move(record));
}

void ShopSettings::OpenChest(Chests::ChestSettings& chest)
{
    const Chests::RewardList rewards = chest.GetLoot(Cards());
    // Empty loot is not counted as an opened chest and leaves the popup alone.
    if (rewards.empty())
        return;
    ++m_ChestsOpened;
    // A newly unlocked card is recognised by the record's text, so this word has to match the one
    // the card records carry. Loot of one gold record and three cards, one of them "Unlocked",
    // adds one to each counter.
    for (const auto& reward : rewards)
        if (reward->GetRewardType() == Rewards::e_RewardType::Card && reward->RewardValue == "Unlocked")
            ++m_CardsUnlocked;
    QueueAndShow(rewards);
}

void ShopSettings::QueueAndShow(const Chests::RewardList& rewards)
{
    // All records are queued before the single Show, so the popup opens with the complete stack.
    for (const auto& reward : rewards)
        Queue(reward);
    Show();
}

namespace {

const Eng::ContentEnumName<e_KeyType> KEY_TYPE_NAMES[] = {{"SilverKey", e_KeyType::SilverKey},
                                                          {"GoldenKey", e_KeyType::GoldenKey}};

void ReadPrice(Eng::ContentReader& reader, ShopGemItem& item)
{
    // A pack for nothing would be an endless source.
    reader.Required("GemPrice", item.GemPrice, Eng::AtLeast(1));
}

} // namespace

void Read(Eng::ContentReader& reader, ShopSettings& shop)
{
    reader.Required("Chests", shop.Chests);
    // Compares each chest with the earlier ones, so the later of two equal chests is reported.
    // LinkChests relies on unique names and FindChest on unique types.
    for (std::size_t i = 0; i < shop.Chests.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (shop.Chests[i].AssetName == shop.Chests[j].AssetName || shop.Chests[i].ChestType == shop.Chests[j].ChestType)
                reader.Field("Chests").Element(i).Fail("a chest of its own name and type (listed twice)");
    reader.Required("GoldItemData", shop.GoldItemData, [](Eng::ContentReader& r, ShopGemItemGold& item) {
        ReadPrice(r, item);
        r.Required("GoldValue", item.GoldValue, Eng::AtLeast(1));
    });
    reader.Required("SuperSpeedsData", shop.SuperSpeedsData, [](Eng::ContentReader& r, ShopGemItemSuperSpeed& item) {
        ReadPrice(r, item);
        r.Required("SuperSpeedValue", item.SuperSpeedValue, Eng::AtLeast(1));
    });
    if (shop.SuperSpeedsData.empty())
        reader.Field("SuperSpeedsData").Fail("at least one pack (the first is the advert item)");
    reader.Required("ChestsItemData", shop.ChestsItemData, [](Eng::ContentReader& r, ShopGemItemChest& item) {
        ReadPrice(r, item);
        r.Required("Chest", item.ChestAsset);
        r.Required("KeyType", item.KeyType, KEY_TYPE_NAMES);
    });
    // Must wait until both lists are read: the items supply the names, and the Chests vector must
    // no longer grow once pointers into it are taken.
    shop.LinkChests();
    for (std::size_t i = 0; i < shop.ChestsItemData.size(); ++i)
        if (!shop.ChestsItemData[i].Chest)
            reader.Field("ChestsItemData").Element(i).Field("Chest").Fail("the AssetName of one of Chests");
}

} // namespace Kav::Metagame::Shop
