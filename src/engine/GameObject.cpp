/*
 * Keeps a game object's own state and passes changes on to the engine. Activity and persistence
 * are worked out on demand by walking up the transform parents, so neither answer is cached here;
 * changes of the active flag or parent and newly attached behaviours are reported through
 * m_Engine.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

namespace Eng {

GameObject::GameObject(Engine& engine, std::string name)
    : m_Engine(&engine), m_Name(std::move(name)), m_Transform(*this)
{
}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const
{
    for (const Transform* at = &m_Transform; at; at = at->Parent())
        if (!at->GetGameObject().m_ActiveSelf)
            return false;
    return true;
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    m_Engine->RefreshActiveState(*this);
}

bool GameObject::IsPersistent() const
{
    const Transform* root = &m_Transform;
    while (root->Parent())
        root = root->Parent();
    return root->GetGameObject().m_Persistent;
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour)
{
    behaviour->m_GameObject = this;
    // Taken before the move below, which leaves the pointer null.
    Behaviour& added = *behaviour;
    m_Behaviours.push_back(std::move(behaviour));
    m_Engine->RegisterBehaviour(added);
}

void GameObject::OnParentChanged() { m_Engine->RefreshActiveState(*this); }

} // namespace Eng
