/*
 * Runs one game session as a chain of timed sequences around a single level counter. Awake sets up
 * the scene's objects, and ProceedToGameplay starts a countdown into StartNextLevel. Each report
 * that spawning is over returns through CurrentLevelFinished, which starts another level or, at
 * the chapter's end, waits for an empty field and switches chapter. The tower's death cancels that
 * wait or switch and leads to the revive offer or the results. A revive steps the counter back and
 * re-enters the same chain, while LoadToMenu leaves it.
 */
#include "gameplay/run/GameplayManager.h"

#include "gameplay/skills/ActiveCardsManager.h"

#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/enemies/EnemyManager.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/ads/KestrovaAdManager.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/currencies/PlayerData.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Kav::Gameplay {

using Analytics::AnalyticsManager;
using Analytics::e_ProgressionStatus;
using Core::Systems::RoundHalfEven;
using Metagame::PersistantData;
using Metagame::PlayerData;
using Metagame::Quests::e_QuestTrigger;

namespace {

constexpr int32_t MENU_SCENE = 0;
// Appended directly after the level number, so it brings its own line breaks. Its tags stay open
// to the end of the text, so nothing should follow it.
constexpr std::string_view BOSS_INCOMING_TEXT = "<size=50%><br><br><color=yellow><size=70%>Boss incoming";

// The shortest decimal text that reads back as the same float ("12", "2.5").
std::string PlainDecimal(float value)
{
    // The shortest form of a float needs far fewer than 32 characters, so the error code is not
    // looked at. to_chars writes no terminator, which is why the string's length comes from
    // result.ptr. Large values may come out in scientific form, such as 1e+10.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

int32_t RoundToInt(float value) { return Core::Systems::RoundToInt32(value); }

Metagame::Towers::TowerStats& Stats() { return PersistantData::GetTowerStats(); }

// The tower's death stops a moving world, the revive sets it going again.
void PauseEnvironment(const Eng::Ref<Progression::EnvironmentManager>& environments, bool pause)
{
    if (const Progression::EnvironmentManager* manager = environments.Get())
        if (Progression::ChapterEnvironment* environment = manager->CurrentChapterEnvironment())
            environment->PauseEnvironment(pause);
}

int32_t TutorialPhase()
{
    // Without game data the phase counts as 0, which OnApplicationPause treats as too early for
    // the pause menu.
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->TutorialPhase : 0;
}

} // namespace

// The delay is read from m_References and not from the argument, which has been moved from by
// then. This relies on m_References being declared before m_DelayStart in the class.
GameplayManager::GameplayManager(SceneReferences references)
    : m_References(std::move(references)), m_DelayStart(m_References.DelayStart)
{
}

void GameplayManager::Awake()
{
    m_StartingTime = static_cast<float>(GetEngine().Time());
    // Published before the managers below are initialized, so code they run can already reach the
    // controller. It is also set when the missing registry ends the start-up.
    Instance = this;

    PersistantData* registry = PersistantData::Instance;
    if (!registry) {
        Eng::Log::Error("Run start-up without the registry: the run does not start");
        return;
    }
    registry->InitializePersistantData();
    if (!m_References.ReachLevelAchievement)
        m_References.ReachLevelAchievement = PersistantData::GetQuestSettings().ReachLevelAchievement;

    // The counter starts one below the first level to play, because StartNextLevel raises it
    // before spawning. The chapter's end is in the same global numbering: with 20 levels before
    // this chapter and a MaxLevel of 10 it is 30.
    const auto& progression = PersistantData::GetProgressionSettings();
    m_CurrentLevel = progression.StartingLevel();
    m_CurrentChapterEndLevel =
        progression.LevelsBefore(progression.CurrentChapterIndex()) + progression.CurrentChapter().MaxLevel;

    if (Progression::EnvironmentManager* environments = m_References.EnvironmentManager.Get())
        environments->InitializeEnvironmentManager();
    if (CameraManager* cameras = m_References.CameraManager.Get())
        cameras->InitializeCameraManager();
    if (Towers::Tower* tower = m_References.Tower.Get())
        tower->InitializeTower();
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->InitializeGUIGameplayManager();
    if (Cards::ActiveCardsManager* skills = m_References.ActiveCardsManager.Get())
        skills->InitializeActiveCardsManager();
    if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
        enemies->InitializeEnemyManager();

    registry->InitializePersistantDataLate();

    const auto& superSpeed = progression.SuperSpeedSettings;
    // With super speed the run gets its starting exp and gold here and then waits.
    // m_GameplayStarted stays false until ProceedToGameplay is called from outside, so no
    // countdown runs and losing focus does not open the pause menu.
    if (superSpeed.UseSuperSpeed()) {
        Stats().AddExp(superSpeed.StartingExp(), false);
        Stats().AddCollectedGold(RoundToInt(superSpeed.StartingGold()), false);
        // The HUD's start button calls ProceedToGameplay.
    } else {
        ProceedToGameplay();
    }

    // The record as it stood when the run began; ShowGameOverScreen compares the reached level
    // with it. Without game data it is 0, so level 1 already counts as a new record.
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    m_StartingMaxLevel = game ? game->MaxLevelReached : 0;
}

void GameplayManager::OnDestroy()
{
    // Cleared only if it still points here, so that a manager which has published itself in the
    // meantime is not wiped out.
    if (Instance == this)
        Instance = nullptr;
}

void GameplayManager::OnApplicationPause(bool paused)
{
    // Only the change into the paused state counts, and only while levels are under way with a
    // living tower, so the pause menu does not open over the game-over screens or an early
    // tutorial phase.
    if (!paused || !TowerAlive() || TutorialPhase() <= 2 || !m_GameplayStarted)
        return;
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->OnPauseButton();
}

bool GameplayManager::TowerAlive() const
{
    const Towers::Tower* tower = m_References.Tower.Get();
    return tower && tower->IsAlive();
}

int32_t GameplayManager::RoundedCollectedGold() const { return RoundToInt(Stats().CollectedGold.Value); }

void GameplayManager::ProceedToGameplay()
{
    // A second call would start a second countdown, and with it a second level on top of the
    // first.
    if (m_GameplayStarted)
        return;
    m_GameplayStarted = true;
    StartSequence(StartFirstWaveAfterTime(), "GameplayManager.StartFirstWaveAfterTime");
    // The countdown waits in game time, so the speed restored here shortens it: 3 game seconds at
    // speed 2 take 1.5 real seconds.
    LoadCurrentTimeSettings();
}

void GameplayManager::CurrentLevelFinished()
{
    // Before the chapter's end the next level starts at once, even with enemies still on the
    // field. With an end level of 30, the report for 29 starts 30, and the report for 30 starts
    // the wait for an empty field. The handle is kept so that TriggerGameOver can stop that wait.
    if (m_CurrentLevel < m_CurrentChapterEndLevel)
        StartNextLevel();
    else if (m_CurrentLevel == m_CurrentChapterEndLevel)
        m_ChapterEndCheck = StartSequence(CheckForKilledEnemies(), "GameplayManager.CheckForKilledEnemies");
}

void GameplayManager::StartNextLevel()
{
    auto& stats = Stats();
    // Pays for the level the counter still stands on, so this has to come before the increment. At
    // 0 there is no level to pay for.
    if (m_CurrentLevel > 0) {
        stats.AddCollectedGold(RoundToInt(stats.GoldPerLevel.Value()), true);
        const float exp = stats.ExpPerLevel.Value();
        stats.AddExp(exp, false);
        if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get()) {
            const Towers::Tower* tower = m_References.Tower.Get();
            hud->ShowFloatingTextExp(tower ? tower->FloatingTextPos : Eng::Vector3(), PlainDecimal(exp), true);
        }
    }
    ++m_CurrentLevel;

