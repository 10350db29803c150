/*
 * Holds a number and calls its listeners after a change made through the two value setters, even
 * when the new value equals the old one.
 */
#include "core/stats/SimpleStat.h"

namespace Kav::Core::Stats {

void SimpleStat::SetCurrentValue(float newValue)
{
    Value = newValue;
    Notify();
}

void SimpleStat::AddCurrentValue(float addValue)
{
    Value += addValue;
    Notify();
}

void SimpleStat::SetCallback(const ValueChangedCallback& callback)
{
    m_HasCallback = true;
    m_ValueChangedCallback.Clear();
    if (!callback)
        return;
    m_ValueChangedCallback.Add(callback);
    // The listener is already in the list here, so if it changes the stat it is called again from
    // inside this call.
    callback();
}

void SimpleStat::AddCallback(const ValueChangedCallback& callback, bool invoke)
{
    m_HasCallback = true;
    m_ValueChangedCallback.Add(callback);
    if (invoke)
        m_ValueChangedCallback.Invoke();
}

void SimpleStat::RemoveCallback(const ValueChangedCallback& callback) { m_ValueChangedCallback.Remove(callback); }

void SimpleStat::Notify() const
{
    if (m_HasCallback)
        m_ValueChangedCallback.Invoke();
}

} // namespace Kav::Core::Stats
