/*
 * Keeps the chapter list and what is derived from it: the current chapter, the starting level, the
 * unlocked and cleared marks and the next reward to claim. Loading fills and checks the list and
 * numbers the chapters. A menu start then rebuilds marks, neighbour links and the current reward
 * from the best level in the save, while a run start only sets where the run begins. Chapters
 * point at each other, and super speed at its owner, by address, so every copy or move has to end
 * with Relink; the current chapter and reward are indices and need no such repair.
 */
#include "metagame/progression/ProgressionSettings.h"

#include "core/stats/AdvancedStatContent.h"
#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/menu/MenuSceneManager.h"
#include "metagame/state/MetagameManager.h"
#include "metagame/state/PersistantData.h"
#include "ui/layout/WidgetLayout.h"
#include "ui/menu/GUIMenuManager.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace Kav::Metagame::Progression {

// The index is not range-checked here, so every writer has to keep it inside the list: the menu
// start stops at the last chapter, SwitchToNextChapter does too, and OverrideCurrentChapter
// refuses an index outside it.
const ChapterSettings& ProgressionSettings::CurrentChapter() const
{
    assert(!AllChapters.empty() && "the chapter list is validated non-empty at load");
    return AllChapters[static_cast<std::size_t>(m_CurrentChapter)];
}

ChapterSettings& ProgressionSettings::CurrentChapter()
{
    assert(!AllChapters.empty() && "the chapter list is validated non-empty at load");
    return AllChapters[static_cast<std::size_t>(m_CurrentChapter)];
}

// The copied chapters still hold neighbour links into the other object's list until Relink in the
// body redirects them.
ProgressionSettings::ProgressionSettings(const ProgressionSettings& other)
    : AllChapters(other.AllChapters),
      SuperSpeedSettings(other.SuperSpeedSettings),
      m_EndGameLevelOffsetAdd(other.m_EndGameLevelOffsetAdd),
      SharedCurves(other.SharedCurves),
      m_CurrentChapter(other.m_CurrentChapter),
      m_StartingLevel(other.m_StartingLevel),
      m_EndGameLevelOffset(other.m_EndGameLevelOffset),
      m_CurrentRewardChapter(other.m_CurrentRewardChapter),
      m_CurrentRewardIndex(other.m_CurrentRewardIndex)
{
    Relink();
}

