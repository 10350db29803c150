/*
 * Runs the enemy waves of a run. SpawnNextWave banks leftover coin gold, plans the wave and hands
 * it to the SpawnWave sequence, which brings enemies in through SpawnEnemy. Deaths come back
 * through EnemyDead and BossKilled; the latter starts BossDefeatedSequence. Those two sequences
 * meet in m_BossLevel and m_BossDead, and a boss level is reported finished once both are false.
 * Coin gold gathers in m_AccumulatedGold, with its coins in m_SpawnedGoldCoins, until tapped or
 * banked. InitializeEnemyManager has to run first, as it creates the gold curves and the coin
 * pool.
 */
#include "gameplay/enemies/EnemyManager.h"

#include "core/systems/ObjectPool.h"
#include "core/systems/Rounding.h"
#include "core/systems/Saturating.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/effects/ParticleEffect.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/cameras/CameraManager.h"
#include "gameplay/drops/DroppedItem.h"
#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyBuilder.h"
#include "gameplay/enemies/EnemyContent.h"
#include "gameplay/enemies/EnemySettings.h"
#include "gameplay/environment/ChapterEnvironment.h"
#include "gameplay/environment/EnvironmentManager.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/run/GameplaySettings.h"
#include "gameplay/towers/Tower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/progression/ProgressionSettings.h"
#include "metagame/quests/QuestSettings.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"

#include <algorithm>
#include <string>

