#pragma once
// A weak reference to something that takes damage, for holding a target or an attacker across
// frames: it gives nullptr once the engine object behind it is gone. Implementers that are no engine
// object are never held (they are valid for the current call only).

#include "engine/Object.h"
#include "gameplay/run/IDamagable.h"

namespace Kav::Gameplay::Towers {

class DamagableRef {
public:
    DamagableRef() = default;
    DamagableRef(IDamagable* damagable)
        : m_Damagable(damagable), m_Object(dynamic_cast<Eng::Object*>(damagable))
    {
    }

    IDamagable* Get() const { return m_Object.Get() ? m_Damagable : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = DamagableRef(); }
    friend bool operator==(const DamagableRef& a, const DamagableRef& b) { return a.Get() == b.Get(); }
    friend bool operator==(const DamagableRef& a, const IDamagable* b) { return a.Get() == b; }

private:
    IDamagable* m_Damagable = nullptr;
    Eng::Ref<Eng::Object> m_Object;
};

} // namespace Kav::Gameplay::Towers
