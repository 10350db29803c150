#pragma once
// Small helpers for building and finding widgets: screens build their trees with them, tests find
// widgets by path ("Canvas/Panel/Button", as Engine::Find).

#include "engine/Engine.h"

#include <string>
#include <string_view>

namespace Eng {

class Canvas;
class RectTransform;

// A new root object with a RectTransform and a Canvas.
Canvas& CreateCanvasObject(Engine& engine, std::string name);
// A new object under `parent` with a RectTransform (anchored at the parent's centre, 100 x 100).
RectTransform& CreateUiObject(Engine& engine, std::string name, GameObject& parent);

// The first live component of type T on the object at `path`, or nullptr.
template <class T>
T* FindComponent(const Engine& engine, std::string_view path)
{
    GameObject* object = engine.Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

} // namespace Eng
