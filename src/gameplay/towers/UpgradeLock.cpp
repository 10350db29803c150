/*
 * Sells upgrade locks for gold and reads them from content. A purchase checks the category, then
 * the gold, pays, and only then calls the stat set's unlock handler, so a refused purchase changes
 * nothing.
 */
#include "gameplay/towers/UpgradeLock.h"

#include "engine/ContentReader.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/state/PersistantData.h"

namespace Kav::Metagame::Towers {

void UpgradeLock::UnlockUpgrade(e_LockType lockType) const
{
    // Tested before the payment: a value outside the three categories would otherwise cost gold
    // and then match no case of the switch below.
    if (lockType != e_LockType::Offensive && lockType != e_LockType::Defensive && lockType != e_LockType::Money)
        return;
    PlayerData& player = PersistantData::GetPlayerData();
    if (!player.HasEnoughGold(static_cast<float>(Price)))
        return;
    player.AddGold(-static_cast<float>(Price), e_GAItemType::Upgrades, "UpgradesUnlock");
    TowerStats& stats = PersistantData::GetTowerStats();
    switch (lockType) {
    case e_LockType::Offensive: stats.OnOffensiveUnlock(); break;
    case e_LockType::Defensive: stats.OnDefensiveUnlock(); break;
    case e_LockType::Money: stats.OnMoneyUnlock(); break;
    }
}

void Read(Eng::ContentReader& reader, UpgradeLock& lock)
{
    reader.Required("Label", lock.Label);
    // A free lock would be bought over and over by anything that buys what it can afford.
    reader.Required("Price", lock.Price, Eng::IntRange(1, static_cast<int32_t>(Eng::CONTENT_NUMBER_LIMIT)));
}

} // namespace Kav::Metagame::Towers
