#pragma once
// The registry's card collection (CardSettings) as chests see it. Reads the registry at every call,
// so one adapter serves every scene. Used by ShopSettings when no other collection is set; main
// thread only.

#include "metagame/chests/ChestCards.h"

namespace Kav::Metagame::Cards {
class Card;
}

namespace Kav::Metagame::Chests {

class CardCollectionAdapter final : public IChestCards {
public:
    bool HasCard(std::string_view cardId) const override;
    bool IsUnlocked(std::string_view cardId) const override;
    int32_t OwnedCopies(std::string_view cardId) const override;
    int32_t MaxOwnedCards(std::string_view cardId) const override;
    ChestCardLook Look(std::string_view cardId) const override;
    void AddOwnedCards(std::string_view cardId, int32_t count) override;
    void Unlock(std::string_view cardId) override;

private:
    static Cards::Card* Find(std::string_view cardId);
};

} // namespace Kav::Metagame::Chests
