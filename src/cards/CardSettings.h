#pragma once
// Minimal collaborator, completed by the cards issue: the card catalogue the registry initialises at
// every scene start, after the tower stat set. No cards yet, so there is nothing to upgrade. Owned by
// the registry (PersistantData); main thread only.

#include <cstdint>

namespace Kav::Metagame::Cards {

class CardSettings {
public:
    void InitializeCardSettings();
    // Cards the player could upgrade now (the cards tab badge).
    int32_t GetAvailableUpgrades() const { return 0; }
};

} // namespace Kav::Metagame::Cards