namespace Kav::Gameplay::Enemies {

using Metagame::PersistantData;
using Metagame::Enemies::e_EnemyType;
using Metagame::Enemies::e_MovementType;
using Metagame::Enemies::EnemySettings;
using Metagame::Quests::e_QuestTrigger;

namespace {

float RoundToHundredths(double value) { return static_cast<float>(Core::Systems::RoundHalfEvenTwoDecimals(value)); }

constexpr float EXP_BURST_HEIGHT_F = 0.6f;
constexpr float EXPLOSION_SCALE_OFFSET_F = 0.3f;

Metagame::Towers::TowerStats& Stats() { return PersistantData::GetTowerStats(); }

// Without a tower the world origin takes its place, so spawning and coin directions still have a
// centre.
Eng::Vector3 TowerPosition()
{
    const Towers::Tower* tower = Towers::Tower::Instance;
    return tower ? tower->GetTransform().Position() : Eng::Vector3::Zero();
}

GUI::GUIGameplayManager* Hud() { return GUI::GUIGameplayManager::Instance; }

bool TowerAlive()
{
    const Towers::Tower* tower = Towers::Tower::Instance;
    return tower && tower->IsAlive();
}

// Boss leaves the switch and shares the final return, which also catches a value outside the enum.
e_QuestTrigger KindTrigger(e_EnemyType type)
{
    switch (type) {
    case e_EnemyType::Skeleton:
        return e_QuestTrigger::KillSkeletons;
    case e_EnemyType::HellDog:
        return e_QuestTrigger::KillHellDogs;
    case e_EnemyType::Spider:
        return e_QuestTrigger::KillSpiders;
    case e_EnemyType::Boss:
        break;
    }
    return e_QuestTrigger::KillBosses;
}

} // namespace

EnemyManager::EnemyManager() = default;

EnemyManager::EnemyManager(SceneReferences references) : m_References(references) {}

EnemyManager::~EnemyManager() = default;

const GeneralEnemySettings& EnemyManager::Curves() const
{
    // A spawner built without enemy content levels empty curves: enemies of 0 health die at once.
    static const GeneralEnemySettings NO_CURVES;
    return m_References.Content ? m_References.Content->General : NO_CURVES;
}

void EnemyManager::InitializeEnemyManager()
{
    Instance = this;
    // Copies of the shared curves: levelling them for each wave leaves the content itself
    // unchanged.
    m_GoldPerWave = Core::Stats::AdvancedStat::CopyFromStat(Curves().GoldPerWave, 1.0f, 1.0f);
    m_GoldPerBoss = Core::Stats::AdvancedStat::CopyFromStat(Curves().GoldPerBoss, 1.0f, 1.0f);
    // Without a template the pool stays null; AddAccumulatedGold then still counts gold but
    // scatters no coins.
    if (m_References.CoinTemplate)
        m_GoldCoinPool = std::make_unique<Core::Systems::ObjectPool<Drops::DroppedItem>>(
            m_References.CoinTemplate, COIN_POOL_SIZE, m_References.GoldCoinParent);
    m_SpawnedGoldCoins.reserve(SPAWNED_COINS_CAPACITY);
    PrepareForNextChapter();
}

void EnemyManager::PrepareForNextChapter()
{
    Metagame::Progression::ChapterSettings& chapter = PersistantData::GetProgressionSettings().CurrentChapter();
    m_CurrentLevel = &chapter;
    const Progression::EnvironmentManager* environments = Progression::EnvironmentManager::Instance;
    Progression::ChapterEnvironment* environment = environments ? environments->CurrentChapterEnvironment() : nullptr;
    m_CurrentEnvironment = environment;
    // A standing chapter after a moving one must not keep the moving run speed.
    m_EnemySpeedMultiplier = 1.0f;
    // A moving chapter with no live environment keeps the factor 1 and the spawner's present
    // parent.
    if (chapter.IsMoving() && environment) {
        m_EnemySpeedMultiplier = environment->EnemySpeedMultiplier();
        // Enemies are made under the spawner: they travel with the world that slides past the
        // tower. The run controller unparents the spawner at every chapter switch.
        GetTransform().SetParent(&environment->GetTransform());
    }
    ++m_ChaptersPrepared;
}

bool EnemyManager::IsBossOnLevel(int32_t level) const
{
    // 0 has to be ruled out before the modulo below, which would divide by it. With 5, levels 5,
    // 10 and 15 have a boss; no chapter counts as 0.
    const int32_t every = m_CurrentLevel ? m_CurrentLevel->BossEveryWave : 0;
    if (every == 0)
        return false;
    return every == -1 || level % every == 0;
}

EnemyManager::WaveStrength EnemyManager::StrengthOf(const EnemySettings& kind) const
{
    // Copies of the shared curves with the kind's multipliers, as the enemy itself will level them.
    using Core::Stats::AdvancedStat;
    AdvancedStat damage = AdvancedStat::CopyFromStat(Curves().Damage, 1.0f, kind.DamageMultiplier);
    AdvancedStat health = AdvancedStat::CopyFromStat(Curves().Health, 1.0f, kind.HealthMultiplier);
    // Both curves are levelled at m_EnemyLevel, so SpawnNextWave has to set it before it asks for
    // a strength.
    damage.CalculateLeveledValue(m_EnemyLevel);
    health.CalculateLeveledValue(m_EnemyLevel);
    return {damage.Value(), health.Value()};
}

// Rolls with the game level, not the enemy level, and needs m_CurrentLevel to be set. The result
// is null when the roll yields nothing and also when it yields something other than an enemy kind;
// callers must check.
const EnemySettings* EnemyManager::RollKind(bool boss)
{
    Core::RollTables::RollTable& table = boss ? m_CurrentLevel->BossRollTable() : m_CurrentLevel->EnemyRollTable();
    // The roll table logs a roll that yields nothing; that place stays empty.
    return dynamic_cast<const EnemySettings*>(table.Roll(m_GameLevel, nullptr));
}

// Plans the whole wave before the first enemy enters: ordinary kinds, waits, average strength,
// gold and boss place are fixed here, so the HUD can be told at once. Only the spawn positions and
// the boss's kind are rolled later, during SpawnWave.
bool EnemyManager::SpawnNextWave(int32_t level, int32_t levelOffset)
{
    if (!m_CurrentLevel)
        PrepareForNextChapter();
    Metagame::Progression::ChapterSettings& chapter = *m_CurrentLevel;
    Platform::IRandom& random = Eng::Services::Random();

    // 1.
    SendAccumulatedGoldToPlayer();

    // 2.
    const int32_t previous = m_GameLevel;
    // The old level was saved first because step 3 needs it. The game level drives rolls, gold and
    // boss levels, the enemy level only strength: level 12 with offset 20 and no end-game offset
    // gives game level 12 and enemies of level 32.
    m_GameLevel = level;
    m_EnemyLevel = level + levelOffset + PersistantData::GetProgressionSettings().EndGameLevelOffset();

    // 3. The previous level's position inside the chapter; levels below 1 count as 1.
    const GameplayManager* run = GameplayManager::Instance;
    const int32_t chapterEnd = run ? run->CurrentChapterEndLevel() : chapter.MaxLevel;
    // With MaxLevel 50, a chapter ending at level 150 and previous level 120, this gives 50 - 150
    // + 120 = 20. Without a run controller the end equals MaxLevel and the previous level is used
    // as it is; before the first wave that is 0, raised to 1.
    const int32_t delayLevel = std::max(1, chapter.MaxLevel - chapterEnd + previous);
    chapter.SpawnDelayMin.CalculateLeveledValue(delayLevel);
    chapter.SpawnDelayMax.CalculateLeveledValue(delayLevel);

    // 4.
    const Metagame::Progression::IntPair perWave = chapter.EnemiesPerWave;
    // Equal bounds give a fixed count without using up a random draw.
    const int32_t count = perWave.x == perWave.y ? perWave.x : random.Range(perWave.x, perWave.y);

    // 5.
    std::vector<const EnemySettings*> kinds;
    std::vector<float> waits;
    kinds.reserve(static_cast<std::size_t>(count));
    waits.reserve(static_cast<std::size_t>(count));
    // The two delays follow separate curves that may cross at some level, so they are put in order
    // before serving as the bounds of a random range.
    const float delayLow = std::min(chapter.SpawnDelayMin.Value(), chapter.SpawnDelayMax.Value());
    const float delayHigh = std::max(chapter.SpawnDelayMin.Value(), chapter.SpawnDelayMax.Value());
    double damageSum = 0.0;
    double healthSum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const EnemySettings* kind = RollKind(false);
        // Drawn before the null check, so an empty place uses up a wait as well, and that wait is
        // dropped with it. The two lists thus stay the same length, and waits[i] belongs to
        // kinds[i].
        const float wait = random.Range(delayLow, delayHigh);
        if (!kind)
            continue;
        const WaveStrength strength = StrengthOf(*kind);
        damageSum += strength.Damage;
        healthSum += strength.Health;
        kinds.push_back(kind);
        waits.push_back(wait);
    }

