#pragma once
// Tweening as the game asks for it: a value of an object moves from where it is to an end value
// over a duration, with an ease, an optional delay and loops, and tells the caller when it is done.
// Game code creates tweens from behaviours, sequences and UI handlers; the implementation steps
// them once per frame in the tween phase (after the due sequences, before LateUpdate), game-time
// tweens by the scaled frame step and real-time tweens by the real one.
//
// The values tweened are the engine's own types (vectors, colours, transforms, objects); they are
// only named here, so this header stays free of engine includes.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Eng {
class Object;
class Transform;
class Tween;
struct Vector3;
struct Color;
} // namespace Eng

namespace Platform {

enum class e_Ease { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, OutBounce };

// Restart jumps back to the start value each loop; Yoyo plays every other loop backwards;
// Incremental starts each loop where the previous one ended, adding the change again.
enum class e_LoopType { Restart, Yoyo, Incremental };

enum class e_Axis { X, Y, Z };

// What a tween is known by for killing: nothing, an integer or a text. An integer and a text
// never match each other (7 is not "7"); an unset id matches nothing.
class TweenId {
public:
    TweenId() = default;
    TweenId(int id) : m_Value(id) {}
    TweenId(std::string id) : m_Value(std::move(id)) {}
    TweenId(std::string_view id) : m_Value(std::string(id)) {}
    TweenId(const char* id)
    {
        if (id)
            m_Value = std::string(id);
    }

    bool IsSet() const { return !std::holds_alternative<std::monostate>(m_Value); }
    bool operator==(const TweenId&) const = default;

private:
    std::variant<std::monostate, int, std::string> m_Value;
};

// A running tween as its creator steers it. Setters return the tween, for a fluent style right
// after creation: the delay and the relative flag only count if set before the first step; the
// rest may change at any time. On a tween that has ended, every setter does nothing.
class ITween {
public:
    virtual ~ITween() = default;

    virtual ITween& SetEase(e_Ease ease) = 0;
    // Seconds (of the tween's clock) before the start value is read and the tween starts.
    virtual ITween& SetDelay(float seconds) = 0;
    // count: plays in all (-1: without end; 0 counts as 1).
    virtual ITween& SetLoops(int count, e_LoopType type = e_LoopType::Restart) = 0;
    // The end value given at creation becomes an amount added to the start value.
    virtual ITween& SetRelative(bool relative = true) = 0;
    virtual ITween& SetId(TweenId id) = 0;
    // The object the tween belongs to, for KillByTarget and IsTweening; the tween also stops
    // silently once this object is destroyed. nullptr clears it.
    virtual ITween& SetTarget(Eng::Object* target) = 0;
    // Real time: unaffected by the game-speed factor (pauses, super speed).
    virtual ITween& SetRealTime(bool realTime = true) = 0;
    // Called once when the last loop ends (never for endless loops), or on Kill(true).
    virtual ITween& OnComplete(std::function<void()> callback) = 0;
    // Called after every step that changed the value, the last one included.
    virtual ITween& OnUpdate(std::function<void()> callback) = 0;

    virtual bool IsActive() const = 0;
    // Stops the tween where it is, without its completion; with complete, it first jumps to its
    // end value (the start value for a shake) and calls its completion.
    virtual void Kill(bool complete = false) = 0;
};

// The operations of a tweening library the game uses. Tweens of a transform target it (their
// setter never runs once it is destroyed). Shakes move around the start value and return to it
// exactly: strength is the largest offset per axis (position units, degrees or scale), vibrato
// shakes per second, randomness how far in degrees each shake may turn from the reverse of the
// previous one, snapping rounds to whole units, fadeOut lets the strength fall to 0 over the
// duration.
class ITweenSystem {
public:
    virtual ~ITweenSystem() = default;

    // Generic tweens between a getter and a setter; the getter is read at the first step after
    // the delay. Neither is called once the tween's target is destroyed.
    virtual Eng::Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration) = 0;
    virtual Eng::Tween To(std::function<Eng::Vector3()> getter, std::function<void(Eng::Vector3)> setter,
                          Eng::Vector3 end, float duration) = 0;
    virtual Eng::Tween To(std::function<Eng::Color()> getter, std::function<void(Eng::Color)> setter,
                          Eng::Color end, float duration) = 0;

    virtual Eng::Tween Move(Eng::Transform& transform, Eng::Vector3 end, float duration) = 0;
    virtual Eng::Tween LocalMoveAxis(Eng::Transform& transform, e_Axis axis, float end, float duration) = 0;
    virtual Eng::Tween Scale(Eng::Transform& transform, Eng::Vector3 end, float duration) = 0;
    virtual Eng::Tween Scale(Eng::Transform& transform, float end, float duration) = 0;
    virtual Eng::Tween Rotate(Eng::Transform& transform, Eng::Vector3 endEulerDegrees, float duration) = 0;
    virtual Eng::Tween LocalRotate(Eng::Transform& transform, Eng::Vector3 endEulerDegrees, float duration) = 0;

    virtual Eng::Tween ShakePosition(Eng::Transform& transform, float duration, Eng::Vector3 strength,
                                     int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                     bool fadeOut = true) = 0;
    virtual Eng::Tween ShakePosition(Eng::Transform& transform, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true) = 0;
    virtual Eng::Tween ShakeRotation(Eng::Transform& transform, float duration, Eng::Vector3 strength,
                                     int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                     bool fadeOut = true) = 0;
    virtual Eng::Tween ShakeRotation(Eng::Transform& transform, float duration, float strength, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true) = 0;
    virtual Eng::Tween ShakeScale(Eng::Transform& transform, float duration, Eng::Vector3 strength,
                                  int vibrato = 10, float randomness = 90.0f, bool snapping = false,
                                  bool fadeOut = true) = 0;
    virtual Eng::Tween ShakeScale(Eng::Transform& transform, float duration, float strength, int vibrato = 10,
                                  float randomness = 90.0f, bool snapping = false, bool fadeOut = true) = 0;

    // Counters: onUpdate receives the running value every step, exactly `to` at the end.
    virtual Eng::Tween FloatCounter(float from, float to, float duration, std::function<void(float)> onUpdate) = 0;
    virtual Eng::Tween IntCounter(int from, int to, float duration, std::function<void(int)> onUpdate) = 0;
    // Calls back once after the given seconds; a tween like any other (id, target, real time).
    virtual Eng::Tween DelayedCall(float seconds, std::function<void()> callback) = 0;

    // Stop every matching tween without its completion (with complete: each jumps to its end and
    // completes). Return how many were stopped.
    virtual int KillById(const TweenId& id, bool complete = false) = 0;
    virtual int KillByTarget(const Eng::Object* target, bool complete = false) = 0;
    virtual int KillAll(bool complete = false) = 0;

    virtual bool IsTweening(const Eng::Object* target) const = 0;
    virtual bool IsTweeningId(const TweenId& id) const = 0;
    // Tweens that have not ended, those waiting for their delay or their first step included.
    virtual int ActiveCount() const = 0;
};

} // namespace Platform
