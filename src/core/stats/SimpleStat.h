#pragma once
// A plain counter with listeners (currencies, the run's exp and gold). Owned by the object that
// holds it; main thread only. Notifications go out only once a callback was set or added
// (m_HasCallback), and only when a listener exists.

#include "engine/Delegate.h"

namespace Kav::Core::Stats {

class SimpleStat {
public:
    using ValueChangedCallback = Eng::Delegate<>;

    // Configured; no operation reads it.
    float BaseValue = 0.0f;
    // The current value; writing it directly does not notify.
    float Value = 0.0f;

    void SetCurrentValue(float newValue);
    // Negative amounts subtract; there is no lower bound.
    void AddCurrentValue(float addValue);

    // Replaces the listeners with this one and invokes it at once; null detaches everything.
    // Either way m_HasCallback becomes true.
    void SetCallback(const ValueChangedCallback& callback);
    // Appends the listener (once by identity); invokes the whole chain once only when invoke is true.
    void AddCallback(const ValueChangedCallback& callback, bool invoke);
    // Detaches one listener by identity without invoking anything.
    void RemoveCallback(const ValueChangedCallback& callback);

    bool HasCallback() const { return m_HasCallback; }
    const Eng::Event<>& GetValueChangedCallback() const { return m_ValueChangedCallback; }

private:
    void Notify() const;

    Eng::Event<> m_ValueChangedCallback;
    bool m_HasCallback = false;
};

} // namespace Kav::Core::Stats
