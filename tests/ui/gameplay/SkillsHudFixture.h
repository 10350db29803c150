#pragma once
// The HUD scene of HudSceneFixture with the run's skill bar, and active cards and perks made from
// records in code. Header-only: used by the skill-button and boss-popup tests.

#include "cards/CardRecord.h"
#include "cards/CardSettings.h"
#include "gameplay/skills/ActiveCard.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "gameplay/skills/SkillsRunFixture.h"
#include "ui/gameplay/HudSceneFixture.h"

#include <string>

namespace HudTest {

using Kav::Metagame::Cards::ActiveCard;
using Kav::Metagame::Cards::CardRecord;
using Kav::Metagame::Cards::e_CardKind;

class SkillsHudFixture : public HudSceneFixture {
protected:
    SkillsHudFixture()
    {
        Engine().RegisterScene(Kav::Gameplay::RUN_SCENE_INDEX, [this](Eng::Engine& engine) {
            using namespace Kav::Gameplay;
            engine.CreateGameObject("PersistantData")
                ->AddComponent<Kav::Metagame::PersistantData>(Content.TowerStats, Content.Gameplay.Settings,
                                                              Content.Progression);
            engine.CreateGameObject("AudioManager")->AddComponent<Kav::Audio::AudioManager>(nullptr, true);
            GameplayManager::SceneReferences references;
            Towers::Tower* tower = Towers::BuildTower(engine, Content);
            references.Tower = tower;
            references.EnemyManager = Enemies::BuildWaveSpawner(engine, Content);
            references.EnvironmentManager = Progression::BuildEnvironment(engine, Content.Environment);
            references.CameraManager = BuildRunCameras(engine, Content.Environment.RunCameras,
                                                       tower ? tower->References().CameraTargets.Get() : nullptr);
            references.GUIGameplayManager = GUI::BuildGameplayHud(engine, Layout);
            references.ActiveCardsManager =
                engine.CreateGameObject("ActiveCardsManager")->AddComponent<Cards::ActiveCardsManager>();
            references.DelayStart = Content.Gameplay.DelayStart;
            engine.CreateGameObject("GameplayManager")->AddComponent<GameplayManager>(references);
        });
    }

    ~SkillsHudFixture() override
    {
        // Cards and perks lend effects to the tower's stats: they go while the registry stands.
        if (Kav::Metagame::PersistantData::Instance) {
            Cards().AllCards.clear();
            Cards().AllPerks.clear();
        }
    }

    static Kav::Metagame::Cards::CardSettings& Cards() { return Kav::Metagame::PersistantData::GetCardSettings(); }
    static Kav::Gameplay::Cards::ActiveCardsManager& SkillBar()
    {
        return *Kav::Gameplay::Cards::ActiveCardsManager::Instance;
    }

    ActiveCard& Equip(const CardRecord& record)
    {
        Cards().AllCards.push_back(Kav::Metagame::Cards::MakeCard(record, Cards()));
        auto& card = dynamic_cast<ActiveCard&>(*Cards().AllCards.back());
        card.Level = 1;
        card.SetupStats();
        card.SetupDescription();
        card.EquipCard(static_cast<int32_t>(Cards().AllCards.size()) - 1);
        return card;
    }

    // Two walkers inside the tower's range, listed once a frame has passed.
    void PlaceWalkersNearTower()
    {
        for (const float x : {4.0f, -4.0f}) {
            Kav::Gameplay::Enemies::Enemy* enemy =
                Enemies().SpawnEnemy(*Content.Enemies.Find("Walker"), 1.0f, false);
            enemy->GetTransform().SetPosition({x, 0.0f, 0.0f});
        }
        Frames(1);
    }

    // A run standing at level 1 whose tower does not shoot, with its skill bar made for the cards.
    void StartRunWithSkills(const std::vector<CardRecord>& records)
    {
        StartRunAtLevelOne();
        Tower().CanShoot = false;
        for (const CardRecord& record : records)
            Equip(record);
        SkillBar().SetupActiveCards();
    }
};

} // namespace HudTest
