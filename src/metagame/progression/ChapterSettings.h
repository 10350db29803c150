#pragma once
// Minimal collaborator, completed by the chapters issue: one chapter's content, with the fields the
// run reads. Chapters are held by ProgressionSettings in play order.

#include <cstdint>
#include <string>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Progression {

class ChapterSettings {
public:
    std::string LevelID;   // stable identifier: save keys and analytics
    std::string LevelName; // display name
    int32_t StartingEnemyLevel = 0;
    int32_t MaxLevel = 1; // levels in the chapter
    // Boss on every global level that is a multiple of this; 0 none, -1 every level.
    int32_t BossEveryWave = 0;

    // Position in the chapter list, set by the progression.
    int32_t Index() const { return m_Index; }
    void InitializeChapterSettings(int32_t index) { m_Index = index; }

private:
    int32_t m_Index = 0;
};

void Read(Eng::ContentReader& reader, ChapterSettings& chapter);

} // namespace Kav::Metagame::Progression
