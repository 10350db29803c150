#pragma once
// Minimal collaborator, completed by the menu-screen issue: the menu's screen controller without
// widgets. It keeps what the screen would show (the loading bar, the status-bar texts, the store
// badge, the super-speed unlock popup) so that tests and the simulator can read it, and its play
// button asks the start-up controller for the run. One per menu scene, published in Instance while
// it lives; the menu's start-up (MetagameManager) drives it, the currency counters' listeners
// refresh its status bar.

#include "engine/Behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kav::Metagame::GUI {

class GUIMenuManager : public Eng::Behaviour {
public:
    static constexpr float TRANSITION_DURATION_SECONDS = 0.3f;

    static inline GUIMenuManager* Instance = nullptr;

    // The start-up's calls, in their order.
    void ShowInitialLoadingBar();
    // 0 to 100.
    void SetLoadingBarPercentage(int32_t loadingProgress);
    void InitializeGUIMenuManager();
    void UpdateSettingsCloudButton() {}
    void ActivatePlayMenu();

    // Status bar and badges, refreshed by the currency listeners.
    void SetStatusGoldText();
    void SetStatusGemText();
    void SetStatusSuperSpeedText();
    // Small plus big keys owned.
    void UpdateStoreNewInfoGroup();
    void ShowSuperSpeedUnlockPopup() { ++m_SuperSpeedUnlockPopupsShown; }

    // Starts the full-screen fade; returns its duration.
    float AnimateTransition(bool end, float delay);
    void OnPlayButton();

    bool LoadingBarShown() const { return m_LoadingBarShown; }
    int32_t LoadingBarPercentage() const { return m_LoadingBarPercentage; }
    const std::vector<int32_t>& LoadingBarHistory() const { return m_LoadingBarHistory; }
    bool Initialized() const { return m_Initialized; }
    bool PlayMenuActive() const { return m_PlayMenuActive; }
    const std::string& StatusGoldText() const { return m_StatusGoldText; }
    const std::string& StatusGemText() const { return m_StatusGemText; }
    const std::string& StatusSuperSpeedText() const { return m_StatusSuperSpeedText; }
    int32_t StoreBadge() const { return m_StoreBadge; }
    int32_t SuperSpeedUnlockPopupsShown() const { return m_SuperSpeedUnlockPopupsShown; }
    bool TransitionStarted() const { return m_TransitionStarted; }

protected:
    void OnDestroy() override;

private:
    bool m_LoadingBarShown = false;
    int32_t m_LoadingBarPercentage = 0;
    std::vector<int32_t> m_LoadingBarHistory;
    bool m_Initialized = false;
    bool m_PlayMenuActive = false;
    std::string m_StatusGoldText;
    std::string m_StatusGemText;
    std::string m_StatusSuperSpeedText;
    int32_t m_StoreBadge = 0;
    int32_t m_SuperSpeedUnlockPopupsShown = 0;
    bool m_TransitionStarted = false;
};

} // namespace Kav::Metagame::GUI