    // 6. Over the kinds that came: a place whose roll yielded nothing spawns nobody.
    if (!kinds.empty()) {
        // Two kinds with damage 10 and 15 average 12.5. Sums are kept in double and rounded once
        // at the end, so rounding errors don't add up over the wave.
        const double rolled = static_cast<double>(kinds.size());
        m_WaveStrength = {RoundToHundredths(damageSum / rolled), RoundToHundredths(healthSum / rolled)};
    } else {
        m_WaveStrength = {};
    }
    if (GUI::GUIGameplayManager* hud = Hud())
        hud->UpdateEnemyStatusBar(m_GameLevel, m_WaveStrength.Damage, m_WaveStrength.Health);

    // 7.
    m_GoldPerWave.CalculateLeveledValue(m_GameLevel);
    // Shared over the planned count, not over the kinds that came: 100 gold for 20 places pays 5
    // each, and if two places stay empty the other 18 still pay 5. The boss is paid from its own
    // curve.
    m_GoldPerEnemy = count > 0 ? m_GoldPerWave.Value() / static_cast<float>(count) : 0.0f;

    // 8.
    m_BossLevel = IsBossOnLevel(m_GameLevel);
    // Integer division puts the boss about a tenth into the wave: 25 places give index 2, so it
    // follows the third enemy; fewer than 10 give index 0, right after the first.
    m_SpawnBossAt = m_BossLevel ? count / 10 : 0;
    const GameplaySettings& settings = PersistantData::GetGameplaySettings();
    m_TimeToNextLevel = settings.DelayBeforeWave() + settings.DelayAfterWave();
    for (const float wait : waits)
        m_TimeToNextLevel += wait;
    // A boss level lasts until the boss is dealt with, so the HUD gets the countdown only on
    // ordinary levels.
    if (m_BossLevel) {
        Audio::AudioManager::PlaySound(Audio::AudioClips::BossAppear);
        if (GUI::GUIGameplayManager* hud = Hud())
            hud->BossLevelReached();
    } else if (GUI::GUIGameplayManager* hud = Hud()) {
        hud->LevelReached(m_GameLevel, m_TimeToNextLevel);
    }

