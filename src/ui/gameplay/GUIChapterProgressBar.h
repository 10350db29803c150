#pragma once
// The run's level strip along the top of the HUD: a row of level icons (GUILevelProgressIcon) that
// moves one icon to the left per level, the current icon enlarged, a slider filled at the first
// level and an info panel behind a button. From the third level on the icons are reused: the row
// replays its last step and the icons are renumbered (the previous, the current and the next two).
// The HUD owns it; the run controller starts it and the waves advance it, from any phase. Its moves
// run on game time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class Button;
class RectTransform;
class Slider;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUILevelProgressIcon;

class GUIChapterProgressBar : public Eng::Behaviour {
public:
    static constexpr float DEFAULT_CURRENT_ICON_SCALE = 1.5f;
    static constexpr float INFO_SHOWN_SECONDS = 4.0f;
    static constexpr float INFO_OPEN_SECONDS = 0.2f;

    struct References {
        Eng::Slider* Slider = nullptr;
        // The moving row; its icons stand left to right, IconWidth + Spacing apart.
        Eng::RectTransform* Progress = nullptr;
        std::vector<GUILevelProgressIcon*> LevelIcons;
        float IconWidth = 0.0f;
        float Spacing = 0.0f;
        Eng::Button* InfoButton = nullptr;
        Eng::RectTransform* Info = nullptr;
        std::string ReachedLevel;
        std::string Default;
        // The row's start x and the x the current icon's centre settles at.
        float StartPosition = 0.0f;
        float MiddlePosition = 0.0f;
        float CurrentIconScale = DEFAULT_CURRENT_ICON_SCALE;
    };

    explicit GUIChapterProgressBar(References references);

    // The row moves in from the start over timeToFirstLevel; then the progression's starting level
    // is shown at once.
    void InitializeLevelProgress(float timeToFirstLevel);
    // A new level: the row steps left over timeToNextLevel (0: at once). A level at or below the
    // one already shown changes nothing.
    void LevelReached(int32_t level, float timeToNextLevel);
    // The next icon pulses without end until StopBossLevelAnimation.
    void BossLevelReached();
    void StopBossLevelAnimation();
    void ShowInfo();

    int32_t CurrentIcon() const { return m_CurrentIcon; }
    int32_t ShownLevel() const { return m_ShownLevel; }
    bool BossAnimationRunning() const { return m_BossPulse.IsActive(); }
    bool InfoShown() const { return m_InfoShown; }
    const std::vector<Eng::Ref<GUILevelProgressIcon>>& LevelIcons() const { return m_LevelIcons; }
    GUILevelProgressIcon* Icon(int32_t index) const;

private:
    void ScaleIcon(int32_t index, float from, float to, float duration, float delay);
    void MoveRow(float from, float to, float duration);
    float RowX() const;
    void SetRowX(float x);
    // Icons fade out as they pass the strip's ends (each needs a canvas group to fade).
    void FadeIconsAtTheEnds();
    Eng::Sequence CloseInfoAfterDelay();

    Eng::Ref<Eng::Slider> m_Slider;
    Eng::Ref<Eng::RectTransform> m_Progress;
    Eng::Ref<Eng::Button> m_InfoButton;
    Eng::Ref<Eng::RectTransform> m_Info;
    std::vector<Eng::Ref<GUILevelProgressIcon>> m_LevelIcons;
    std::string m_ReachedLevel;
    std::string m_Default;
    float m_StartPosition = 0.0f;
    float m_MiddlePosition = 0.0f;
    float m_IconWidth = 0.0f;
    int32_t m_CurrentIcon = 0;
    int32_t m_ShownLevel = 0;
    float m_MoveOffset = 0.0f;
    float m_CurrentIconScale = DEFAULT_CURRENT_ICON_SCALE;
    bool m_InfoShown = false;
    float m_MovePositions[2] = {0.0f, 0.0f};
    Eng::Tween m_RowMove;
    Eng::Tween m_SliderFill;
    Eng::Tween m_BossPulse;
    int32_t m_BossIcon = -1;
};

} // namespace Kav::Gameplay::GUI
