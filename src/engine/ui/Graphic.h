#pragma once
// Something drawn in a widget's rectangle that can take the pointer: the base of Image and Text.
// The graphic's object needs a RectTransform (without one it fills its parent's rectangle).
// A graphic is drawn while it is active and enabled under a shown canvas and its alpha times its
// groups' alpha is above 0; it takes the pointer then too, when it is a raycast target and no
// group above it lets raycasts through.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "platform/Ui.h"

namespace Eng {

class Graphic : public Behaviour {
public:
    Color GetColor() const { return m_Color; }
    void SetColor(Color color) { m_Color = color; }
    // Keeps red, green and blue.
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    // A graphic may let the pointer through parts of its rectangle (a blocker with holes).
    virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }
    // A graphic that only takes the pointer is left out of the draw list.
    virtual bool Draws() const { return true; }

    virtual Platform::e_GraphicKind Kind() const = 0;
    // Fills the kind's own fields of a draw item (sprite and fill, or text and size).
    virtual void DescribeTo(Platform::UiDrawItem& item, float scaleFactor) const = 0;

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
};

} // namespace Eng
