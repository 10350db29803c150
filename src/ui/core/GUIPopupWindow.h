#pragma once
// The base of every popup: pops its window frame, fades its GUIGroup and keeps the class-wide
// count of open popups that swipe navigation and the rating prompt wait on. Screens call
// ShowPopupWindow and HidePopupWindow from any phase; subclasses fill their content and then call
// the base. The registry resets the count at every scene start (ResetOpenedPopups).
//
// In the menu scene a shown popup is first handed to the menu's popup container through the
// transfer hook, which the menu manager sets while it lives.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <functional>

namespace Eng {
class Transform;
}

namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Metagame::GUI {

class GUIPopupWindow : public Eng::Behaviour {
public:
    using TransferPopupHook = std::function<void(GUIPopupWindow&)>;

    static constexpr float WINDOW_START_SCALE = 0.9f;
    static constexpr float WINDOW_POP_SCALE = 1.2f;
    static constexpr float WINDOW_POP_DURATION = 0.1f;
    static constexpr float WINDOW_SETTLE_DURATION = 0.05f;

    // Popups open now: +1 on every show, -1 one frame after a hide of a visible popup. Never
    // below 0.
    static inline int32_t OpenedPopups = 0;
    static void ResetOpenedPopups() { OpenedPopups = 0; }
    // Called by ShowPopupWindow in the menu scene (scene 0) while set; {} clears it.
    static void SetTransferPopupHook(TransferPopupHook hook) { m_TransferPopup = std::move(hook); }

    virtual void ShowPopupWindow();
    virtual void HidePopupWindow();
    // The group counts as shown (a fading-out popup still does).
    bool PopupVisible() const;

    // Optional: the frame that pops when the popup shows.
    void SetWindowTransform(Eng::Transform* window) { m_WindowTransform = window; }
    // When not set, the GUIGroup on the popup's own object.
    void SetGroup(Core::GUI::GUIGroup* group);
    Core::GUI::GUIGroup* Group() const;

protected:
    // Applies the pending count changes at once: a sequence ends with its object's activity.
    void OnDisable() override;

private:
    Eng::Sequence CountCloseNextFrame();
    void CountPendingCloses();
    static void CountClosed();

    Eng::Ref<Eng::Transform> m_WindowTransform;
    mutable Eng::Ref<Core::GUI::GUIGroup> m_Group;
    int32_t m_PendingCloses = 0;

    static inline TransferPopupHook m_TransferPopup;
};

} // namespace Kav::Metagame::GUI
