#pragma once
// A last-in-first-out pool of objects made from a template. It never limits its size and never
// destroys objects (see IPoolable.h for who owns them). The objects' return callbacks point at the
// pool, so a pool is neither copied nor moved. Main thread only.

#include "core/systems/IPoolable.h"
#include "engine/Log.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Kav::Core::Systems {

template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<IPoolable, T>, "ObjectPool<T>: T must implement IPoolable");

public:
    // Creates startObjectCount objects at once and puts them in the free list (room for twice as
    // many). objectTemplate must outlive the pool.
    ObjectPool(IPoolable* objectTemplate, int startObjectCount, IPoolable::Parent parent)
        : m_Template(objectTemplate), m_Parent(parent)
    {
        m_AvailableObjects.reserve(startObjectCount > 0 ? 2 * static_cast<std::size_t>(startObjectCount) : 0);
        for (int i = 0; i < startObjectCount; ++i)
            CreateNewObject(true);
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The most recently returned free object, or a new one when none is free (it joins the free
    // list only when it comes back).
    T* GetAvailableObject()
    {
        if (m_AvailableObjects.empty())
            return CreateNewObject(false);
        T* object = m_AvailableObjects.back();
        m_AvailableObjects.pop_back();
        return object;
    }

    // Asks the template for a new object that returns to this pool; adds it to the free list when
    // asked. Null (with an error line) if the template made nothing or something other than a T.
    T* CreateNewObject(bool addToList)
    {
        IPoolable* created = m_Template->CreateObject(
            [this](IPoolable* returnedObject) { ReturnObjectToPool(returnedObject); }, m_Parent);
        T* object = dynamic_cast<T*>(created);
        if (!object) {
            Eng::Log::Error("ObjectPool: the template made no object of the pooled type");
            return nullptr;
        }
        if (addToList)
            m_AvailableObjects.push_back(object);
        return object;
    }

    // Adds the object to the free list unless it is already there (returning twice is harmless).
    void ReturnObjectToPool(IPoolable* returnedObject)
    {
        T* object = dynamic_cast<T*>(returnedObject);
        if (!object) {
            Eng::Log::Error("ObjectPool: an object of another type was returned");
            return;
        }
        if (std::find(m_AvailableObjects.begin(), m_AvailableObjects.end(), object) == m_AvailableObjects.end())
            m_AvailableObjects.push_back(object);
    }

    const std::vector<T*>& GetAvailableObjects() const { return m_AvailableObjects; }
    IPoolable::Parent GetParent() const { return m_Parent; }

private:
    std::vector<T*> m_AvailableObjects;
    IPoolable* m_Template;
    IPoolable::Parent m_Parent;
};

} // namespace Kav::Core::Systems
