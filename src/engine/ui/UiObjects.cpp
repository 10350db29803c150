/*
 * Builds widget objects in the engine and returns a reference to the component the caller will set
 * up; the caller gains no ownership by it.
 */
#include "engine/ui/UiObjects.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

Canvas& CreateCanvasObject(Engine& engine, std::string name)
{
    GameObject* object = engine.CreateGameObject(std::move(name));
    object->AddComponent<RectTransform>();
    return *object->AddComponent<Canvas>();
}

RectTransform& CreateUiObject(Engine& engine, std::string name, GameObject& parent)
{
    // The parent is given at creation, so the object is already in its tree when the RectTransform
    // is added.
    GameObject* object = engine.CreateGameObject(std::move(name), &parent.GetTransform());
    return *object->AddComponent<RectTransform>();
}

} // namespace Eng