    bool bossLevel = false;
    if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
        bossLevel = enemies->SpawnNextWave(
            m_CurrentLevel, PersistantData::GetProgressionSettings().CurrentChapter().StartingEnemyLevel);
    else
        Eng::Log::Warning("Level " + std::to_string(m_CurrentLevel) + " started without an Enemy Manager");

    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->ShowFloatingTextLevel("Level " + std::to_string(m_CurrentLevel) +
                                   (bossLevel ? std::string(BOSS_INCOMING_TEXT) : std::string()));

    // ReachLevel is triggered only while the achievement lags behind the level: progress 12
    // triggers at level 13 but not when level 12 is replayed after a revive. ClearLevel stands for
    // the level before this one, hence it begins at level 2.
    if (m_CurrentLevel > 0) {
        auto& quests = PersistantData::GetQuestSettings();
        const Metagame::Quests::Quest* achievement = m_References.ReachLevelAchievement;
        if (achievement && achievement->CurrentProgress < m_CurrentLevel)
            quests.QuestTrigger(e_QuestTrigger::ReachLevel, 1);
        if (m_CurrentLevel > 1)
            quests.QuestTrigger(e_QuestTrigger::ClearLevel, 1);
    }

    Audio::AudioManager::PlaySound(Audio::AudioClips::WaveStart);
}

