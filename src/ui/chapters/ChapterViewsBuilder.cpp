#include "ui/chapters/ChapterViewsBuilder.h"

#include "ui/chapters/GUIChapterProgressInfo.h"
#include "ui/chapters/GUIChapterSelectionView.h"
#include "ui/chapters/GUILevelUnlockedPopup.h"
#include "ui/superspeed/GUISuperSpeedPopup.h"
#include "ui/superspeed/GUISuperSpeedUnlockedPopup.h"

namespace Kav::Metagame::GUI {

void Read(Eng::ContentReader& /*reader*/, ChapterViewsLayout& /*layout*/) {}

std::string LoadChapterViewsLayout(const std::filesystem::path& /*contentDir*/, ChapterViewsLayout& /*layout*/)
{
    return {};
}

ChapterViews BuildChapterViews(Eng::Engine& /*engine*/, Eng::GameObject& /*playView*/,
                               Eng::GameObject& /*chapterSelection*/, Eng::GameObject& /*popups*/,
                               const ChapterViewsLayout& /*layout*/)
{
    return {};
}

} // namespace Kav::Metagame::GUI
