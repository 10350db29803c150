#pragma once
// Callbacks with identity. A Delegate is a callable plus an identity: either an object and one of
// its member functions, or a fresh token for a free callable (copies keep the token). An Event is
// an ordered chain of delegates: adding one that is already there does nothing, removal is by
// identity, and invocation calls them in the order added. Listeners may add or remove delegates
// of the chain while it is being invoked; such changes apply to the next invocation.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace Eng {

struct DelegateIdentity {
    const void* Object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> Method{};
    uint64_t Token = 0;

    bool operator==(const DelegateIdentity&) const = default;
};

namespace Detail {
uint64_t NextDelegateToken();
}

template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A free callable; its identity is a new token shared by copies of this delegate.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& callable) : m_Function(std::forward<F>(callable))
    {
        m_Identity.Token = Detail::NextDelegateToken();
    }

    // An object's member function; two delegates of the same object and function are equal.
    template <class T>
    Delegate(T* object, void (T::*method)(Args...))
        : m_Function([object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); })
    {
        static_assert(sizeof(method) <= sizeof(m_Identity.Method));
        m_Identity.Object = object;
        std::memcpy(m_Identity.Method.data(), &method, sizeof(method));
    }

    explicit operator bool() const { return static_cast<bool>(m_Function); }
    void operator()(Args... args) const
    {
        if (m_Function)
            m_Function(std::forward<Args>(args)...);
    }
    const DelegateIdentity& Identity() const { return m_Identity; }
    bool operator==(const Delegate& other) const { return m_Identity == other.m_Identity; }

private:
    std::function<void(Args...)> m_Function;
    DelegateIdentity m_Identity;
};

template <class... Args>
class Event {
public:
    using DelegateType = Delegate<Args...>;

    // Returns false (and changes nothing) for a null delegate or one already in the chain.
    bool Add(const DelegateType& listener)
    {
        if (!listener || Contains(listener))
            return false;
        m_Listeners.push_back(listener);
        return true;
    }

    bool Remove(const DelegateType& listener)
    {
        auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
        if (found == m_Listeners.end())
            return false;
        m_Listeners.erase(found);
        return true;
    }

    bool Contains(const DelegateType& listener) const
    {
        return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
    }

    void Clear() { m_Listeners.clear(); }
    bool Empty() const { return m_Listeners.empty(); }
    std::size_t Count() const { return m_Listeners.size(); }

    // Calls every listener in order of addition, over a snapshot of the chain.
    void Invoke(Args... args) const
    {
        if (m_Listeners.empty())
            return;
        if (m_Listeners.size() == 1) {
            const DelegateType only = m_Listeners.front();
            only(args...);
            return;
        }
        const std::vector<DelegateType> snapshot = m_Listeners;
        for (const auto& listener : snapshot)
            listener(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    std::vector<DelegateType> m_Listeners;
};

} // namespace Eng