ProgressionSettings& ProgressionSettings::operator=(const ProgressionSettings& other)
{
    if (this != &other) {
        // Copies first and moves afterwards, so a copy that throws leaves this object as it was.
        ProgressionSettings copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Moving the vector keeps the chapters' addresses, but super speed still has to learn its new
// owner, hence Relink. The source keeps its indices over a list that is now empty, so
// CurrentChapter must not be called on it.
ProgressionSettings::ProgressionSettings(ProgressionSettings&& other) noexcept
    : AllChapters(std::move(other.AllChapters)),
      SuperSpeedSettings(other.SuperSpeedSettings),
      m_EndGameLevelOffsetAdd(other.m_EndGameLevelOffsetAdd),
      SharedCurves(std::move(other.SharedCurves)),
      m_CurrentChapter(other.m_CurrentChapter),
      m_StartingLevel(other.m_StartingLevel),
      m_EndGameLevelOffset(other.m_EndGameLevelOffset),
      m_CurrentRewardChapter(other.m_CurrentRewardChapter),
      m_CurrentRewardIndex(other.m_CurrentRewardIndex)
{
    Relink();
}

ProgressionSettings& ProgressionSettings::operator=(ProgressionSettings&& other) noexcept
{
    // Moving a vector onto itself may leave it empty, so self-assignment ends before any member is
    // touched.
    if (this == &other)
        return *this;
    AllChapters = std::move(other.AllChapters);
    SuperSpeedSettings = other.SuperSpeedSettings;
    m_EndGameLevelOffsetAdd = other.m_EndGameLevelOffsetAdd;
    SharedCurves = std::move(other.SharedCurves);
    m_CurrentChapter = other.m_CurrentChapter;
    m_StartingLevel = other.m_StartingLevel;
    m_EndGameLevelOffset = other.m_EndGameLevelOffset;
    m_CurrentRewardChapter = other.m_CurrentRewardChapter;
    m_CurrentRewardIndex = other.m_CurrentRewardIndex;
    Relink();
    return *this;
}

// Rewrites only links that were already set, so a list that has had no menu start keeps its null
// neighbours. With three linked chapters, the middle one ends up pointing at the first and last of
// this list.
void ProgressionSettings::Relink()
{
    const std::size_t count = AllChapters.size();
    for (std::size_t i = 0; i < count; ++i) {
        ChapterSettings& chapter = AllChapters[i];
        // The old pointer is only tested for null and not followed, because it may lead into
        // another object's list.
        if (chapter.NextChapter())
            chapter.SetNextChapter(i + 1 < count ? &AllChapters[i + 1] : nullptr);
        if (chapter.PreviousChapter())
            chapter.SetPreviousChapter(i > 0 ? &AllChapters[i - 1] : nullptr);
    }
    SuperSpeedSettings.SetOwner(this);
}

void ProgressionSettings::SetSharedCurves(const Core::Stats::AdvancedStat& goldPerWave,
                                          const Core::Stats::AdvancedStat& goldPerBoss,
                                          const Core::Stats::AdvancedStat& expPerKill)
{
    using Core::Stats::AdvancedStat;
    SharedCurves.GoldPerWave = AdvancedStat::CopyFromStat(goldPerWave, 1.0f, 1.0f);
    SharedCurves.GoldPerBoss = AdvancedStat::CopyFromStat(goldPerBoss, 1.0f, 1.0f);
    SharedCurves.ExpPerKill = AdvancedStat::CopyFromStat(expPerKill, 1.0f, 1.0f);
}

void ProgressionSettings::InitializeProgressionSettings()
{
    // Cleared in every game state, so what one run added does not carry over into the next.
    m_EndGameLevelOffset = 0;
    if (PersistantData::GameState() == e_GameState::Menu) {
        InitializeInMenu();
        return;
    }
    // In a run the chapters keep the marks and links of the last menu start.
    if (SuperSpeedSettings.UseSuperSpeed()) {
        OverrideCurrentChapter(SuperSpeedSettings.StartingChapter());
        m_StartingLevel = SuperSpeedSettings.StartingLevel();
    } else {
        // A run without super speed begins at the very first chapter, whatever chapter the menu
        // had picked.
        m_CurrentChapter = 0;
        m_StartingLevel = 0;
    }
}

void ProgressionSettings::InitializeInMenu()
{
    // 1.
    const GameData* game = PlayerCloudData::Game();
    // Without a loaded save the best level counts as 0, which clears no chapter and leaves the
    // first one current.
    const int32_t maxLevelReached = game ? game->MaxLevelReached : 0;
    m_CurrentChapter = 0;
    m_StartingLevel = 0;
    int32_t sum = 0;

    // 2.
    const std::size_t count = AllChapters.size();
    for (std::size_t i = 0; i < count; ++i) {
        ChapterSettings& chapter = AllChapters[i];
        // Resets the marks before they are set again below, so a repeated menu start keeps nothing
        // stale. It also refreshes the reward states that FindCurrentRewardData reads in the last
        // step.
        chapter.InitializeChapterSettings(static_cast<int32_t>(i));
        chapter.SetPreviousChapter(i > 0 ? &AllChapters[i - 1] : nullptr);
        chapter.SetNextChapter(i + 1 < count ? &AllChapters[i + 1] : nullptr);
        // Here sum holds the levels of the chapters before this one. With chapters of 10, 20 and
        // 30 levels and a best level of 25, the first is cleared (10 < 25) and the second is not
        // (30 < 25 fails), so the second becomes current. A best level of exactly 10 does not
        // clear the first.
        if (sum + chapter.MaxLevel < maxLevelReached) {
            chapter.SetChapterAsCleared();
            chapter.SetChapterAsUnlocked();
            // Clearing the last chapter keeps it current, as no chapter follows it.
            m_CurrentChapter = static_cast<int32_t>(i + 1 < count ? i + 1 : i);
        }
        sum += chapter.MaxLevel;
    }

    // 3.
    if (AllChapters.empty())
        return;
    // The loop unlocks cleared chapters only; the one now being played is not among them unless it
    // is the last, so it is unlocked here.
    CurrentChapter().SetChapterAsUnlocked();
    // Comes after the marks and links are complete, so the book receives a finished chapter.
    if (MenuSceneManager* book = MetagameManager::MenuSceneManager.Get())
        book->ShowBookContent(CurrentChapter());

    // 4.
    SuperSpeedSettings.InitializeSuperSpeedSettings(*this);

    // 5.
    FindCurrentRewardData(false);
}

// Shares the range checks of the other overload. That one modifies no member, so casting const
// away changes nothing in this object.
const ChapterRewardData* ProgressionSettings::CurrentRewardData() const
{
    return const_cast<ProgressionSettings*>(this)->CurrentRewardData();
}

ChapterRewardData* ProgressionSettings::CurrentRewardData()
{
    // An index of -1 means that no reward is left to claim, and the caller gets null. Any other
    // result points into the chapter list and must not be kept once that list is replaced.
    if (m_CurrentRewardChapter < 0 || m_CurrentRewardChapter >= static_cast<int32_t>(AllChapters.size()))
        return nullptr;
    auto& rewards = AllChapters[static_cast<std::size_t>(m_CurrentRewardChapter)].ChapterRewards;
    if (m_CurrentRewardIndex < 0 || m_CurrentRewardIndex >= static_cast<int32_t>(rewards.size()))
        return nullptr;
    return &rewards[static_cast<std::size_t>(m_CurrentRewardIndex)];
}

// Finds the first reward that is not Claimed, in chapter order. A Locked one ends the search too:
// if chapter 0 still has its third reward locked, that one is chosen even when chapter 1 holds a
// claimable reward.
void ProgressionSettings::FindCurrentRewardData(bool updateGui)
{
    m_CurrentRewardChapter = -1;
    m_CurrentRewardIndex = -1;
    // The break below leaves only the inner loop; the test on m_CurrentRewardChapter is what ends
    // the outer one.
    for (std::size_t c = 0; c < AllChapters.size() && m_CurrentRewardChapter < 0; ++c) {
        const auto& rewards = AllChapters[c].ChapterRewards;
        for (std::size_t r = 0; r < rewards.size(); ++r)
            if (rewards[r].State() != e_ChapterRewardState::Claimed) {
                m_CurrentRewardChapter = static_cast<int32_t>(c);
                m_CurrentRewardIndex = static_cast<int32_t>(r);
                break;
            }
    }
    if (updateGui && m_CurrentRewardChapter >= 0)
        if (GUI::GUIMenuManager* menu = GUI::GUIMenuManager::Instance)
            menu->UpdateCurrentChapterReward();
}

// Changes nothing on the last chapter: with three chapters, index 1 moves to 2 and returns true,
// while index 2 stays and returns false.
bool ProgressionSettings::SwitchToNextChapter()
{
    if (m_CurrentChapter + 1 >= static_cast<int32_t>(AllChapters.size()))
        return false;
    ++m_CurrentChapter;
    return true;
}

// Adds up over repeated calls until InitializeProgressionSettings sets the offset back to 0. With
// a step of 5, three calls give 15.
void ProgressionSettings::IncreaseEndGameLevelOffset() { m_EndGameLevelOffset += m_EndGameLevelOffsetAdd; }

// Hands the level to the save without comparing it here. The chapters' marks do not change now;
// they follow at the next menu start.
void ProgressionSettings::NewMaxLevelReached(int32_t level)
{
    if (GameData* game = PlayerCloudData::Game())
        game->SaveMaxLevelReachedNew(level);
    else
        Eng::Log::Error("Best level " + std::to_string(level) + " reached before the save was loaded; not saved");
}

// An index outside the list is logged and dropped, which keeps m_CurrentChapter valid for
// CurrentChapter.
void ProgressionSettings::OverrideCurrentChapter(int32_t chapterIndex)
{
    if (chapterIndex < 0 || chapterIndex >= static_cast<int32_t>(AllChapters.size())) {
        Eng::Log::Warning("No chapter at index " + std::to_string(chapterIndex) + "; the current chapter is kept");
        return;
    }
    m_CurrentChapter = chapterIndex;
}

// With chapters of 10, 20 and 30 levels, index 2 gives 30. Index 0 or a negative one gives 0, and
// an index past the end gives the total, 60.
int32_t ProgressionSettings::LevelsBefore(int32_t chapterIndex) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < chapterIndex && i < static_cast<int32_t>(AllChapters.size()); ++i)
        sum += AllChapters[static_cast<std::size_t>(i)].MaxLevel;
    return sum;
}

