#pragma once
// The controller of the menu scene: its creation runs the menu's start-up as a timed sequence
// behind the loading bar: the social SDK (awaited), the registry's first half, the free rewards and
// the menu screen, the cloud services and the platform sign-in (both awaited, whatever their
// outcome), the registry's second half; then the first run on the very first launch, the menu
// tutorial, or the book and the menu view. Also loads the run scene, switches the 3D menu between
// the menu and the chapter selection, and skips the menu tutorial.
//
// One per menu scene, built last by the menu scene's builder so that its Awake finds the scene's
// other objects; published in Instance while it lives. Its sequences run on game time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>

namespace Kav::Metagame::GUI {
class GUIMenuManager;
class GUIRatePopup;
}
namespace Kav::Metagame::Tutorial {
class MetagameTutorial;
}

namespace Kav::Metagame {

class CameraManager;
class MenuSceneManager;
class MonetizationManager;

class MetagameManager : public Eng::Behaviour {
public:
    // The menu scene's objects the start-up drives; any may be absent (a headless menu).
    struct SceneReferences {
        Eng::Ref<GUI::GUIMenuManager> MenuManager;
        Eng::Ref<Metagame::MonetizationManager> Monetization;
        Eng::Ref<Tutorial::MetagameTutorial> MetagameTutorial;
        Eng::Ref<Metagame::CameraManager> CameraManager;
        Eng::Ref<Metagame::MenuSceneManager> Book;
        Eng::Ref<GUI::GUIRatePopup> RatePopup;
    };

    static constexpr int32_t TUTORIAL_PHASE_FIRST_RUN = 0;
    static constexpr int32_t TUTORIAL_PHASE_MENU = 1;
    static constexpr int32_t TUTORIAL_PHASE_FINISHED = 3;

    explicit MetagameManager(SceneReferences references);

    static inline MetagameManager* Instance = nullptr;
    // The book of the menu scene, published by the start-up.
    static inline Eng::Ref<Kav::Metagame::MenuSceneManager> MenuSceneManager;

    // True once the menu start-up has finished.
    bool IsInitialized() const { return m_IsInitialized; }

    // Fades the screen, then loads the run with the device screen kept awake. Once per menu.
    void LoadGameplayScene();
    // true: the open book for choosing a chapter; false: back to the menu view.
    void SwitchMenuToChapterSelection(bool openSelection);
    // Completes the menu tutorial at once and reloads the menu.
    void SkipMetagameTutorial();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Eng::Sequence MenuStartUp();
    Eng::Sequence LoadGameplaySceneAfterDelay(float delay);
    void SetLoadingBar(int32_t percentage);

    SceneReferences m_References;
    bool m_IsInitialized = false;
    bool m_GameplaySceneRequested = false;
};

} // namespace Kav::Metagame
