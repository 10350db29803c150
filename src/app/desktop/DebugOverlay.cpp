/*
 * Keeps the latest frame times in a fixed ring and prints them with the engine's clocks and the
 * counts it is given. RecordFrame fills the ring whether or not the overlay is shown, so the
 * figures are ready when it opens.
 */
#include "app/desktop/DebugOverlay.h"

#include "engine/Engine.h"

#include <imgui.h>

#include <algorithm>

namespace Kav::App::Desktop {

void DebugOverlay::RecordFrame(double seconds)
{
    // After slot 119 comes slot 0, overwriting the oldest time. The count stops at 120, so the
    // first m_Count slots are the filled ones.
    m_Frames[m_Next] = static_cast<float>(seconds);
    m_Next = (m_Next + 1) % HISTORY_FRAMES;
    m_Count = std::min(m_Count + 1, HISTORY_FRAMES);
}

double DebugOverlay::MeanFrameSeconds() const
{
    if (m_Count == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < m_Count; ++i)
        sum += m_Frames[i];
    return sum / static_cast<double>(m_Count);
}

double DebugOverlay::WorstFrameSeconds() const
{
    // An empty range would make max_element return its end, which must not be read.
    if (m_Count == 0)
        return 0.0;
    return *std::max_element(m_Frames.begin(), m_Frames.begin() + static_cast<std::ptrdiff_t>(m_Count));
}

void DebugOverlay::Draw(const Eng::Engine& engine, const FieldRenderer::Counts& field, std::size_t uiItems,
                        std::size_t voices) const
{
    if (!m_Shown)
        return;
    ImGui::SetNextWindowPos({8.0f, 8.0f}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        const double mean = MeanFrameSeconds();
        ImGui::Text("frame %.2f ms (%.0f fps), worst %.2f ms", mean * 1000.0, mean > 0.0 ? 1.0 / mean : 0.0,
                    WorstFrameSeconds() * 1000.0);
        // Once the ring is full the oldest time sits at m_Next, so the plot starts there; before
        // that it starts at slot 0. The scale is fixed at 0 to 50 ms.
        if (m_Count > 0)
            ImGui::PlotLines("##frames", m_Frames.data(), static_cast<int>(m_Count), m_Count == HISTORY_FRAMES ? static_cast<int>(m_Next) : 0,
                             nullptr, 0.0f, 0.05f, {220.0f, 40.0f});
        ImGui::Text("scene %d, game %.1f s, real %.1f s, speed x%.2f", engine.ActiveScene(), engine.Time(),
                    engine.RealTime(), static_cast<double>(engine.TimeScale()));
        ImGui::Text("objects %zu (%d active)", engine.ObjectCount(), static_cast<int>(field.Objects));
        ImGui::Text("enemies %d, shots %d, coins %d", static_cast<int>(field.Enemies), static_cast<int>(field.Shots),
                    static_cast<int>(field.Coins));
        ImGui::Text("effects %d, trees %d", static_cast<int>(field.Effects), static_cast<int>(field.Trees));
        ImGui::Text("widgets drawn %zu, voices %zu", uiItems, voices);
    }
    // ImGui wants End after each Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

} // namespace Kav::App::Desktop
