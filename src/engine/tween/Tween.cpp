/*
 * Forwards calls on a handle to the tween's shared record through a weak pointer. The setters and
 * Kill first ask Live for the record and do nothing when it gives none; the setters return the
 * handle either way, so a chain of calls also works on an ended tween.
 */
#include "engine/tween/Tween.h"

#include "engine/Log.h"
#include "engine/tween/TweenState.h"

#include <cmath>

namespace Eng {

std::shared_ptr<TweenState> Tween::Live() const
{
    // The lock keeps the record alive for the caller's whole call, even if a callback run by Kill
    // drops the other owners.
    auto state = m_State.lock();
    return state && state->IsActive() ? state : nullptr;
}

Tween& Tween::SetEase(Platform::e_Ease ease)
{
    if (auto state = Live())
        state->Ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds)
{
    // Once the tween has started, its delay has been spent, so a change is ignored without a
    // warning.
    if (auto state = Live(); state && !state->HasStarted()) {
        if (!std::isfinite(seconds) || seconds < 0.0f) {
            Log::Warning("Tween delay must be a number of seconds of at least 0; using 0");
            seconds = 0.0f;
        }
        state->Delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, Platform::e_LoopType type)
{
    if (auto state = Live()) {
        // Any negative count means endless and is stored as -1; 0 is stored as given and plays
        // once.
        state->Loops = count < 0 ? -1 : count;
        state->LoopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (auto state = Live(); state && !state->HasStarted())
        state->Relative = relative;
    return *this;
}

Tween& Tween::SetId(Platform::TweenId id)
{
    if (auto state = Live())
        state->Id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target)
{
    if (auto state = Live())
        state->SetTarget(target);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime)
{
    if (auto state = Live())
        state->RealTime = realTime;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (auto state = Live())
        state->Completed = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (auto state = Live())
        state->Updated = std::move(callback);
    return *this;
}

bool Tween::IsActive() const { return Live() != nullptr; }

void Tween::Kill(bool complete)
{
    if (auto state = Live())
        state->Kill(complete);
}

} // namespace Eng