    // 9.
    m_WaveKinds = kinds;
    // Kept for the accessors. Both copies have to be made before the next line moves the local
    // lists into the sequence.
    m_WaveWaits = waits;
    StartSequence(SpawnWave(std::move(kinds), std::move(waits)), "EnemyManager.SpawnWave");
    return m_BossLevel;
}

// Takes its lists by value because it runs on across many frames, long after SpawnNextWave's
// locals are gone.
Eng::Sequence EnemyManager::SpawnWave(std::vector<const EnemySettings*> kinds, std::vector<float> waits)
{
    // 1.
    co_await Eng::Wait(PersistantData::GetGameplaySettings().DelayBeforeWave());

    // 2.
    bool bossSpawned = false;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Once the boss is dead the rest of its wave stays out; BossDefeatedSequence removes those
        // already on the field.
        if (m_BossLevel && m_BossDead)
            break;
        SpawnEnemy(*kinds[i], 1.0f, false);
        // The boss comes on top of the ordinary enemy at this place. The index counts the kinds
        // that came, so if empty rolls leave the list too short, or the boss roll yields nothing,
        // bossSpawned stays false and step 4 ends the level.
        if (m_BossLevel && static_cast<int32_t>(i) == m_SpawnBossAt)
            if (const EnemySettings* boss = RollKind(true))
                bossSpawned = SpawnEnemy(*boss, BOSS_DISTANCE_FACTOR_F, true) != nullptr;
        co_await Eng::Wait(waits[i]);
    }

    // 3.
    co_await Eng::Wait(PersistantData::GetGameplaySettings().DelayAfterWave());

    // 4. A boss level whose boss never came would hold the run for ever.
    if (m_BossLevel && !bossSpawned && !m_BossDead) {
        Eng::Log::Warning("Level " + std::to_string(m_GameLevel) + " had no boss to fight; the level ends");
        m_BossLevel = false;
        if (GUI::GUIGameplayManager* hud = Hud())
            hud->StopBossLevelAnimation();
    }
    if (m_BossLevel) {
        co_await Eng::NextFrame();
        // m_BossLevel holds the wave here while the boss lives. BossDefeatedSequence clears both
        // flags as its last step, so the run controller hears of the finished level after the
        // popup, the gold and the closing delay.
        co_await Eng::WaitWhile([this] { return m_BossLevel || m_BossDead; });
    }

    // 5.
    if (GameplayManager* run = GameplayManager::Instance)
        run->CurrentLevelFinished();
}

