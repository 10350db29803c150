#pragma once
// The F1 overlay: frame times, the game's clocks and what is on the field, drawn with Dear ImGui
// inside the frame's ImGui pass. The front end records every frame's time and, when the overlay
// is shown, calls Draw between ImGui::NewFrame and ImGui::Render. Main thread only.

#include "app/desktop/FieldRenderer.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Eng {
class Engine;
}

namespace Kav::App::Desktop {

class DebugOverlay {
public:
    static constexpr std::size_t HISTORY_FRAMES = 120;

    void Toggle() { m_Shown = !m_Shown; }
    bool Shown() const { return m_Shown; }

    void RecordFrame(double seconds);
    // Mean and worst of the recorded frames, in seconds.
    double MeanFrameSeconds() const;
    double WorstFrameSeconds() const;

    void Draw(const Eng::Engine& engine, const FieldRenderer::Counts& field, std::size_t uiItems,
              std::size_t voices) const;

private:
    std::array<float, HISTORY_FRAMES> m_Frames{};
    std::size_t m_Next = 0;
    std::size_t m_Count = 0;
    bool m_Shown = false;
};

} // namespace Kav::App::Desktop
