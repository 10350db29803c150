#pragma once
// One icon of the run's level strip: a level number, or a boss mark on a level where the waves
// bring a boss. The strip (GUIChapterProgressBar) owns its icons and writes them from any phase.

#include "engine/Behaviour.h"
#include "engine/Object.h"

#include <cstdint>
#include <string>

namespace Eng {
class Image;
class Text;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUILevelProgressIcon : public Eng::Behaviour {
public:
    GUILevelProgressIcon(Eng::Text* levelText, Eng::Image* image, Eng::Image* bossIcon);

    // Writes the number; on a boss level of the current chapter the boss mark replaces it.
    void SetLevelText(int32_t level);
    void SetStringText(const std::string& text);
    void SetSprite(const std::string& sprite);

    // The level last written by SetLevelText (0 before).
    int32_t Level() const { return m_Level; }
    bool ShowsBoss() const;
    const std::string& Sprite() const;
    const std::string& LevelText() const;

private:
    Eng::Ref<Eng::Text> m_LevelText;
    Eng::Ref<Eng::Image> m_Image;
    Eng::Ref<Eng::Image> m_BossIcon;
    int32_t m_Level = 0;
};

} // namespace Kav::Gameplay::GUI