// Moves in whole steps. At 5 a step forward asks for 6, is clamped back to 5 and changes nothing.
void GameplayManager::ChangeGameSpeed(bool forward) { ClampGameSpeed(m_GameSpeed + (forward ? 1.0f : -1.0f)); }

void GameplayManager::ClampGameSpeed(float newGameSpeed)
{
    const float clamped = std::clamp(newGameSpeed, MIN_GAME_SPEED, MAX_GAME_SPEED);
    // An unchanged speed returns before the engine, the HUD and the saved value are touched.
    // LoadCurrentTimeSettings has to work around this.
    if (clamped == m_GameSpeed)
        return;
    m_GameSpeed = clamped;
    SetGameSpeed(clamped, true);
}

// Does not write m_GameSpeed. SetNormalGameSpeed and TriggerGameOver can therefore slow the engine
// to 1 while the chosen speed stays remembered for OnPauseMenu.
void GameplayManager::SetGameSpeed(float gameSpeed, bool save)
{
    GetEngine().SetTimeScale(gameSpeed);
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->UpdateGameSpeedText(gameSpeed);
    if (save)
        PlayerData::SetCurrentTimeSpeed(gameSpeed);
}

void GameplayManager::SetNormalGameSpeed() { SetGameSpeed(1.0f, false); }

void GameplayManager::LoadCurrentTimeSettings()
{
    // 0 lies outside the allowed 1 to 5, so the clamped value is sure to differ and gets applied.
    // Otherwise a saved speed of 1 would match the initial m_GameSpeed and the HUD text would not
    // be set.
    m_GameSpeed = 0.0f;
    ClampGameSpeed(PlayerData::CurrentTimeSpeed());
}

void GameplayManager::OnPauseMenu(bool state) { GetEngine().SetTimeScale(state ? PAUSED_GAME_SPEED : m_GameSpeed); }

void GameplayManager::TriggerGameOver()
{
    // Not saved, so the player's stored speed survives the death. At this scale the delay before
    // the game-over decision lasts its two seconds in real time as well.
    SetGameSpeed(1.0f, false);
    // The level is finished again after a revive; a chapter switch must neither start nor go on
    // meanwhile (a shot still in flight can fell the tower after the field is clear), or a level
    // would start on a dead tower.
    StopSequence(m_ChapterEndCheck);
    if (m_ChapterSwitch.IsRunning()) {
        // Stopping the sequence also drops its own later call that hides the cleared banner, so
        // the banner has to be taken down here.
        StopSequence(m_ChapterSwitch);
        if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get(); hud && hud->ChapterClearedShown())
            hud->HideChapterCleared();
    }
    // The enemies are only halted, not removed; Revive kills them if the run goes on.
    if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
        enemies->StopAllEnemies();
    PauseEnvironment(m_References.EnvironmentManager, true);
    StartSequence(DetermineGameOverAfterDelay(), "GameplayManager.DetermineGameOverAfterDelay");
    if (Metagame::GameData* game = Metagame::PlayerCloudData::Game(); game && game->TutorialPhase == 0) {
        game->SaveTutorialPhase(1);
        AnalyticsManager::TutorialEvent(4);
    }
}

