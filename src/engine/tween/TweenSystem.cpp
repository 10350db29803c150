/*
 * Creates tweens of values, transforms, counters and delayed calls, advances them once a frame and
 * kills them on request. The creating methods build a state and hand it to Add, which lists it and
 * returns a handle; for transforms, Owned then ties the state to the object. Step advances the
 * list, drops what has ended and takes in tweens made meanwhile. Targets also map to raw state
 * pointers, so a state must leave that map before its shared pointer is released. Ended tweens
 * stay listed until a Step sweeps them out, which is why lookups test IsActive.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/Transform.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Eng {

namespace {

// Each angle turns the short way: the end moves by whole turns to within half a turn of the start.
Vector3 ShortestTurn(Vector3 start, Vector3 end)
{
    // std::remainder gives a difference between -180 and 180. From 350 to 10 the difference of
    // -340 becomes 20, so the end is 370 and the angle turns forward by 20 degrees.
    auto nearest = [](float from, float to) { return from + std::remainder(to - from, 360.0f); };
    return {nearest(start.x, end.x), nearest(start.y, end.y), nearest(start.z, end.z)};
}

// Returns a reference, so the same helper both reads an axis and assigns to it. Z leaves the
// switch, which gives every path a return value.
float& Component(Vector3& vector, e_Axis axis)
{
    switch (axis) {
    case e_Axis::X:
        return vector.x;
    case e_Axis::Y:
        return vector.y;
    case e_Axis::Z:
        break;
    }
    return vector.z;
}

// Callers name T explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class T>
std::shared_ptr<ValueTween<T>> MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end,
                                              typename ValueTween<T>::EndAdjuster adjustEnd = nullptr)
{
    return std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, adjustEnd);
}

// A tween whose own setter writes the transform: it belongs to it and stops with it.
Tween Owned(Tween tween, TweenState& state, Transform& transform)
{
    // The subject guard stays on the transform even if the caller later retargets the tween. The
    // getters and setters hold a raw pointer to it, so the tween must stop when it is destroyed.
    state.SetSubject(&transform);
    state.SetTarget(&transform);
    return tween;
}

// The values are passed on by position, so their order has to match that of ShakeSettings.
ShakeSettings MakeShake(float duration, Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
{
    return {duration, strength, vibrato, randomness, snapping, fadeOut};
}

} // namespace

TweenSystem::TweenSystem(Engine& engine) : m_Engine(engine) { engine.AddFrameSystem(e_FramePhase::Tweens, this); }

TweenSystem::~TweenSystem()
{
    // A state can outlive the system while a shared pointer to it is held elsewhere. Clearing its
    // index keeps a later change of target from calling into a destroyed system.
    for (const auto* list : {&m_Tweens, &m_Added})
        for (const auto& tween : *list)
            tween->SetTargetIndex(nullptr);
}

void TweenSystem::TargetChanged(TweenState& tween, const Object* previous, const Object* target)
{
    // Removing before adding leaves a single entry even when the previous and new targets are the
    // same. The tween goes to the back of the list, so a list is not necessarily in creation
    // order.
    if (previous)
        Unindex(tween, previous);
    if (target)
        m_ByTarget[target].push_back(&tween);
}

void TweenSystem::Unindex(TweenState& tween, const Object* target)
{
    const auto found = m_ByTarget.find(target);
    if (found == m_ByTarget.end())
        return;
    std::erase(found->second, &tween);
    // An empty list goes too, so the map does not gather keys of objects that no longer have
    // tweens.
    if (found->second.empty())
        m_ByTarget.erase(found);
}

void TweenSystem::Forget(TweenState& tween)
{
    tween.SetTargetIndex(nullptr);
    if (const Object* target = tween.TargetKey())
        Unindex(tween, target);
}

void TweenSystem::Step(e_FramePhase phase)
{
    if (phase != e_FramePhase::Tweens)
        return;
    // Both clocks are read once, so every tween of this step advances by the same amounts whatever
    // the callbacks do.
    const double gameStep = m_Engine.DeltaTime();
    const double realStep = m_Engine.RealDeltaTime();
    m_Stepping = true;
    // While m_Stepping is set, Add puts new tweens in m_Added and nothing is erased from m_Tweens.
    // The count, the indexes and the reference below therefore stay valid through callbacks.
    const std::size_t count = m_Tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& tween = *m_Tweens[i];
        tween.Advance(tween.RealTime ? realStep : gameStep);
    }
    m_Stepping = false;

    // Sweeps out tweens that ended, were killed or lost their target or subject. Forget runs
    // before the shared pointer goes, while the raw pointer in m_ByTarget is still valid.
    std::erase_if(m_Tweens, [this](const auto& tween) {
        if (tween->IsActive())
            return false;
        Forget(*tween);
        return true;
    });
    // A tween made and killed within the same step never reaches m_Tweens. Appending in order
    // keeps m_Tweens in creation order.
    for (auto& tween : m_Added) {
        if (tween->IsActive())
            m_Tweens.push_back(std::move(tween));
        else
            Forget(*tween);
    }
    m_Added.clear();
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state, float duration)
{
    // Catches NaN and infinity as well as negative lengths, so -1 becomes 0.
    if (!std::isfinite(duration) || duration < 0.0f) {
        Log::Warning("Tween duration must be a number of seconds of at least 0; using 0");
        duration = 0.0f;
    }
    state->Duration = duration;
    state->Sequence = m_NextSequence++;
    state->SetTargetIndex(this);
    // Covers a state that got its target before it was added. One targeted afterwards, as in
    // Owned, is indexed through TargetChanged instead.
    if (const Object* target = state->TargetKey())
        m_ByTarget[target].push_back(state.get());
    // The handle is made first, because the next statement moves the shared pointer away.
    Tween handle(state);
    (m_Stepping ? m_Added : m_Tweens).push_back(std::move(state));
    return handle;
}

Tween TweenSystem::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration)
{
    // Calling an empty std::function throws, and the tween would only call it in a later step, so
    // it is refused here with an empty handle.
    if (!getter || !setter) {
        Log::Warning("A tween needs a getter and a setter; nothing is tweened");
        return {};
    }
    return Add(MakeValueTween<float>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                      float duration)
{
    if (!getter || !setter) {
        Log::Warning("A tween needs a getter and a setter; nothing is tweened");
        return {};
    }
    // One eased progress drives all three components, so they start and finish together.
    return Add(MakeValueTween<Vector3>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration)
{
    if (!getter || !setter) {
        Log::Warning("A tween needs a getter and a setter; nothing is tweened");
        return {};
    }
    // Alpha is tweened along with red, green and blue.
    return Add(MakeValueTween<Color>(std::move(getter), std::move(setter), end), duration);
}

Tween TweenSystem::Move(Transform& transform, Vector3 end, float duration)
{
    Transform* t = &transform;
    auto state = MakeValueTween<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end);
    // Add receives a copy of the shared pointer, so the state is still valid when Owned uses it.
    return Owned(Add(state, duration), *state, transform);
}

Tween TweenSystem::LocalMoveAxis(Transform& transform, e_Axis axis, float end, float duration)
{
    Transform* t = &transform;
    // The other axes are read at each step, so that tweens of different axes run side by side.
    auto state = MakeValueTween<float>(
        [t, axis] {
            Vector3 position = t->LocalPosition();
            return Component(position, axis);
        },
        [t, axis](float value) {
            Vector3 position = t->LocalPosition();
            // Only the chosen axis changes: with Y and a value of 5, (1, 2, 3) becomes (1, 5, 3).
            Component(position, axis) = value;
            t->SetLocalPosition(position);
        },
        end);
    return Owned(Add(state, duration), *state, transform);
}

Tween TweenSystem::Scale(Transform& transform, Vector3 end, float duration)
{
    Transform* t = &transform;
    auto state =
        MakeValueTween<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end);
    return Owned(Add(state, duration), *state, transform);
}

Tween TweenSystem::Scale(Transform& transform, float end, float duration)
{
    // Set relative, the amount is added to each axis: 0.5 on (1, 2, 1) ends at (1.5, 2.5, 1.5).
    return Scale(transform, Vector3(end, end, end), duration);
}

Tween TweenSystem::Rotate(Transform& transform, Vector3 endEulerDegrees, float duration)
{
    Transform* t = &transform;
    // ShortestTurn runs when the start is captured, not here, so it measures from the rotation
    // after any delay. A relative tween skips it.
    auto state = MakeValueTween<Vector3>([t] { return t->EulerAngles(); },
                                         [t](Vector3 v) { t->SetEulerAngles(v); }, endEulerDegrees, &ShortestTurn);
    return Owned(Add(state, duration), *state, transform);
}

Tween TweenSystem::LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration)
{
    Transform* t = &transform;
    auto state = MakeValueTween<Vector3>([t] { return t->LocalEulerAngles(); },
                                         [t](Vector3 v) { t->SetLocalEulerAngles(v); }, endEulerDegrees,
                                         &ShortestTurn);
    return Owned(Add(state, duration), *state, transform);
}

Tween TweenSystem::Shake(Transform& transform, e_ShakeChannel channel, const ShakeSettings& settings)
{
    // The duration goes in twice: inside the settings for the shake itself, and to Add for the
    // tween's length.
    auto state = std::make_shared<ShakeTween>(transform, channel, settings, Services::Random());
    return Owned(Add(state, settings.Duration), *state, transform);
}

Tween TweenSystem::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    return Shake(transform, e_ShakeChannel::Position,
                 MakeShake(duration, strength, vibrato, randomness, snapping, fadeOut));
}

Tween TweenSystem::ShakePosition(Transform& transform, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    return ShakePosition(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}

Tween TweenSystem::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    return Shake(transform, e_ShakeChannel::Rotation,
                 MakeShake(duration, strength, vibrato, randomness, snapping, fadeOut));
}

Tween TweenSystem::ShakeRotation(Transform& transform, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut)
{
    return ShakeRotation(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}

Tween TweenSystem::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut)
{
    return Shake(transform, e_ShakeChannel::Scale, MakeShake(duration, strength, vibrato, randomness, snapping, fadeOut));
}

Tween TweenSystem::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                              bool snapping, bool fadeOut)
{
    return ShakeScale(transform, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                      fadeOut);
}

Tween TweenSystem::FloatCounter(float from, float to, float duration, std::function<void(float)> onUpdate)
{
    // The tween calls its setter without testing it, so a missing callback is replaced by one that
    // does nothing.
    if (!onUpdate)
        onUpdate = [](float) {};
    return Add(MakeValueTween<float>([from] { return from; }, std::move(onUpdate), to), duration);
}

Tween TweenSystem::IntCounter(int from, int to, float duration, std::function<void(int)> onUpdate)
{
    // Counted in double so that every int is exact; rounded to the nearest for the callback.
    auto report = [onUpdate = std::move(onUpdate)](double value) {
        // Converting a double outside the range of int is undefined, so the value is clamped
        // first; incremental loops, for one, can run past the end. A value of 2.6 is reported as
        // 3.
        constexpr auto LOWEST_D = static_cast<double>(std::numeric_limits<int>::lowest());
        constexpr auto HIGHEST_D = static_cast<double>(std::numeric_limits<int>::max());
        if (onUpdate)
            onUpdate(static_cast<int>(std::round(std::clamp(value, LOWEST_D, HIGHEST_D))));
    };
    return Add(MakeValueTween<double>([from] { return static_cast<double>(from); }, std::move(report),
                                      static_cast<double>(to)),
               duration);
}

Tween TweenSystem::DelayedCall(float seconds, std::function<void()> callback)
{
    // The wait is the tween's duration, not its delay, and the call is its completion. It has no
    // target until the caller sets one, so KillByTarget cannot find it before then.
    Tween tween = Add(std::make_shared<EmptyTween>(), seconds);
    return tween.OnComplete(std::move(callback));
}

template <class Match>
int TweenSystem::KillMatching(Match match, bool complete)
{
    // Only the tweens alive at the call: completions may make new ones (a tween that restarts
    // itself), which this kill must not reach, or it would never end.
    std::vector<std::shared_ptr<TweenState>> matching;
    // m_Added holds only tweens newer than those in m_Tweens, so this order is already creation
    // order.
    for (const auto* list : {&m_Tweens, &m_Added})
        for (const auto& tween : *list)
            if (tween->IsActive() && match(*tween))
                matching.push_back(tween);
    return KillListed(matching, complete);
}

int TweenSystem::KillListed(std::vector<std::shared_ptr<TweenState>>& matching, bool complete)
{
    // Counts only the tweens killed here. If completing the first also ends the second, the result
    // is 1.
    int killed = 0;
    for (const auto& tween : matching) {
        if (!tween->IsActive()) // killed by an earlier one's completion
            continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::KillById(const TweenId& id, bool complete)
{
    if (!id.IsSet())
        return 0;
    return KillMatching([&id](const TweenState& tween) { return tween.HasId(id); }, complete);
}

int TweenSystem::KillByTarget(const Object* target, bool complete)
{
    if (!target)
        return 0;
    const auto found = m_ByTarget.find(target);
    if (found == m_ByTarget.end())
        return 0;
    // Shared pointers are copied out first, because a completion may retarget or create tweens and
    // so change the list being walked.
    std::vector<std::shared_ptr<TweenState>> matching;
    for (TweenState* tween : found->second)
        if (tween->IsActive() && tween->HasTarget(target))
            matching.push_back(tween->shared_from_this());
    // The list follows the order of targeting, so it is sorted back into creation order.
    std::sort(matching.begin(), matching.end(),
              [](const auto& a, const auto& b) { return a->Sequence < b->Sequence; });
    return KillListed(matching, complete);
}

int TweenSystem::KillAll(bool complete)
{
    return KillMatching([](const TweenState&) { return true; }, complete);
}

bool TweenSystem::IsTweening(const Object* target) const
{
    const auto found = m_ByTarget.find(target);
    if (!target || found == m_ByTarget.end())
        return false;
    // The key is only an address, which a new object may reuse. HasTarget also requires the
    // tween's own target to be alive, so a stale entry does not count.
    return std::any_of(found->second.begin(), found->second.end(),
                       [target](const TweenState* tween) { return tween->IsActive() && tween->HasTarget(target); });
}

bool TweenSystem::IsTweeningId(const TweenId& id) const
{
    // Id is a plain field that changes without notice to the system, so ids are searched for
    // rather than indexed. An unset id matches nothing.
    for (const auto* list : {&m_Tweens, &m_Added})
        for (const auto& tween : *list)
            if (tween->IsActive() && tween->HasId(id))
                return true;
    return false;
}

int TweenSystem::ActiveCount() const
{
    int count = 0;
    for (const auto* list : {&m_Tweens, &m_Added})
        count += static_cast<int>(std::count_if(list->begin(), list->end(), [](const auto& t) { return t->IsActive(); }));
    return count;
}

} // namespace Eng
