/*
 * Forwards a behaviour's requests to its game object and, through that, to the engine and its
 * sequence scheduler. These calls dereference m_GameObject, which starts null, so a derived
 * class's constructor must not make them.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace Eng {

Transform& Behaviour::GetTransform() const { return m_GameObject->GetTransform(); }

Engine& Behaviour::GetEngine() const { return m_GameObject->GetEngine(); }

void Behaviour::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    // Stored before the refresh so that the engine finds the new value.
    m_Enabled = enabled;
    GetEngine().RefreshActiveState(*m_GameObject);
}

SequenceHandle Behaviour::StartSequence(Sequence sequence, std::string name)
{
    if (IsDestroying() || !m_GameObject->ActiveInHierarchy()) {
        Log::Warning("Sequence '" + name + "' couldn't be started because the game object '" + m_GameObject->Name() +
                     "' is inactive or destroyed");
        return {};
    }
    return GetEngine().Sequences().Start(*this, std::move(sequence), std::move(name));
}

void Behaviour::StopSequence(const SequenceHandle& handle) { GetEngine().Sequences().Stop(handle, *this); }

void Behaviour::StopAllSequences() { GetEngine().Sequences().StopAll(*this); }

void Behaviour::SetUpdateResting(bool resting)
{
    // Only going to rest is refused before Start; a wake-up is passed on at any time.
    if (resting && !m_Started)
        return;
    GetEngine().SetResting(*this, resting);
}

void Behaviour::Update() { m_InheritsUpdate = true; }

void Behaviour::LateUpdate() { m_InheritsLateUpdate = true; }

} // namespace Eng