void GameplayManager::ShowGameOverScreen()
{
    if (m_GameOverShown) {
        Eng::Log::Warning("The results of this run were already shown; the gold is not banked twice");
        return;
    }
    m_GameOverShown = true;

    PersistantData::GetQuestSettings().QuestTrigger(e_QuestTrigger::StartGameplay, 1);
    if (Metagame::GameData* game = Metagame::PlayerCloudData::Game())
        game->AddGamesPlayed();

    // A level counts as reached once it has started, not once it is cleared. The comparison uses
    // the value from the start of the run.
    m_ReachedMaxlevel = m_CurrentLevel > m_StartingMaxLevel;
    if (m_ReachedMaxlevel)
        PersistantData::GetProgressionSettings().NewMaxLevelReached(m_CurrentLevel);

    const float collectedGold = Stats().CollectedGold.Value;
    PersistantData::GetPlayerData().AddGold(collectedGold, Metagame::e_GAItemType::Gameplay, "GameplayOver");

    const float adMultiplier = PersistantData::GetGameplaySettings().CollectGoldAdMultiplier;
    // The advert's gold comes on top of what was banked above. With 100 collected and a multiplier
    // of 2 it is 200 more, and the popup receives 3 as the total factor.
    m_AdditionalGold = RoundToInt(collectedGold * adMultiplier);
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->ShowGameOverPopup(m_CurrentLevel, RoundToInt(collectedGold), m_AdditionalGold, adMultiplier + 1.0f,
                               m_ReachedMaxlevel);
}

void GameplayManager::Revive(bool ad)
{
    PauseEnvironment(m_References.EnvironmentManager, false);
    ClampGameSpeed(1.0f);
    // From now on DetermineGameOverAfterDelay goes straight to the results, which limits a run to
    // one revive.
    m_Revived = true;

    auto& stats = Stats();
    // An advert revive restores half of the health stat, the other kind all of it: with 200
    // health, 100 or 200. The exp granted next was worked out by CalculateReviveExperience after
    // the death.
    const float health = ad ? stats.Health.Value() * 0.5f : stats.Health.Value();
    stats.AddExp(static_cast<float>(ad ? m_ReviveAdExperience : m_ReviveGemExperience), false);
    if (Towers::Tower* tower = m_References.Tower.Get()) {
        tower->SetHealth(health);
        tower->Revive();
    }
    // Clears the enemies halted by TriggerGameOver, so the replayed level does not start among
    // them.
    if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
        enemies->KillAllStoppedEnemies();
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get()) {
        hud->OnRunRevived();
        hud->SetGameplayGroup(true);
        hud->HideBossDefeatedPopup();
        hud->SetGlobalFloatingTexts(false);
    }
    StartSequence(RestartCurrentLevelAfterDelay(), "GameplayManager.RestartCurrentLevelAfterDelay");
    if (CameraManager* cameras = m_References.CameraManager.Get())
        cameras->DisableBossCamera();
}

void GameplayManager::ShowGameplayOverCollectAd()
{
    // The advert can end after the scene has been left. The callback therefore holds a Ref instead
    // of a bare this and does nothing once the manager is gone.
    const Eng::Ref<GameplayManager> self(this);
    Metagame::KestrovaAdManager::ShowRewardedVideo(
        [self] {
            if (GameplayManager* manager = self.Get())
                manager->OnGameplayOverCollectAd();
        },
        nullptr);
}

