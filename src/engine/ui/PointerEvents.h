#pragma once
// What the UI system tells widgets about the finger, and the interfaces through which behaviours
// receive it. The system calls them in the input phase of the frame, on every active, enabled
// behaviour of the object that takes the event: the hit object or its nearest ancestor with a
// behaviour implementing the interface. Positions are screen pixels, origin bottom-left, y up.

#include "engine/Math.h"

namespace Eng {

class GameObject;

struct PointerEventData {
    Vector2 Position;
    // Where the finger went down.
    Vector2 PressPosition;
    // Since the previous pointer event of this touch.
    Vector2 Delta;
    // The object whose graphic the finger went down on; may be gone by the time of later events.
    GameObject* PressedGraphic = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Goes to the object that took the pointer down, wherever the finger is lifted.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Down and up on the same handler, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Once the finger has moved past the drag threshold from where it went down.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

} // namespace Eng
