#include "metagame/progression/ProgressionSettings.h"

#include "engine/ContentReader.h"
#include "engine/Log.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"

#include <cassert>
#include <set>
#include <string>

namespace Kav::Metagame::Progression {

const ChapterSettings& ProgressionSettings::CurrentChapter() const
{
    assert(!AllChapters.empty() && "the chapter list is validated non-empty at load");
    return AllChapters[static_cast<std::size_t>(m_CurrentChapter)];
}

void ProgressionSettings::InitializeProgressionSettings()
{
    m_EndGameLevelOffset = 0;
    if (PersistantData::GameState() == e_GameState::Menu) {
        const GameData* game = PlayerCloudData::Game();
        const int32_t maxLevelReached = game ? game->MaxLevelReached : 0;
        m_CurrentChapter = 0;
        int32_t sum = 0;
        for (std::size_t i = 0; i < AllChapters.size(); ++i) {
            ChapterSettings& chapter = AllChapters[i];
            chapter.InitializeChapterSettings(static_cast<int32_t>(i));
            if (sum + chapter.MaxLevel < maxLevelReached)
                m_CurrentChapter = static_cast<int32_t>(i + 1 < AllChapters.size() ? i + 1 : i);
            sum += chapter.MaxLevel;
        }
        SuperSpeedSettings.InitializeSuperSpeedSettings(*this);
        return;
    }
    if (SuperSpeedSettings.UseSuperSpeed()) {
        OverrideCurrentChapter(SuperSpeedSettings.StartingChapter());
        m_StartingLevel = SuperSpeedSettings.StartingLevel();
    } else {
        m_CurrentChapter = 0;
        m_StartingLevel = 0;
    }
}

bool ProgressionSettings::SwitchToNextChapter()
{
    if (m_CurrentChapter + 1 >= static_cast<int32_t>(AllChapters.size()))
        return false;
    ++m_CurrentChapter;
    return true;
}

void ProgressionSettings::IncreaseEndGameLevelOffset() { m_EndGameLevelOffset += m_EndGameLevelOffsetAdd; }

void ProgressionSettings::NewMaxLevelReached(int32_t level)
{
    if (GameData* game = PlayerCloudData::Game())
        game->SaveMaxLevelReachedNew(level);
    else
        Eng::Log::Error("Best level " + std::to_string(level) + " reached before the save was loaded; not saved");
}

void ProgressionSettings::OverrideCurrentChapter(int32_t chapterIndex)
{
    if (chapterIndex < 0 || chapterIndex >= static_cast<int32_t>(AllChapters.size())) {
        Eng::Log::Warning("No chapter at index " + std::to_string(chapterIndex) + "; the current chapter is kept");
        return;
    }
    m_CurrentChapter = chapterIndex;
}

int32_t ProgressionSettings::LevelsBefore(int32_t chapterIndex) const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < chapterIndex && i < static_cast<int32_t>(AllChapters.size()); ++i)
        sum += AllChapters[static_cast<std::size_t>(i)].MaxLevel;
    return sum;
}

void Read(Eng::ContentReader& reader, ChapterSettings& chapter)
{
    reader.Required("LevelID", chapter.LevelID);
    if (chapter.LevelID.empty())
        reader.Field("LevelID").Fail("a non-empty string");
    reader.Required("LevelName", chapter.LevelName);
    reader.Required("StartingEnemyLevel", chapter.StartingEnemyLevel, Eng::AtLeast(0));
    reader.Required("MaxLevel", chapter.MaxLevel, Eng::AtLeast(1));
    reader.Optional("BossEveryWave", chapter.BossEveryWave, Eng::AtLeast(-1));
}

void Read(Eng::ContentReader& reader, ProgressionSettings& progression)
{
    reader.Required("EndGameLevelOffsetAdd", progression.m_EndGameLevelOffsetAdd, Eng::AtLeast(0));
    reader.Required("Chapters", progression.AllChapters);
    if (progression.AllChapters.empty())
        reader.Field("Chapters").Fail("an array of at least one chapter");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < progression.AllChapters.size(); ++i) {
        if (!ids.insert(progression.AllChapters[i].LevelID).second)
            reader.Field("Chapters").Element(i).Field("LevelID").Fail("a LevelID used by no other chapter");
        progression.AllChapters[i].InitializeChapterSettings(static_cast<int32_t>(i));
    }
}

} // namespace Kav::Metagame::Progression