void GameplayManager::OnGameplayOverCollectAd()
{
    if (m_CollectAdPaid) {
        Eng::Log::Warning("The results advert's gold was already paid");
        return;
    }
    // m_AdditionalGold is filled in by ShowGameOverScreen, so the results must come first; before
    // that, this would use up the single payment on 0 gold.
    m_CollectAdPaid = true;
    PersistantData::GetPlayerData().AddGold(static_cast<float>(m_AdditionalGold), Metagame::e_GAItemType::RewardedVideo,
                                            "GameplayCollect");
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->UpdateGameOverScreenAfterAd();
}

void GameplayManager::LoadToMenu(bool /*finished*/)
{
    const float gameplayTime = static_cast<float>(GetEngine().Time()) - m_StartingTime;
    AnalyticsManager::GameOverEvent(RoundToInt(gameplayTime), m_CurrentLevel, m_BossesKilled, RoundedCollectedGold(),
                                    m_SuperSpeedUsed, m_Revived);
    // Leaving a run reports the chapter in progress as failed. Cleared chapters have already been
    // reported as complete by SwitchToNextChapterAfterDelay.
    AnalyticsManager::ChapterOverEvent(PersistantData::GetProgressionSettings().CurrentChapter().LevelID,
                                       e_ProgressionStatus::Fail);
    float duration = 0.0f;
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        duration = hud->AnimateTransition(true, 0.0f);
    // The extra 0.1 seconds lets the transition finish before the scene goes. Without a HUD the
    // duration is 0 and only this margin remains.
    StartSequence(LoadToMenuAfterDelay(duration + 0.1f), "GameplayManager.LoadToMenuAfterDelay");
}

void GameplayManager::SkipGameplayTutorial()
{
    // Phase 0 moves to 1 here just as it does on the tower's first death, so skipping leaves the
    // same progress. A later phase is left alone.
    if (Metagame::GameData* game = Metagame::PlayerCloudData::Game(); game && game->TutorialPhase == 0)
        game->SaveTutorialPhase(1);
    GetEngine().SetTimeScale(1.0f);
    GetEngine().LoadScene(MENU_SCENE);
}

void GameplayManager::CalculateReviveExperience()
{
    const auto& settings = PersistantData::GetGameplaySettings();
    // The settings are used as plain factors, not as values out of 100: 300 exp at 0.2 gives 60.
    // An advert amount that rounds to 0 means no revive is offered.
    m_ReviveAdExperience = RoundToInt(m_CollectedExp * settings.ReviveAdExpPercentage);
    m_ReviveGemExperience = RoundToInt(m_CollectedExp * settings.ReviveGemExpPercentage);
}

Eng::Sequence GameplayManager::StartFirstWaveAfterTime()
{
    // Ending here leaves the run without levels, since nothing else starts the first one.
    if (!m_References.EnemyManager) {
        Eng::Log::Warning("First level aborted, Enemy Manager not found");
        co_return;
    }
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->InitializeLevelProgress(m_DelayStart);
    co_await Eng::Wait(m_DelayStart);
    StartNextLevel();
}

Eng::Sequence GameplayManager::CheckForKilledEnemies()
{
    while (true) {
        const Enemies::EnemyManager* enemies = m_References.EnemyManager.Get();
        // A missing enemy manager counts as an empty field, so the wait cannot go on for ever.
        if (!enemies || enemies->CurrentEnemyCount() <= 0) {
            // If the tower is already dead the sequence simply ends, and the game-over path
            // decides what follows.
            if (TowerAlive())
                m_ChapterSwitch =
                    StartSequence(SwitchToNextChapterAfterDelay(), "GameplayManager.SwitchToNextChapterAfterDelay");
            co_return;
        }
        co_await Eng::Wait(0.1);
    }
}