// Builds the object, places it, initialises it with its levels and pay, and then lists it in
// m_CurrentEnemies, where stopping, reviving and the boss sequence look for enemies. The list
// holds references, not ownership.
Enemy* EnemyManager::SpawnEnemy(const EnemySettings& kind, float distanceFactor, bool isBoss)
{
    // 1.
    Eng::Transform* parent = m_References.EnemiesParent ? m_References.EnemiesParent : &GetTransform();
    Enemy* enemy = BuildEnemyObject(GetEngine(), kind, parent);
    Eng::Transform& transform = enemy->GetTransform();
    Platform::IRandom& random = Eng::Services::Random();

    // 2.
    const float range = Stats().Range.Value();

    // 3.
    Eng::Vector3 position;
    const Progression::ChapterEnvironment* environment = m_CurrentEnvironment.Get();
    if (environment && environment->HasSpawnPoints()) {
        position = (environment->GetRandomSpawnPoint() - TowerPosition()) * (distanceFactor * range);
    } else {
        const float a = random.Range(-1.0f, 1.0f);
        const float b = random.Range(-1.0f, 1.0f);
        Eng::Vector3 direction = Eng::Vector3(a, 0.0f, b).Normalized();
        // Two draws of 0 have no direction to normalise; forward takes over, since a zero
        // direction would put the enemy on the tower.
        if (direction == Eng::Vector3::Zero())
            direction = Eng::Vector3::Forward();
        // The distance is measured from beyond the tower's range: with range 8 and radius 5 an
        // ordinary enemy starts 13 away, and the boss at factor 1.6 starts 20.8 away.
        const float radius = environment ? environment->EnemySpawnRadius() : DEFAULT_SPAWN_RADIUS_F;
        // Around the tower: under a moving world the new object starts wherever the world has
        // travelled to, not where the fight is.
        position = TowerPosition() + direction * (distanceFactor * (range + radius));
    }

    // 4.
    position.y = kind.MovementType == e_MovementType::Ground ? 0.0f : AIR_HEIGHT_F;
    // y was overwritten after both branches, so the height of a spawn point or of the tower has no
    // effect.
    transform.SetPosition(position);

    // 5.
    float gold = m_GoldPerEnemy;
    // The boss's pay is levelled by the game level at the moment it enters and replaces the
    // per-enemy share.
    if (isBoss) {
        m_GoldPerBoss.CalculateLeveledValue(m_GameLevel);
        gold = m_GoldPerBoss.Value();
    }

    // 6.
    enemy->InitializeEnemy(this, Towers::Tower::Instance, m_EnemyLevel, m_GameLevel, Curves(), kind, isBoss,
                           m_EnemySpeedMultiplier, gold);

    // 7.
    Eng::GameObject& object = enemy->GetGameObject();
    // m_CurrentEnemyCount only ever grows and serves as a serial number for object names. The
    // number of living enemies is the size of m_CurrentEnemies, which CurrentEnemyCount() returns.
    object.SetName(object.Name() + "__" + std::to_string(m_CurrentEnemyCount));
    m_CurrentEnemies.emplace_back(enemy);
    ++m_CurrentEnemyCount;
    return enemy;
}

// Removes the enemy from the living and counts the death whoever caused it; an enemy that isn't
// listed is still counted. The tower and the quests hear of it only when the player made the kill.
void EnemyManager::EnemyDead(Enemy* enemy, bool killedByPlayer)
{
    const auto found = std::find(m_CurrentEnemies.begin(), m_CurrentEnemies.end(), enemy);
    if (found != m_CurrentEnemies.end())
        m_CurrentEnemies.erase(found);
    ++m_KilledEnemies;
    if (!killedByPlayer)
        return;
    if (Towers::Tower* tower = Towers::Tower::Instance)
        tower->OnEnemyDeath();
    auto& quests = PersistantData::GetQuestSettings();
    quests.QuestTrigger(e_QuestTrigger::KillEnemies, 1);
    // A second trigger beside KillEnemies: a killed boss advances both the general quest and the
    // boss quest.
    quests.QuestTrigger(KindTrigger(enemy->EnemyType()), 1);
}

void EnemyManager::BossKilled(Eng::Transform* bossTransform)
{
    if (!TowerAlive())
        return;
    // The position is copied now because the sequence uses it after several waits, when the boss
    // may have destroyed its object. The transform goes along as a Ref for the camera, which is
    // looked up again at that time.
    const Eng::Vector3 position = bossTransform ? bossTransform->Position() : GetTransform().Position();
    StartSequence(BossDefeatedSequence(position, Eng::Ref<Eng::Transform>(bossTransform)),
                  "EnemyManager.BossDefeatedSequence");
    if (GameplayManager* run = GameplayManager::Instance)
        run->BossKilled();
}

