#pragma once
// A named object in the scene with a layer, an active flag, a transform and behaviours. The engine
// creates and owns every game object (Engine::CreateGameObject); a game object owns its behaviours.
// Destroy takes effect at the end of the frame and takes the children with it.

#include "engine/Object.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Eng {

class Behaviour;
class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    // Deactivating ends the sequences of every behaviour below and calls their OnDisable.
    void SetActive(bool active);

    // Survives scene loads; applies to the whole hierarchy of its root.
    bool IsPersistent() const;

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Engine& GetEngine() const { return *m_Engine; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return m_Behaviours; }

private:
    friend class Engine;
    friend class Transform;

    void Attach(std::unique_ptr<Behaviour> behaviour);
    void OnParentChanged();

    Engine* m_Engine;
    std::string m_Name;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_Persistent = false;
    std::size_t m_Index = 0; // slot in the engine's object list
    Transform m_Transform;
    std::vector<std::unique_ptr<Behaviour>> m_Behaviours;
};

} // namespace Eng

#include "engine/Behaviour.h"

template <class T, class... Args>
T* Eng::GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Behaviour, T>, "components are behaviours");
    auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = behaviour.get();
    Attach(std::move(behaviour));
    return raw;
}

template <class T>
T* Eng::GameObject::GetComponent() const
{
    for (const auto& behaviour : m_Behaviours)
        if (auto* typed = dynamic_cast<T*>(behaviour.get()); typed && !behaviour->IsDestroying())
            return typed;
    return nullptr;
}

template <class T>
T* Eng::GameObject::GetComponentInChildren() const
{
    if (T* own = GetComponent<T>())
        return own;
    for (const Transform* child : m_Transform.Children())
        if (T* found = child->GetGameObject().GetComponentInChildren<T>())
            return found;
    return nullptr;
}

template <class T>
T* Eng::GameObject::GetComponentInParent() const
{
    for (const Transform* at = &m_Transform; at; at = at->Parent())
        if (T* found = at->GetGameObject().GetComponent<T>())
            return found;
    return nullptr;
}