namespace {

// A new gameplay type needs a row here before content can name it.
constexpr Eng::ContentEnumName<e_GameplayType> GAMEPLAY_TYPE_NAMES[] = {
    {"Tower", e_GameplayType::Tower},
    {"Cart", e_GameplayType::Cart},
    {"Ship", e_GameplayType::Ship},
};

// Enemies one wave may bring: far more than a field can show, far less than a frame's loop chokes on.
constexpr int32_t MAX_ENEMIES_PER_WAVE = 10000;

constexpr std::string_view ENEMY_ROLL_TABLE_FIELD = "EnemyRollTable";
constexpr std::string_view BOSS_ROLL_TABLE_FIELD = "BossRollTable";

IntPair ReadIntPair(Eng::ContentReader reader)
{
    // The size is checked first because the two numbers are then fetched by position.
    if (reader.ArraySize() != 2)
        reader.Fail("[x, y] (two whole numbers)");
    IntPair pair;
    reader.Element(0).Get(pair.x, Eng::IntRange(0, MAX_ENEMIES_PER_WAVE));
    reader.Element(1).Get(pair.y, Eng::IntRange(0, MAX_ENEMIES_PER_WAVE));
    // Equal numbers pass: [3, 3] and [3, 6] are accepted, [6, 3] is refused.
    if (pair.y < pair.x)
        reader.Fail("[x, y] with x not above y");
    return pair;
}

void ReadChapterReward(Eng::ContentReader& reader, ChapterRewardData& reward)
{
    reader.Required("RequiredLevel", reward.RequiredLevel, Eng::Between(0, Eng::CONTENT_LEVEL_LIMIT));
    // An amount left out stays 0, and ClaimChapterReward skips it.
    reader.Optional("Gold", reward.Gold, Eng::AtLeast(0));
    reader.Optional("Gems", reward.Gems, Eng::AtLeast(0));
    reader.Optional("SmallKeys", reward.SmallKeys, Eng::AtLeast(0));
    reader.Optional("BigKeys", reward.BigKeys, Eng::AtLeast(0));
    reader.Optional("SuperSpeed", reward.SuperSpeed, Eng::AtLeast(0));
}

void ReadChapters(Eng::ContentReader& reader, ProgressionSettings& progression,
                  const Core::RollTables::RollItemResolver& resolveEnemy)
{
    reader.Required("EndGameLevelOffsetAdd", progression.m_EndGameLevelOffsetAdd, Eng::AtLeast(0));
    if (!reader.Optional("SuperSpeed", progression.SuperSpeedSettings))
        // Without rules super speed never unlocks (small test and tool content).
        progression.SuperSpeedSettings.UnlocksWhenReachingLevel = std::numeric_limits<int32_t>::max();
    // The lambda hands the resolver on to each chapter's Read; an empty one makes that Read leave
    // the roll tables out.
    reader.Required("Chapters", progression.AllChapters, [&](Eng::ContentReader& chapterReader, ChapterSettings& chapter) {
        Read(chapterReader, chapter, resolveEnemy);
    });
    if (progression.AllChapters.empty())
        reader.Field("Chapters").Fail("an array of at least one chapter");
    std::set<std::string> ids;
    // Inserting an id already in the set reports false, so the error points at the later of two
    // equal chapters.
    for (std::size_t i = 0; i < progression.AllChapters.size(); ++i) {
        if (!ids.insert(progression.AllChapters[i].LevelID).second)
            reader.Field("Chapters").Element(i).Field("LevelID").Fail("a LevelID used by no other chapter");
        // Gives every chapter its index already at load. The neighbour links stay null until a
        // menu start sets them.
        progression.AllChapters[i].InitializeChapterSettings(static_cast<int32_t>(i));
    }
}

} // namespace

