/*
 * Fills a chapter card's label, name, number and length from one chapter's settings, passing over
 * widgets the card does not have.
 */
#include "ui/chapters/GUIChapterBasicInfo.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/progression/ChapterSettings.h"

namespace Kav::Metagame::GUI {

std::string GUIChapterBasicInfo::ChapterNumberText(const Progression::ChapterSettings& chapter)
{
    // Index counts from 0 and the player from 1, so index 1 reads "Chapter 2".
    return CHAPTER_PREFIX + std::to_string(chapter.Index() + 1);
}

std::string GUIChapterBasicInfo::LengthText(const Progression::ChapterSettings& chapter)
{
    // With a MaxLevel of 30 an uncleared chapter reads "Chapter Length: 30".
    return chapter.ChapterCleared() ? std::string(CLEARED_TEXT) : LENGTH_PREFIX + std::to_string(chapter.MaxLevel);
}

void GUIChapterBasicInfo::InitializeChapterBasicInfo(const Progression::ChapterSettings& chapter)
{
    // Chapters are compared by address, not by content.
    if (m_Chapter == &chapter)
        return;
    m_Chapter = &chapter;
    if (Eng::Image* label = m_Widgets.Label.Get())
        label->SetColor(chapter.LabelColor);
    if (Eng::Text* name = m_Widgets.Name.Get()) {
        name->SetText(chapter.LevelName);
        name->SetColor(chapter.LabelTextColor);
    }
    if (Eng::Text* index = m_Widgets.Index.Get()) {
        index->SetText(ChapterNumberText(chapter));
        index->SetColor(chapter.LabelTextColor);
    }
    if (Eng::Text* length = m_Widgets.Length.Get())
        length->SetText(LengthText(chapter));
}

} // namespace Kav::Metagame::GUI
