#pragma once
// Builds widget trees for the UI model's tests: canvases, panels and buttons at given screen
// rectangles (the canvas matches the 1080 x 1920 screen, so canvas units are pixels), and a
// behaviour that records the pointer events it receives.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "support/HeadlessEngine.h"

#include <ostream>
#include <string>
#include <vector>

namespace Platform {
inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.X << ", " << r.Y << ", " << r.Width << " x " << r.Height << ")";
}
} // namespace Platform

namespace Eng {
inline std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << "(" << v.x << ", " << v.y << ")"; }
} // namespace Eng

namespace UiTest {

// Places a rectangle by its bottom-left corner and size in its parent's units.
inline Eng::RectTransform& Place(Eng::RectTransform& rect, float x, float y, float width, float height)
{
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetAnchoredPosition({x, y});
    rect.SetSizeDelta({width, height});
    return rect;
}

// Appends "name:Event" for the press events it hears (down, up, click).
class PressRecorder : public Eng::Behaviour,
                      public Eng::IPointerDownHandler,
                      public Eng::IPointerUpHandler,
                      public Eng::IPointerClickHandler {
public:
    PressRecorder(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(&log) {}

    void OnPointerDown(const Eng::PointerEventData&) override { Record("Down"); }
    void OnPointerUp(const Eng::PointerEventData&) override { Record("Up"); }
    void OnPointerClick(const Eng::PointerEventData&) override { Record("Click"); }

private:
    void Record(const char* event) { m_Log->push_back(m_Name + ":" + event); }
    std::string m_Name;
    std::vector<std::string>* m_Log;
};

// Appends "name:Event" for the drag events it hears, and keeps the last drag's delta.
class DragRecorder : public Eng::Behaviour,
                     public Eng::IBeginDragHandler,
                     public Eng::IDragHandler,
                     public Eng::IEndDragHandler {
public:
    DragRecorder(std::string name, std::vector<std::string>& log) : m_Name(std::move(name)), m_Log(&log) {}

    void OnBeginDrag(const Eng::PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(const Eng::PointerEventData& data) override
    {
        Record("Drag");
        LastDelta = data.Delta;
    }
    void OnEndDrag(const Eng::PointerEventData&) override { Record("EndDrag"); }

    Eng::Vector2 LastDelta;

private:
    void Record(const char* event) { m_Log->push_back(m_Name + ":" + event); }
    std::string m_Name;
    std::vector<std::string>* m_Log;
};

class UiFixture : public KavTest::EngineFixture {
protected:
    Eng::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0)
    {
        Eng::Canvas& canvas = Eng::CreateCanvasObject(Engine(), name);
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    Eng::RectTransform& MakeRect(Eng::GameObject& parent, const std::string& name, float x, float y, float width,
                                 float height)
    {
        return Place(Eng::CreateUiObject(Engine(), name, parent), x, y, width, height);
    }

    // A raycast-target image at the rectangle.
    Eng::Image& MakePanel(Eng::GameObject& parent, const std::string& name, float x, float y, float width,
                          float height)
    {
        return *MakeRect(parent, name, x, y, width, height).GetGameObject().AddComponent<Eng::Image>();
    }

    // An image with a button that counts its clicks in `clicks`.
    Eng::Button& MakeButton(Eng::GameObject& parent, const std::string& name, float x, float y, float width,
                            float height, int& clicks)
    {
        Eng::Image& image = MakePanel(parent, name, x, y, width, height);
        auto* button = image.GetGameObject().AddComponent<Eng::Button>();
        button->OnClick().Add([&clicks] { ++clicks; });
        return *button;
    }

    Eng::UiSystem& Ui() { return Engine().GetModule<Eng::UiSystem>(); }
};

} // namespace UiTest
