#pragma once
// The engine's tweening kind. It owns every live tween and steps them in the tween phase of each
// frame (after the due sequences, before LateUpdate): game-time tweens by Engine::DeltaTime(),
// real-time tweens by Engine::RealDeltaTime(), so the game-speed factor moves only the former.
// Made on first use by the engine (TweenSystem::Of(engine)); destroyed with it, after every game
// object, ending every tween.
//
// A tween reads its start value when its delay has elapsed, at its first step; a tween created
// during the tween step (in a completion callback, say) takes its first step in the next frame,
// and one killed during the step is skipped at once. Completion and update callbacks may create
// and kill tweens freely. At the end the setter receives exactly the end value (a shake: the start
// value). Unless set otherwise a tween eases out-quad (a shake: linear) and runs on game time.
//
// The UI model tweens its widgets through the generic To, with its own getter and setter and the
// widget as the target, so that the tween stops with the widget and is killed with it:
//
//     tweens.To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); },
//               0.0f, 0.3f).SetTarget(group).SetRealTime();
//     tweens.To([image] { return image->GetColor(); }, [image](Eng::Color c) { image->SetColor(c); },
//               selectedColor, 0.3f).SetTarget(image);
//
// Capturing the widget's raw pointer is safe there: the getter and setter are never called once
// the target is destroyed (or is being destroyed).

#include "engine/Color.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"
#include "platform/Tween.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Eng {

enum class e_ShakeChannel;
struct ShakeSettings;

class TweenSystem final : public IEngineModule, public Platform::ITweenSystem, private ITweenTargetIndex {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem& Of(Engine& engine) { return engine.GetModule<TweenSystem>(); }

    void Step(e_FramePhase phase) override;

    Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) override;
    Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
             float duration) override;
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) override;

    // World position.
    Tween Move(Transform& transform, Vector3 end, float duration) override;
    Tween LocalMoveAxis(Transform& transform, e_Axis axis, float end, float duration) override;
    // Local scale; the float form scales every axis to it.
    Tween Scale(Transform& transform, Vector3 end, float duration) override;
    Tween Scale(Transform& transform, float end, float duration) override;
    // World (Rotate) or local (LocalRotate) rotation to Euler angles in degrees, each angle the short
    // way round; relative, the amounts are turned in full (a relative 360 about y is a whole turn).
    Tween Rotate(Transform& transform, Vector3 endEulerDegrees, float duration) override;
    Tween LocalRotate(Transform& transform, Vector3 endEulerDegrees, float duration) override;

    // Shakes of the local position, rotation or scale.
    Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;
    Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;
    Tween ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;
    Tween ShakeRotation(Transform& transform, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;
    Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;
    Tween ShakeScale(Transform& transform, float duration, float strength, int vibrato = 10,
                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true) override;

    Tween FloatCounter(float from, float to, float duration, std::function<void(float)> onUpdate) override;
    Tween IntCounter(int from, int to, float duration, std::function<void(int)> onUpdate) override;
    Tween DelayedCall(float seconds, std::function<void()> callback) override;

    int KillById(const TweenId& id, bool complete = false) override;
    int KillByTarget(const Object* target, bool complete = false) override;
    int KillAll(bool complete = false) override;

    bool IsTweening(const Object* target) const override;
    bool IsTweeningId(const TweenId& id) const override;
    int ActiveCount() const override;

private:
    Tween Add(std::shared_ptr<TweenState> state, float duration);
    Tween Shake(Transform& transform, e_ShakeChannel channel, const ShakeSettings& settings);
    template <class Match>
    int KillMatching(Match match, bool complete);
    // Kills the given tweens (alive at the call) in creation order.
    int KillListed(std::vector<std::shared_ptr<TweenState>>& matching, bool complete);
    void TargetChanged(TweenState& tween, const Object* previous, const Object* target) override;
    void Unindex(TweenState& tween, const Object* target);
    // Drops a tween the system no longer holds.
    void Forget(TweenState& tween);

    Engine& m_Engine;
    std::vector<std::shared_ptr<TweenState>> m_Tweens;
    // Made during the step; they join m_Tweens when it is over.
    std::vector<std::shared_ptr<TweenState>> m_Added;
    bool m_Stepping = false;
    uint64_t m_NextSequence = 0;
    // The held tweens (m_Tweens and m_Added) that have a target, by target; an entry goes when the
    // tween is dropped or retargeted. The tweens of a target are few, so a list each is enough.
    std::unordered_map<const Object*, std::vector<TweenState*>> m_ByTarget;
};

} // namespace Eng