Eng::Sequence GameplayManager::SwitchToNextChapterAfterDelay()
{
    auto& progression = PersistantData::GetProgressionSettings();

    // 1. Bank the field's coins; the cleared banner.
    if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
        enemies->SendGoldToPlayer();
    Eng::Log::Info(progression.CurrentChapter().LevelName + " finished || Level: " + std::to_string(m_CurrentLevel) +
                   " || Collected EXP: " + PlainDecimal(m_CollectedExp) +
                   " || Collected GOLD: " + PlainDecimal(Stats().CollectedGold.Value));
    float bannerSeconds = 0.0f;
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        bannerSeconds = hud->ShowChapterCleared();
    // The waits in this sequence are in real seconds, so a game speed of 5 does not cut the banner
    // short and the pause factor does not stretch it. Scene objects are fetched again after each
    // wait, as they may have gone meanwhile.
    co_await Eng::WaitReal(bannerSeconds + 0.5);

    // 2. The cloud cover.
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->ShowCloudScreenCover();
    co_await Eng::WaitReal(0.7);

    // 3. Into the next chapter, or the last one again with stronger enemies.
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->HideChapterCleared();
    // Has to come before SwitchToNextChapter, after which CurrentChapter may be a different one.
    AnalyticsManager::ChapterOverEvent(progression.CurrentChapter().LevelID, e_ProgressionStatus::Complete);
    if (progression.SwitchToNextChapter()) {
        if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get()) {
            // Detached before the environment is set up anew, so whatever happens to its old
            // parent there does not affect it.
            enemies->GetTransform().SetParent(nullptr);
            enemies->GetTransform().SetPosition(Eng::Vector3::Zero());
        }
        if (Progression::EnvironmentManager* environments = m_References.EnvironmentManager.Get())
            environments->InitializeEnvironmentManager();
        if (Towers::Tower* tower = m_References.Tower.Get())
            tower->PrepareForNextChapter();
        if (Enemies::EnemyManager* enemies = m_References.EnemyManager.Get())
            enemies->PrepareForNextChapter();
    } else {
        progression.IncreaseEndGameLevelOffset();
    }
    // Uses the chapter that is current after the switch: an end of 30 followed by a chapter of 20
    // levels becomes 50. When the last chapter repeats, its own length is added again. Without
    // this step CurrentLevelFinished would ignore the coming levels, being past the end.
    m_CurrentChapterEndLevel += progression.CurrentChapter().MaxLevel;
    co_await Eng::WaitReal(0.2);

    // 4. The chapter intro.
    if (GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get())
        hud->ShowChapterIntro();
    co_await Eng::WaitReal(2.0);

    // 5.
    StartNextLevel();
}

Eng::Sequence GameplayManager::DetermineGameOverAfterDelay()
{
    co_await Eng::Wait(2.0);
    GUI::GUIGameplayManager* hud = m_References.GUIGameplayManager.Get();
    if (hud)
        hud->SetGameplayGroup(false);
    // Must run before the check below, which reads the advert amount it computes.
    CalculateReviveExperience();
    if (PersistantData::GetGameplaySettings().CanShowRevive() && !m_Revived && m_ReviveAdExperience > 0) {
        if (hud)
            hud->InitializeRevivePopup(m_ReviveAdExperience, m_ReviveGemExperience);
        // With the popup offered, this sequence no longer leads to the results; Revive or
        // ShowGameOverScreen has to be called from outside.
        co_return;
    }
    ShowGameOverScreen();
}

Eng::Sequence GameplayManager::RestartCurrentLevelAfterDelay()
{
    co_await Eng::Wait(4.0);
    // StartNextLevel adds the one back: a fall on level 12 gives 11, then 12 again. For a
    // chapter's last level, the step back also puts the counter below the end, so the level is
    // replayed instead of the field being checked.
    m_CurrentLevel -= 1;
    // Replays the level the tower fell on, with its per-level gold and exp.
    CurrentLevelFinished();
    LoadCurrentTimeSettings();
}

Eng::Sequence GameplayManager::LoadToMenuAfterDelay(float delay)
{
    co_await Eng::Wait(delay);
    // The time scale is set on the engine, not on the scene, so it is put back to 1 and the run's
    // speed is not left behind for the menu.
    GetEngine().SetTimeScale(1.0f);
    GetEngine().LoadScene(MENU_SCENE);
}

} // namespace Kav::Gameplay
