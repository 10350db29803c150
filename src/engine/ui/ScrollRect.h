#pragma once
// A scroll area: the finger drags its content rectangle inside the viewport (its own rectangle
// unless one is set), along the enabled axes, kept so the content covers the viewport (content
// smaller than the viewport stays at its left and top edges). There is no inertia or elastic
// overshoot: the content follows the finger. Drags arrive from the UI system in the input phase;
// other behaviours on the same object receive the same begin-drag and end-drag events. A switched
// off scroll area takes no drags (screens switch it off while a button is held).

#include "engine/Behaviour.h"
#include "engine/Delegate.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/PointerEvents.h"

namespace Eng {

class RectTransform;

class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool on) { m_Horizontal = on; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool on) { m_Vertical = on; }

    // Not owned; normally a child of the viewport.
    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* content) { m_Content = content; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { m_Viewport = viewport; }

    // x: 0 shows the content's left edge, 1 its right edge; y: 0 its bottom, 1 its top. An axis
    // on which the content fits inside the viewport reads 0.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    Event<Vector2>& OnValueChanged() { return m_OnValueChanged; }

    bool IsDragging() const { return m_Dragging; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

protected:
    void OnDisable() override { m_Dragging = false; }

private:
    struct Bounds;
    bool ContentBounds(Bounds& out) const;
    // Moves the content by an offset in the viewport's units, kept inside the bounds on the axes given.
    void MoveContent(Vector2 viewportOffset, bool horizontal, bool vertical);

    bool m_Horizontal = true;
    bool m_Vertical = true;
    bool m_Dragging = false;
    Ref<RectTransform> m_Content;
    Ref<RectTransform> m_Viewport;
    Event<Vector2> m_OnValueChanged;
};

} // namespace Eng
