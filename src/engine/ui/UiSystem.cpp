/*
 * Turns the widget tree into a draw list and the first touch into pointer events. Drawing and
 * hit-testing share one recursive walk over the shown root canvases, which hands frame, opacity,
 * interactability and clipping down from parent to child, so they agree on the order: what is
 * visited later lies on top. In the input phase Step feeds the touch to the began, moved and ended
 * methods, which share m_Touch; the targets found at the press serve the rest of the gesture.
 * Handlers may change the tree, so targets are held as Refs and resolved again before each call.
 */
#include "engine/ui/UiSystem.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace Eng {

// What the walk reports about one graphic. Frame refers to a local of the walk, so a visitor must
// copy whatever it wants to keep.
struct UiSystem::Visit {
    Graphic& Target;
    const UiFrame& Frame;
    float GroupAlpha;
    bool Interactable;
    bool BlocksRaycasts;
    bool Clipped;
    Platform::Rect Clip;
};

namespace {

// What a subtree inherits. Each object changes its own copy, so a group or mask reaches its
// descendants but not its siblings.
struct WalkState {
    UiFrame Frame;
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool Clipped = false;
    Platform::Rect Clip;
};

// Tests the behaviour alone; the walk checks the active flag of each object it visits itself.
bool Alive(const Behaviour& behaviour) { return behaviour.Enabled() && !behaviour.IsDestroying(); }

std::array<Vector2, 4> Corners(const UiFrame& frame)
{
    const Platform::Rect& r = frame.Local;
    return {frame.ToScreen.Apply({r.X, r.Y}), frame.ToScreen.Apply({r.X, r.YMax()}),
            frame.ToScreen.Apply({r.XMax(), r.YMax()}), frame.ToScreen.Apply({r.XMax(), r.Y})};
}

// The box around a rotated widget is larger than the widget: a square of side 100 turned by 45
// degrees gets about 141 x 141.
Platform::Rect Bounds(const UiFrame& frame)
{
    const auto corners = Corners(frame);
    Vector2 low = corners[0];
    Vector2 high = corners[0];
    for (const Vector2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Platform::Rect Intersect(const Platform::Rect& a, const Platform::Rect& b)
{
    const float x = std::max(a.X, b.X);
    const float y = std::max(a.Y, b.Y);
    const float xMax = std::min(a.XMax(), b.XMax());
    const float yMax = std::min(a.YMax(), b.YMax());
    // Rectangles that do not meet get size 0 instead of a negative one: spans 0 to 10 and 20 to 30
    // give x = 20 and width 0.
    return {x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
}

void WalkObject(GameObject& object, const WalkState& parent, float screenWidth, float screenHeight,
                const std::function<void(const UiSystem::Visit&)>& visit);

// Every behaviour of `object` that implements I and is running.
template <class I>
bool HasHandler(const GameObject& object)
{
    for (const auto& behaviour : object.Behaviours())
        if (behaviour->IsActiveAndEnabled() && !behaviour->IsDestroying() && dynamic_cast<I*>(behaviour.get()))
            return true;
    return false;
}

// The object itself or its nearest ancestor with a handler of I.
template <class I>
GameObject* FindHandler(GameObject& start)
{
    // This is how a press on a label inside a button reaches the button. An object being destroyed
    // is passed over, but its ancestors are still tried.
    for (Transform* at = &start.GetTransform(); at; at = at->Parent()) {
        GameObject& object = at->GetGameObject();
        if (!object.IsDestroying() && HasHandler<I>(object))
            return &object;
    }
    return nullptr;
}

// Calls every running handler of I on the target; handlers may change the tree meanwhile.
template <class I, class Call>
void Execute(const Ref<GameObject>& target, Call call)
{
    GameObject* object = target.Get();
    if (!object || object->IsDestroying())
        return;
    // The list is copied first because a handler may add or remove behaviours, which would upset
    // an iteration over the live one. Each entry is checked again just before its call, so one
    // that an earlier handler disabled or destroyed is skipped.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& behaviour : object->Behaviours())
        behaviours.emplace_back(behaviour.get());
    for (const auto& ref : behaviours) {
        Behaviour* behaviour = ref.Get();
        if (!behaviour || !behaviour->IsActiveAndEnabled() || behaviour->IsDestroying())
            continue;
        if (auto* handler = dynamic_cast<I*>(behaviour))
            call(*handler);
    }
}

} // namespace

UiSystem::UiSystem(Engine& engine) : m_Engine(engine) { m_Engine.AddFrameSystem(e_FramePhase::Input, this); }

// Undoes the registration made in the constructor; otherwise the engine would go on holding a
// pointer to a destroyed system.
UiSystem::~UiSystem() { m_Engine.RemoveFrameSystem(this); }

float UiSystem::ScreenWidth() const { return m_Engine.Input().ScreenWidth(); }

float UiSystem::ScreenHeight() const { return m_Engine.Input().ScreenHeight(); }

Platform::Rect UiSystem::SafeArea() const
{
    // The whole screen counts as safe until an area has been set.
    return m_SafeArea.value_or(Platform::Rect{0.0f, 0.0f, ScreenWidth(), ScreenHeight()});
}

void UiSystem::RegisterCanvas(Canvas& canvas)
{
    // A canvas listed twice would be walked twice, and its graphics drawn twice.
    if (std::find(m_Canvases.begin(), m_Canvases.end(), &canvas) == m_Canvases.end())
        m_Canvases.emplace_back(&canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const
{
    std::vector<Canvas*> roots;
    for (const auto& ref : m_Canvases)
        if (Canvas* canvas = ref.Get(); canvas && !canvas->IsDestroying() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    // Lower orders are visited first and so lie underneath; the stable sort keeps canvases of
    // equal order in the order of their registration.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return roots;
}

namespace {

void WalkObject(GameObject& object, const WalkState& parent, float screenWidth, float screenHeight,
                const std::function<void(const UiSystem::Visit&)>& visit)
{
    if (!object.ActiveSelf() || object.IsDestroying())
        return;
    WalkState state = parent;
    bool masks = false;
    for (const auto& behaviour : object.Behaviours()) {
        // A canvas that is switched off hides its own object and everything below it.
        if (const auto* canvas = dynamic_cast<const Canvas*>(behaviour.get()); canvas && !Alive(*canvas))
            return;
        if (const auto* group = dynamic_cast<const CanvasGroup*>(behaviour.get()); group && Alive(*group)) {
            // Opacity multiplies along the path: 0.5 inside 0.5 leaves 0.25. The two flags can
            // only be turned off on the way down, so an inner group cannot undo an outer one.
            state.Alpha *= group->Alpha();
            state.Interactable = state.Interactable && group->Interactable();
            state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts();
        }
        if (const auto* mask = dynamic_cast<const RectMask*>(behaviour.get()); mask && Alive(*mask))
            masks = true;
    }
    // An invisible subtree is dropped as a whole: it neither draws nor catches touches.
    if (!(state.Alpha > 0.0f))
        return;
    state.Frame = ChildFrame(parent.Frame, object, screenWidth, screenHeight);
    if (masks) {
        // The clip is an axis-aligned screen rectangle, so a rotated mask clips to its bounding
        // box. Nested masks can only narrow it.
        const Platform::Rect bounds = Bounds(state.Frame);
        state.Clip = state.Clipped ? Intersect(state.Clip, bounds) : bounds;
        state.Clipped = true;
    }
    // A second pass, so that a group or mask also applies to graphics on its own object, whatever
    // the order of the components.
    for (const auto& behaviour : object.Behaviours())
        if (auto* graphic = dynamic_cast<Graphic*>(behaviour.get()); graphic && Alive(*graphic))
            visit({*graphic, state.Frame, state.Alpha, state.Interactable, state.BlocksRaycasts, state.Clipped,
                   state.Clip});
    // Children come after their parent's graphics and later siblings after earlier ones, which
    // puts them on top.
    for (const Transform* child : object.GetTransform().Children())
        WalkObject(child->GetGameObject(), state, screenWidth, screenHeight, visit);
}

} // namespace

void UiSystem::Walk(const std::function<void(const Visit&)>& visit) const
{
    const float width = ScreenWidth();
    const float height = ScreenHeight();
    for (Canvas* canvas : RootCanvases()) {
        if (!canvas->IsShown())
            continue;
        WalkState root;
        root.Frame = ScreenFrame(width, height);
        WalkObject(canvas->GetGameObject(), root, width, height, visit);
    }
}

std::vector<Platform::UiDrawItem> UiSystem::DrawList() const
{
    std::vector<Platform::UiDrawItem> items;
    Walk([&](const Visit& at) {
        if (!at.Target.Draws())
            return;
        Color color = at.Target.GetColor();
        // The tint reaches only graphics on the button's own object; those on its children keep
        // their colour.
        if (const Button* button = at.Target.GetGameObject().GetComponent<Button>(); button && Alive(*button)) {
            const Color tint = button->CurrentTint();
            color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
        }
        color.a *= at.GroupAlpha;
        if (!(color.a > 0.0f))
            return;
        Platform::UiDrawItem item;
        item.Kind = at.Target.Kind();
        const auto corners = Corners(at.Frame);
        for (std::size_t i = 0; i < corners.size(); ++i)
            item.Corners[i] = {corners[i].x, corners[i].y};
        item.Clipped = at.Clipped;
        item.Clip = at.Clip;
        item.Color = {color.r, color.g, color.b, color.a};
        // The length on screen of one local unit along y. Unlike D alone it does not change with
        // rotation: at scale 2 turned by 90 degrees, C is -2 and D is about 0, which still gives
        // 2.
        const float pixelsPerUnit = std::sqrt(at.Frame.ToScreen.C * at.Frame.ToScreen.C +
                                              at.Frame.ToScreen.D * at.Frame.ToScreen.D);
        at.Target.DescribeTo(item, pixelsPerUnit);
        items.push_back(std::move(item));
    });
    return items;
}

std::optional<UiSystem::Hit> UiSystem::HitTest(Vector2 screenPoint) const
{
    std::optional<Hit> top;
    Walk([&](const Visit& at) {
        // Opacity here is the graphic's own times its groups'; a button's tint does not count.
        if (!at.Target.RaycastTarget() || !at.BlocksRaycasts || !(at.Target.GetColor().a * at.GroupAlpha > 0.0f))
            return;
        if (at.Clipped && !at.Clip.Contains(screenPoint.x, screenPoint.y))
            return;
        // Testing in the widget's own units respects its rotation, and a widget scaled to nothing
        // cannot be hit.
        const auto inverse = at.Frame.ToScreen.Inverse();
        if (!inverse)
            return;
        const Vector2 local = inverse->Apply(screenPoint);
        // Later visits overwrite earlier ones, so the topmost graphic wins. Interactability is
        // reported, not used as a filter: a graphic that is not interactable still covers what
        // lies behind it.
        if (at.Frame.Local.Contains(local.x, local.y) && at.Target.IsRaycastLocationValid(screenPoint))
            top = Hit{&at.Target, at.Interactable};
    });
    return top;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) const
{
    const auto hit = HitTest(screenPoint);
    return hit ? hit->Target : nullptr;
}

void UiSystem::Step(e_FramePhase phase)
{
    if (phase != e_FramePhase::Input)
        return;
    // Removes entries whose canvas no longer exists, so the list does not grow as screens come and
    // go.
    std::erase_if(m_Canvases, [](const Ref<Canvas>& canvas) { return !canvas; });

    const InputState& input = m_Engine.Input();
    if (input.TouchCount() == 0) {
        m_OverUi = false;
        // The touch went away without an end phase; closing it as canceled still lets the pressed
        // handler hear the finger go up, without a click.
        if (m_Touch.Active)
            OnTouchEnded(m_Touch.LastPosition, true);
        return;
    }
    const Platform::Touch touch = input.GetTouch(0);
    const Vector2 position{touch.X, touch.Y};
    using Platform::e_TouchPhase;
    switch (touch.Phase) {
    case e_TouchPhase::Began:
        // A new touch began before the old one was seen to end, so the old one is closed first;
        // OnTouchBegan overwrites its state.
        if (m_Touch.Active)
            OnTouchEnded(m_Touch.LastPosition, true);
        OnTouchBegan(position);
        break;
    case e_TouchPhase::Moved:
        OnTouchMoved(position);
        break;
    case e_TouchPhase::Stationary:
        break;
    case e_TouchPhase::Ended:
        // The end may come at a new position. Delivering that last stretch as a move first lets it
        // count towards the drag, or even start one and so prevent a click.
        if (m_Touch.Active && !(position == m_Touch.LastPosition))
            OnTouchMoved(position);
        OnTouchEnded(position, false);
        break;
    case e_TouchPhase::Canceled:
        OnTouchEnded(position, true);
        break;
    }
}

void UiSystem::OnTouchBegan(Vector2 position)
{
    m_Touch = {};
    m_Touch.Active = true;
    m_Touch.PressPosition = position;
    m_Touch.LastPosition = position;
    const auto hit = HitTest(position);
    m_OverUi = hit.has_value();
    if (!hit)
        return;
    if (!hit->Interactable) {
        // The touch stays active but reaches no handler until it ends, even if the finger slides
        // onto an interactable widget.
        m_Touch.Swallowed = true;
        return;
    }
    GameObject& pressed = hit->Target->GetGameObject();
    m_Touch.Pressed = &pressed;
    GameObject* down = FindHandler<IPointerDownHandler>(pressed);
    GameObject* click = FindHandler<IPointerClickHandler>(pressed);
    // Without a down handler the click target stands in, so that its up handler, if it has one, is
    // still called.
    m_Touch.PressTarget = down ? down : click;
    m_Touch.ClickTarget = click;
    // Often an ancestor of the pressed widget: a press on a button inside a scroll area can still
    // turn into a scroll.
    GameObject* drag = FindHandler<IDragHandler>(pressed);
    if (!drag)
        drag = FindHandler<IBeginDragHandler>(pressed);
    m_Touch.DragTarget = drag;

    const PointerEventData data{position, position, {}, &pressed};
    // Comes last because a handler may change the tree; the targets have been chosen by then.
    Execute<IPointerDownHandler>(m_Touch.PressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::OnTouchMoved(Vector2 position)
{
    if (!m_Touch.Active)
        return;
    const Vector2 delta = position - m_Touch.LastPosition;
    // Updated before the early returns, so each delta covers one step only, including the steps
    // taken below the threshold.
    m_Touch.LastPosition = position;
    if (m_Touch.Swallowed)
        return;
    const PointerEventData data{position, m_Touch.PressPosition, delta, m_Touch.Pressed.Get()};
    if (!m_Touch.Dragging) {
        // The distance is taken from the press, so slow movement adds up: with a threshold of 10,
        // steps of 4 pixels in one direction start the drag at the third.
        if (!m_Touch.DragTarget || (position - m_Touch.PressPosition).Magnitude() < m_DragThreshold)
            return;
        m_Touch.Dragging = true;
        // A drag ends the press: the pressed handler hears the finger go up, and no click follows.
        if (m_Touch.PressTarget && !(m_Touch.PressTarget == m_Touch.DragTarget))
            Execute<IPointerUpHandler>(m_Touch.PressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // An object that is both pressed and dragged keeps its press and hears the finger go up
        // when the touch ends.
        if (!(m_Touch.PressTarget == m_Touch.DragTarget))
            m_Touch.PressTarget.Reset();
        m_Touch.ClickTarget.Reset();
        Execute<IBeginDragHandler>(m_Touch.DragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // The move that starts a drag sends begin-drag and drag with the same data, so the first delta
    // is the latest step, not the whole way from the press.
    Execute<IDragHandler>(m_Touch.DragTarget, [&](IDragHandler& h) { h.OnDrag(data); });
}

void UiSystem::OnTouchEnded(Vector2 position, bool canceled)
{
    // The shared state is copied and cleared before any handler runs, so a handler that leads back
    // into this system finds no active touch and the end is not delivered twice.
    const TouchState touch = m_Touch;
    m_Touch = {};
    if (!touch.Active || touch.Swallowed)
        return;
    const PointerEventData data{position, touch.PressPosition, position - touch.LastPosition, touch.Pressed.Get()};
    Execute<IPointerUpHandler>(touch.PressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (!canceled && !touch.Dragging && touch.ClickTarget) {
        // A click needs the finger to lift over the same click target. The graphic itself may
        // differ: pressing a button's icon and releasing on its label counts, because both lead up
        // to the same handler.
        const auto hit = HitTest(position);
        if (hit && hit->Interactable &&
            FindHandler<IPointerClickHandler>(hit->Target->GetGameObject()) == touch.ClickTarget.Get())
            Execute<IPointerClickHandler>(touch.ClickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Sent for canceled touches too, so that a dragged widget does not remain in its dragging
    // state.
    if (touch.Dragging)
        Execute<IEndDragHandler>(touch.DragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

} // namespace Eng