// Leaves the neighbour links alone; InitializeInMenu sets them right after this call.
void ChapterSettings::InitializeChapterSettings(int32_t index)
{
    m_Index = index;
    m_ChapterUnlocked = index == 0;
    m_ChapterCleared = false;
    // Each reward looks up its own claim again, so resetting the chapter does not forget what the
    // save holds.
    for (std::size_t j = 0; j < ChapterRewards.size(); ++j)
        ChapterRewards[j].InitializeChapterReward(index, static_cast<int32_t>(j));
}

void Read(Eng::ContentReader& reader, ChapterEnvironment& environment)
{
    reader.Optional("Name", environment.Name);
}

void Read(Eng::ContentReader& reader, ChapterSettings& chapter, const Core::RollTables::RollItemResolver& resolver)
{
    reader.Required("LevelID", chapter.LevelID);
    if (chapter.LevelID.empty())
        reader.Field("LevelID").Fail("a non-empty string");
    reader.Required("LevelName", chapter.LevelName);
    reader.Optional("Desccription", chapter.Desccription);
    reader.Optional("LevelIcon", chapter.LevelIcon);
    // Colours go through the layout's reader, which is called only when the field is there, so a
    // missing colour stays white.
    if (reader.Has("LabelColor"))
        Gameplay::GUI::ReadColor(reader.Field("LabelColor"), chapter.LabelColor);
    if (reader.Has("LabelTextColor"))
        Gameplay::GUI::ReadColor(reader.Field("LabelTextColor"), chapter.LabelTextColor);
    // Optional for small test content; a chapter that has rewards has exactly three, since the
    // saved claim keys know reward indices 0 to 2 only.
    if (reader.Has("ChapterRewards")) {
        reader.Required("ChapterRewards", chapter.ChapterRewards, ReadChapterReward);
        if (chapter.ChapterRewards.size() != static_cast<std::size_t>(GameData::CHAPTER_REWARD_COUNT))
            reader.Field("ChapterRewards").Fail("an array of exactly 3 rewards");
    }
    reader.Optional("GameplayType", chapter.GameplayType, GAMEPLAY_TYPE_NAMES);
    reader.Required("StartingEnemyLevel", chapter.StartingEnemyLevel, Eng::Between(0, Eng::CONTENT_LEVEL_LIMIT));
    reader.Required("MaxLevel", chapter.MaxLevel, Eng::LevelRange());
    reader.Optional("Environment", chapter.Environment);
    // -1 is let through because it means a boss on every level; a value of 5 puts bosses on global
    // levels 5, 10 and 15.
    reader.Optional("BossEveryWave", chapter.BossEveryWave, Eng::AtLeast(-1));
    // When absent the pair stays (0, 0): the chapter has no enemies, and the table checks at the
    // end do not apply.
    if (reader.Has("EnemiesPerWave"))
        chapter.EnemiesPerWave = ReadIntPair(reader.Field("EnemiesPerWave"));
    reader.Optional("SpawnDelayMin", chapter.SpawnDelayMin);
    reader.Optional("SpawnDelayMax", chapter.SpawnDelayMax);
    // Intervals between spawns: a negative one is no time at all.
    for (const auto& [name, delay] : {std::pair{"SpawnDelayMin", &chapter.SpawnDelayMin},
                                      std::pair{"SpawnDelayMax", &chapter.SpawnDelayMax}}) {
        // A delay that is not in the content keeps its default, and there is no field for an error
        // to point at.
        if (!reader.Has(name))
            continue;
        reader.Field(name).Check(delay->BaseValue >= 0.0f, "BaseValue", "a number of 0 or more (seconds)");
        reader.Field(name).Check(delay->MinValue >= 0.0f, "MinValue", "a number of 0 or more (seconds)");
    }

    // Without a resolver the item names cannot become enemy kinds. The return also skips the
    // checks below, which would refuse a chapter with enemies for its empty table.
    if (!resolver) {
        reader.Ignore(ENEMY_ROLL_TABLE_FIELD);
        reader.Ignore(BOSS_ROLL_TABLE_FIELD);
        return;
    }
    const auto readTable = [&](Eng::ContentReader& tableReader, Core::RollTables::RollTable& table) {
        Core::RollTables::ReadRollTable(tableReader, resolver, table);
    };
    // A missing table is accepted at this point; whether the chapter needs one is decided below,
    // once both have been read.
    reader.Optional(ENEMY_ROLL_TABLE_FIELD, chapter.EnemyRollTable(), readTable);
    reader.Optional(BOSS_ROLL_TABLE_FIELD, chapter.BossRollTable(), readTable);

    // A wave that may have enemies must be able to roll them; a boss comes after a regular spawn.
    const bool hasEnemies = chapter.EnemiesPerWave.y > 0;
    // The upper number decides, so [0, 4] needs a table even though a wave of it may turn out
    // empty.
    if (hasEnemies && chapter.EnemyRollTable().GetItems().empty())
        reader.Field(ENEMY_ROLL_TABLE_FIELD).Fail("a roll table with at least one enemy (EnemiesPerWave is above 0)");
    // Any value but 0 asks for bosses, -1 included. Such a chapter is refused with [0, 4], as a
    // wave could have no regular spawn before its boss, and accepted with [1, 4]. A chapter
    // without enemies skips these boss checks.
    if (hasEnemies && chapter.BossEveryWave != 0) {
        if (chapter.EnemiesPerWave.x < 1)
            reader.Field("EnemiesPerWave").Fail("[x, y] with x of 1 or more (a boss comes after a regular spawn)");
        if (chapter.BossRollTable().GetItems().empty())
            reader.Field(BOSS_ROLL_TABLE_FIELD).Fail("a roll table with at least one boss (BossEveryWave is not 0)");
    }
}

void Read(Eng::ContentReader& reader, ProgressionSettings& progression,
          const Core::RollTables::RollItemResolver& resolveEnemy)
{
    ReadChapters(reader, progression, resolveEnemy);
}

// Loads the chapters without knowing the enemy kinds: the null resolver leaves every roll table
// empty while the other fields are read and checked as usual.
void Read(Eng::ContentReader& reader, ProgressionSettings& progression)
{
    ReadChapters(reader, progression, nullptr);
    // Looks at the raw JSON again, because the loaded chapters no longer show whether their
    // content had roll tables.
    const Eng::ContentReader chapters = reader.Field("Chapters");
    for (std::size_t i = 0; i < chapters.ArraySize(); ++i) {
        const nlohmann::json& chapter = chapters.Element(i).Json();
        if (chapter.contains(ENEMY_ROLL_TABLE_FIELD) || chapter.contains(BOSS_ROLL_TABLE_FIELD)) {
            // One warning covers the whole file, so the search ends at the first chapter that has
            // a table.
            Eng::Log::Warning(std::string(reader.File()) +
                              ": the chapters' roll tables are not read without the enemy kinds; "
                              "their waves have no enemies");
            return;
        }
    }
}

} // namespace Kav::Metagame::Progression
