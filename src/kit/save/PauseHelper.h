#pragma once
// Tells the kit when the application pauses, resumes or quits. One persistent game object
// "PauseHelper" carries it; it is made by the first Activate and survives scene loads. The
// engine's pause and quit notices (raised by the host through Engine::NotifyApplicationPause and
// NotifyApplicationQuit) become OnPause(paused), raised only when the state changes; a quit that
// was not preceded by a pause counts as one. SaveGameHelper and the offline clock listen.
// OnFrameEnd is raised in the late update of every frame, after the game's own updates, so that
// the kit's store can write the frame's changes at once (all of them in one write).

#include "engine/Behaviour.h"
#include "engine/Delegate.h"

#include <string_view>

namespace KestrovaHelper {

class PauseHelper final : public Eng::Behaviour {
public:
    static constexpr std::string_view OBJECT_NAME = "PauseHelper";

    // Raised on the main thread with the new pause state. Listeners stay across engines until
    // removed or ResetForTests.
    static Eng::Event<bool> OnPause;
    // Raised once per frame, in the late update phase. Same lifetime rules as OnPause.
    static Eng::Event<> OnFrameEnd;

    // Makes the object in the current engine if it does not exist yet. Throws
    // Kestrova::InvalidOperationError when no engine is running.
    static void Activate();
    static bool Exists();
    // Clears the listeners and forgets the object (which dies with its engine).
    static void ResetForTests();

    bool PreviousPauseState() const { return m_PreviousPauseState; }

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void LateUpdate() override;

private:
    void Report(bool paused);

    bool m_PreviousPauseState = false;
};

} // namespace KestrovaHelper
