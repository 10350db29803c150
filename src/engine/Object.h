#pragma once
// The base of everything the engine creates and destroys (game objects, behaviours), and Ref<T>,
// the weak reference that code holds across frames. An object is "gone" once its destruction has
// taken effect at the end of a frame; a Ref to it then gives nullptr.

#include <memory>
#include <type_traits>

namespace Eng {

class Object {
public:
    Object() : m_Alive(std::make_shared<bool>(true)) {}
    virtual ~Object() { *m_Alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the Destroy call until the object is gone.
    bool IsDestroying() const { return m_Destroying; }

private:
    template <class T>
    friend class Ref;
    friend class Engine;

    std::shared_ptr<bool> m_Alive;
    bool m_Destroying = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
    {
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs an engine object");
        if (target) {
            m_Target = target;
            m_Alive = static_cast<const Object*>(target)->m_Alive;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    // The target while it exists, else nullptr.
    T* Get() const { return m_Alive && *m_Alive ? m_Target : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* m_Target = nullptr;
    std::shared_ptr<const bool> m_Alive;
};

} // namespace Eng
