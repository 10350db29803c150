#pragma once
// The UI model's engine module: it owns the list of canvases and the state of the finger over
// them. In the input phase of every frame it reads the frame's touch from the engine's input,
// hit-tests the widgets and sends pointer down, up, click and drag events to the handlers
// (PointerEvents.h). It also answers the front end: the screen, the safe area and the draw list.
// Made on first use (engine.GetModule<Eng::UiSystem>(); every Canvas does so when created) and
// destroyed with the engine, after every game object.
//
// Hit testing: the top-most graphic under the finger that is a raycast target, active and enabled,
// under a shown canvas, with an alpha above 0, inside every clipping mask above it and under no
// group that lets raycasts through. Canvases are taken by sort order, then each tree in hierarchy
// order (later siblings and children on top). That graphic takes the whole touch; when a group
// above it is not interactable, nothing fires for the touch.

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "platform/Ui.h"

#include <functional>
#include <optional>
#include <vector>

namespace Eng {

class Canvas;
class Graphic;

class UiSystem final : public IEngineModule, public Platform::IUserInterface {
public:
    // Pixels the finger must move from where it went down before a drag begins.
    static constexpr float DEFAULT_DRAG_THRESHOLD_PIXELS = 10.0f;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Step(e_FramePhase phase) override;

    // Platform::IUserInterface
    float ScreenWidth() const override;
    float ScreenHeight() const override;
    // The full screen until a safe area is set.
    Platform::Rect SafeArea() const override;
    std::vector<Platform::UiDrawItem> DrawList() const override;

    void SetSafeArea(const Platform::Rect& area) { m_SafeArea = area; }
    void ResetSafeArea() { m_SafeArea.reset(); }
    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float pixels) { m_DragThreshold = pixels; }

    // The graphic that would take a touch at this screen point, or nullptr.
    Graphic* Raycast(Vector2 screenPoint) const;
    // Whether this frame's touch went down on a widget (game code leaves such touches alone); stays
    // true in the frame the finger is lifted.
    bool PointerOverUi() const { return m_OverUi; }

    // Called by Canvas when it is created; the list keeps creation order for canvases of equal order.
    void RegisterCanvas(Canvas& canvas);
    // Root canvases in drawing order (bottom first), shown or not.
    std::vector<Canvas*> RootCanvases() const;

    // A drawn graphic as the walk meets it (defined with the walk).
    struct Visit;

private:
    struct Hit {
        Graphic* Target;
        bool Interactable;
    };
    struct TouchState {
        bool Active = false;
        bool Swallowed = false; // the hit graphic is under a group that is not interactable
        bool Dragging = false;
        Vector2 PressPosition;
        Vector2 LastPosition;
        Ref<GameObject> Pressed;     // the hit graphic's object
        Ref<GameObject> PressTarget; // hears down and up: the down handler, else the click handler
        Ref<GameObject> ClickTarget;
        Ref<GameObject> DragTarget;
    };

    std::optional<Hit> HitTest(Vector2 screenPoint) const;

    // Calls visit for every drawn graphic in drawing order; the tree must not change meanwhile.
    void Walk(const std::function<void(const Visit&)>& visit) const;

    void OnTouchBegan(Vector2 position);
    void OnTouchMoved(Vector2 position);
    void OnTouchEnded(Vector2 position, bool canceled);

    Engine& m_Engine;
    std::vector<Ref<Canvas>> m_Canvases;
    std::optional<Platform::Rect> m_SafeArea;
    float m_DragThreshold = DEFAULT_DRAG_THRESHOLD_PIXELS;
    TouchState m_Touch;
    bool m_OverUi = false;
};

} // namespace Eng