// Sets m_BossDead before its first wait, so that SpawnWave brings in nobody else while the field
// is cleared and the celebration runs. m_BossLevel stays set until the end to keep the level open.
Eng::Sequence EnemyManager::BossDefeatedSequence(Eng::Vector3 bossPosition, Eng::Ref<Eng::Transform> boss)
{
    const GameplaySettings& settings = PersistantData::GetGameplaySettings();

    // 1.
    m_BossDead = true;
    if (GUI::GUIGameplayManager* hud = Hud())
        hud->StopBossLevelAnimation();
    co_await Eng::Wait(0.4);

    // 2.
    const std::vector<Eng::Ref<Enemy>> remaining = m_CurrentEnemies;
    // Walks a copy of the list, because a killed enemy reports to EnemyDead, which erases it from
    // m_CurrentEnemies and would upset a loop over the original.
    for (const Eng::Ref<Enemy>& reference : remaining)
        if (Enemy* enemy = reference.Get())
            enemy->KillEnemy();
    if (CameraManager* cameras = CameraManager::Instance)
        cameras->EnableBossCamera(boss.Get());
    if (GUI::GUIGameplayManager* hud = Hud())
        hud->SetGameplayGroup(false);
    co_await Eng::Wait(0.3);

    // 3.
    co_await Eng::Wait(settings.BossDespawnDelay());

    // 4.
    if (Eng::ParticleEffect* burst = m_References.ExpVFX) {
        // Uses the boss's place on the ground but a fixed height, whatever height the boss itself
        // had.
        burst->GetTransform().SetPosition({bossPosition.x, EXP_BURST_HEIGHT_F, bossPosition.z});
        burst->Play();
    }
    // The tower can fall during the waits above. Clearing both flags releases a SpawnWave that is
    // waiting on them, and popup, sound and gold are skipped.
    if (!TowerAlive()) {
        m_BossLevel = false;
        m_BossDead = false;
        co_return;
    }
    if (GUI::GUIGameplayManager* hud = Hud())
        hud->ShowBossDefeatedPopup();
    Audio::AudioManager::PlaySound(Audio::AudioClips::BossDefeat);
    co_await Eng::Wait(2.0);

    // 5.
    SendAccumulatedGoldToPlayer();
    if (CameraManager* cameras = CameraManager::Instance)
        cameras->DisableBossCamera();
    // Instance is read afresh at each check, so a HUD that goes away during the wait ends it
    // instead of blocking the sequence.
    co_await Eng::WaitUntil([] {
        const GUI::GUIGameplayManager* hud = GUI::GUIGameplayManager::Instance;
        return !hud || hud->BossDefeatedSequenceDone();
    });

    // 6.
    if (GUI::GUIGameplayManager* hud = Hud()) {
        hud->HideBossDefeatedPopup();
        hud->SetGameplayGroup(true);
        hud->LevelReached(m_GameLevel, settings.DelayAfterBoss());
    }
    co_await Eng::Wait(settings.DelayAfterBoss());

    // 7.
    m_BossLevel = false;
    m_BossDead = false;
}

// The order matters: StopAllSequences would also end the delayed stop if that were started first.
// Ending SpawnWave here also means the interrupted wave never reports its level as finished.
void EnemyManager::StopAllEnemies()
{
    StopAllSequences();
    StartSequence(StopEnemiesAfterDelay(), "EnemyManager.StopEnemiesAfterDelay");
}

Eng::Sequence EnemyManager::StopEnemiesAfterDelay()
{
    co_await Eng::Wait(0.3);
    for (const Eng::Ref<Enemy>& reference : m_CurrentEnemies)
        if (Enemy* enemy = reference.Get())
            enemy->StopEnemy(true);
}

// Works on a copy for the same reason as the boss sequence: removals may change the living list.
// m_BossDead is reset because StopAllEnemies may have cut BossDefeatedSequence off before it could
// do so, and a set flag would stop the spawning of a later boss wave.
void EnemyManager::KillAllStoppedEnemies()
{
    const std::vector<Eng::Ref<Enemy>> snapshot = m_CurrentEnemies;
    for (const Eng::Ref<Enemy>& reference : snapshot)
        if (Enemy* enemy = reference.Get())
            enemy->KillStoppedEnemy();
    m_BossDead = false;
}

