#pragma once
// One chapter card: the label strip in the chapter's colour with its name, its number ("Chapter
// 2") and, when the card has one, its length or its cleared mark. Used by the play tab's progress
// info and by the book screen's ring; they set it up whenever the chapter it shows may change.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <string>

namespace Eng {
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Progression {
class ChapterSettings;
}

namespace Kav::Metagame::GUI {

class GUIChapterBasicInfo : public Eng::Behaviour {
public:
    static constexpr const char* CHAPTER_PREFIX = "Chapter ";
    static constexpr const char* CLEARED_TEXT = "<color=yellow>Chapter Cleared";
    static constexpr const char* LENGTH_PREFIX = "Chapter Length: ";

    // Any may be missing; Length is optional on a card.
    struct Widgets {
        Eng::Ref<Eng::Image> Label;
        Eng::Ref<Eng::Text> Name;
        Eng::Ref<Eng::Text> Index;
        Eng::Ref<Eng::Text> Length;
    };

    GUIChapterBasicInfo() = default;
    explicit GUIChapterBasicInfo(Widgets widgets) : m_Widgets(std::move(widgets)) {}

    // Nothing when it already shows that chapter. The chapter must outlive the card (the
    // registry's chapters do).
    void InitializeChapterBasicInfo(const Progression::ChapterSettings& chapter);
    // nullptr before the first set-up.
    const Progression::ChapterSettings* Chapter() const { return m_Chapter; }

    // The card's texts as a player reads them: "Chapter N" and the length or cleared text.
    static std::string ChapterNumberText(const Progression::ChapterSettings& chapter);
    static std::string LengthText(const Progression::ChapterSettings& chapter);

private:
    Widgets m_Widgets;
    const Progression::ChapterSettings* m_Chapter = nullptr;
};

} // namespace Kav::Metagame::GUI
