#pragma once
// The run scene of the real builder (with its skill bar, without a HUD layout) and active cards made
// from records in code, given a level and equipped straight into the registry's collection once the
// run stands. Header-only: used by the skill tests.

#include "cards/CardRecord.h"
#include "cards/CardSettings.h"
#include "gameplay/RunSceneFixture.h"
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "metagame/quests/QuestSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace KavTest {

using Kav::Metagame::Cards::ActiveCard;
using Kav::Metagame::Cards::CardRecord;
using Kav::Metagame::Cards::e_CardKind;

// A stat with the same value at every level.
inline Kav::Core::Stats::AdvancedStat Flat(float value)
{
    Kav::Core::Stats::AdvancedStat stat;
    stat.BaseValue = value;
    return stat;
}

inline CardRecord SkillRecord(e_CardKind kind, std::string id, float manaCost, float duration, float cooldown)
{
    CardRecord record;
    record.ID = id;
    record.Name = std::move(id);
    record.Kind = kind;
    record.Description = "$ &";
    record.Icon = "SkillIcon";
    record.ManaCost = Flat(manaCost);
    record.Duration = Flat(duration);
    record.Cooldown = cooldown;
    return record;
}

class SkillsRunFixture : public RunSceneFixture {
protected:
    ~SkillsRunFixture() override
    {
        // The cards lend effects to the tower's stats: they go while the registry still stands.
        if (Kav::Metagame::PersistantData::Instance)
            Cards().AllCards.clear();
    }

    static Kav::Metagame::Cards::CardSettings& Cards() { return Kav::Metagame::PersistantData::GetCardSettings(); }
    static Kav::Gameplay::Cards::ActiveCardsManager& SkillBar()
    {
        return *Kav::Gameplay::Cards::ActiveCardsManager::Instance;
    }

    // A level-1 card equipped into the collection; the skill bar takes it at the next SetUpBar.
    ActiveCard& Equip(const CardRecord& record)
    {
        Cards().AllCards.push_back(Kav::Metagame::Cards::MakeCard(record, Cards()));
        auto& card = dynamic_cast<ActiveCard&>(*Cards().AllCards.back());
        card.Level = 1;
        for (Kav::Metagame::Cards::Card* link = &card; link; link = link->GetChildCard()) {
            link->Level = 1;
            link->SetupStats();
            link->SetupDescription();
        }
        card.EquipCard(static_cast<int32_t>(Cards().AllCards.size()) - 1);
        return card;
    }
    void SetUpBar() { SkillBar().SetupActiveCards(); }

    // A run whose tower does not shoot (so that only the skills hurt), with full mana.
    void StartQuietRun()
    {
        StartRunAtLevelOne();
        Tower().CanShoot = false;
        Tower().SetMana(Stats().Mana.Value());
    }

    int32_t QuestUses() const
    {
        return Kav::Metagame::PersistantData::GetQuestSettings().ReportedProgress(
            Kav::Metagame::Quests::e_QuestTrigger::UseActiveCard);
    }

    // Walkers placed at these distances from the tower, a third of a turn apart, listed by its range
    // once a frame has passed (they go on walking towards it).
    std::vector<Kav::Gameplay::Enemies::Enemy*> PlaceWalkersAt(const std::vector<float>& distances)
    {
        std::vector<Kav::Gameplay::Enemies::Enemy*> walkers;
        for (std::size_t i = 0; i < distances.size(); ++i) {
            Kav::Gameplay::Enemies::Enemy* enemy = Enemies().SpawnEnemy(*Content.Enemies.Find("Walker"), 1.0f, false);
            // Spread round the tower so that no blast reaches two of them.
            const float angle = 2.0944f * static_cast<float>(i);
            const Eng::Vector3 at{distances[i] * std::cos(angle), 0.0f, distances[i] * std::sin(angle)};
            enemy->GetTransform().SetPosition(at);
            // Facing the tower, as a walker does.
            enemy->GetTransform().SetRotation(
                Eng::Quaternion::Euler(0.0f, std::atan2(-at.x, -at.z) * Eng::RAD_TO_DEG_F, 0.0f));
            walkers.push_back(enemy);
        }
        Frames(1);
        return walkers;
    }
    float DistanceToTower(const Kav::Gameplay::Enemies::Enemy& enemy)
    {
        Eng::Vector3 offset = enemy.GetTransform().Position() - Tower().GetTransform().Position();
        offset.y = 0.0f;
        return offset.Magnitude();
    }
};

} // namespace KavTest