int32_t EnemyManager::AddAccumulatedGold(int32_t amount, Eng::Vector3 position)
{
    const int32_t gold = Stats().GetRealGold(amount);
    // Saturating, so a very large total stays at the int32 limit instead of wrapping to a negative
    // one.
    m_AccumulatedGold = Core::Systems::SaturatingAdd(m_AccumulatedGold, gold);
    const Eng::Vector3 direction = (position - TowerPosition()).Normalized();
    // Coins show the gold but have no value of their own: 3 gold drops 3 coins, 250 gold drops 10,
    // and 0 drops none.
    const int32_t coins = std::clamp(gold, 0, MAX_COINS_PER_DROP);
    if (coins > 0 && m_GoldCoinPool)
        StartSequence(DropCoins(coins, position, direction), "EnemyManager.DropCoins");
    return gold;
}

Eng::Sequence EnemyManager::DropCoins(int32_t count, Eng::Vector3 position, Eng::Vector3 direction)
{
    for (int32_t i = 0; i < count; ++i) {
        // A pool with no coin to give skips that coin only; its gold is already in
        // m_AccumulatedGold and is spread over the coins on the ground.
        if (Drops::DroppedItem* coin = m_GoldCoinPool->GetAvailableObject()) {
            coin->DropItem(position, direction);
            m_SpawnedGoldCoins.push_back(coin);
        }
        co_await Eng::Wait(0.01);
    }
}

// Pays the tapped coins' part of the pending gold and leaves the rest on the remaining coins. The
// early return also keeps the division below from meeting an empty coin list.
void EnemyManager::CollectDroppedGoldManually(const std::vector<Drops::DroppedItem*>& goldCoins)
{
    if (m_AccumulatedGold <= 0 || m_SpawnedGoldCoins.empty())
        return;
    // Only coins still on the ground carry a share; a coin tapped twice counts once.
    std::vector<Drops::DroppedItem*> tapped;
    for (Drops::DroppedItem* coin : goldCoins)
        if (std::find(m_SpawnedGoldCoins.begin(), m_SpawnedGoldCoins.end(), coin) != m_SpawnedGoldCoins.end() &&
            std::find(tapped.begin(), tapped.end(), coin) == tapped.end())
            tapped.push_back(coin);
    if (tapped.empty())
        return;
    // Each coin on the ground stands for an equal part: 4 tapped out of 10 with 200 gold pay 80,
    // leaving 120 on 6 coins, still 20 each. Tapping all of them gives a share of 1 and pays
    // everything.
    const double share = static_cast<double>(tapped.size()) / static_cast<double>(m_SpawnedGoldCoins.size());
    const auto amount = Core::Systems::RoundToInt32(share * m_AccumulatedGold);
    Stats().AddCollectedGold(amount, false);
    m_AccumulatedGold -= amount;
    for (Drops::DroppedItem* coin : tapped) {
        m_SpawnedGoldCoins.erase(std::find(m_SpawnedGoldCoins.begin(), m_SpawnedGoldCoins.end(), coin));
        coin->SendToPlayer();
    }
}

// Runs at the start of each wave, after a boss and at chapter end. Clearing the coin list together
// with the total means a later tap on one of these coins finds no share and pays nothing twice.
void EnemyManager::SendAccumulatedGoldToPlayer()
{
    if (m_AccumulatedGold <= 0)
        return;
    Stats().AddCollectedGold(m_AccumulatedGold, false);
    m_AccumulatedGold = 0;
    for (Drops::DroppedItem* coin : m_SpawnedGoldCoins)
        coin->SendToPlayer();
    m_SpawnedGoldCoins.clear();
}

void EnemyManager::PlayExplosionVFX(Eng::Vector3 position)
{
    Eng::ParticleEffect* explosion = m_References.ExplosionVFX;
    if (!explosion)
        return;
    Eng::Transform& transform = explosion->GetTransform();
    transform.SetPosition(position);
    // Scales all three axes alike: a crit range of 2 gives 1.7. The single effect object is moved
    // and replayed for each explosion.
    const float size = Stats().CritExplosionRange - EXPLOSION_SCALE_OFFSET_F;
    transform.SetLocalScale({size, size, size});
    explosion->Play();
}

void EnemyManager::OnDestroy()
{
    // Only the published spawner withdraws itself, so destroying an old one after a new one took
    // over leaves the new Instance in place.
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Kav::Gameplay::Enemies
