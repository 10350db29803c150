#pragma once
// The shop's content and its purchases: gold packs and super-speed packs for gems, chests for a key
// or for gems, and the grants shared by the shop, chests and free rewards (gold, super speed and
// cards from a purchase, each paid at once and queued as a reward record). The registry owns one
// copy (PersistantData::GetShopSettings), filled from content/shop.json; the store tab's items, the
// free rewards and the menu player buy through it, on the main thread.

#include "metagame/chests/CardCollectionAdapter.h"
#include "metagame/chests/ChestCards.h"
#include "metagame/chests/ChestSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Shop {

enum class e_KeyType : int32_t { SilverKey = 0, GoldenKey = 1 };

class ShopSettings;

// One item for gems. Title, Price and ItemID are what the store shows and analytics count.
class ShopGemItem {
public:
    virtual ~ShopGemItem() = default;

    int32_t GemPrice = 0;

    virtual std::string Title() const { return {}; }
    std::string Price() const;
    virtual std::string ItemID() const { return {}; }

    bool CanBeBought() const;
    // Spends the gems, then grants; nothing without enough gems. True when bought.
    bool BuyShopItem(ShopSettings& shop);
    // Spends one key of the kind, then grants; nothing without a key. True when bought.
    bool BuyShopItemWithKey(ShopSettings& shop, e_KeyType keyType);
    // The advert has been watched already.
    void BuyShopItemWithAd(ShopSettings& shop) { OnBuyShopItem(shop); }

protected:
    virtual void OnBuyShopItem(ShopSettings&) {}
};

class ShopGemItemGold final : public ShopGemItem {
public:
    int32_t GoldValue = 0;
    std::string Title() const override;
    std::string ItemID() const override { return "GoldPack_" + std::to_string(GoldValue); }

protected:
    void OnBuyShopItem(ShopSettings& shop) override;
};

class ShopGemItemSuperSpeed final : public ShopGemItem {
public:
    int32_t SuperSpeedValue = 0;
    std::string Title() const override;
    std::string ItemID() const override { return "SuperSpeed_" + std::to_string(SuperSpeedValue); }

protected:
    void OnBuyShopItem(ShopSettings& shop) override;
};

class ShopGemItemChest final : public ShopGemItem {
public:
    // The chest's asset name in content; Chest points into the owning ShopSettings.
    std::string ChestAsset;
    e_KeyType KeyType = e_KeyType::SilverKey;
    Chests::ChestSettings* Chest = nullptr;

    std::string Title() const override { return Chest ? Chest->ChestName : std::string(); }
    std::string ItemID() const override { return ChestAsset; }

protected:
    void OnBuyShopItem(ShopSettings& shop) override;
};

class ShopSettings {
public:
    ShopSettings() = default;
    ShopSettings(const ShopSettings& other);
    ShopSettings& operator=(const ShopSettings& other);

    std::vector<ShopGemItemSuperSpeed> SuperSpeedsData;
    std::vector<ShopGemItemChest> ChestsItemData;
    std::vector<ShopGemItemGold> GoldItemData;
    // The chest kinds; the chest items point at these.
    std::vector<Chests::ChestSettings> Chests;

    // The card collection chests grant to; the registry's cards unless another is set.
    void SetCards(Chests::IChestCards* cards) { m_Cards = cards; }
    Chests::IChestCards& Cards() { return m_Cards ? *m_Cards : m_RegistryCards; }

    // Pay and queue (no show): gold or super speed from the store, a card from a chest.
    void AddGoldFromPurchase(int32_t goldValue, const std::string& itemId);
    void AddSuperSpeedFromPurchase(int32_t count, const std::string& itemId);
    void AddCardFromPurchase(const std::string& cardId, int32_t count);
    // Opens one chest: pays, queues its records and shows the popup.
    void OpenChest(Chests::ChestSettings& chest);

    Chests::ChestSettings* FindChest(Chests::e_ChestType type);
    // Chests opened and cards unlocked through this object since the process started (the
    // simulator's report).
    int32_t ChestsOpened() const { return m_ChestsOpened; }
    int32_t CardsUnlocked() const { return m_CardsUnlocked; }

    // Queues the records on the menu's reward popup and shows it (no popup: nothing is shown,
    // everything is paid already).
    static void QueueAndShow(const Chests::RewardList& rewards);

private:
    void LinkChests();

    Chests::IChestCards* m_Cards = nullptr;
    Chests::CardCollectionAdapter m_RegistryCards;
    int32_t m_ChestsOpened = 0;
    int32_t m_CardsUnlocked = 0;

    friend void Read(Eng::ContentReader& reader, ShopSettings& shop);
};

void Read(Eng::ContentReader& reader, ShopSettings& shop);

} // namespace Kav::Metagame::Shop
