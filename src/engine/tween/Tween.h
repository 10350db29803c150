#pragma once
// The handle of one tween, returned by every TweenSystem operation. It does not own the tween:
// dropping the handle leaves the tween running, and a handle kept after the tween ended (or after
// the engine is gone) reports IsActive() false and ignores every call. Copies steer the same tween.
//
//     tweens.Move(transform, target, 0.5f).SetEase(e_Ease::InQuad).SetDelay(0.2f).OnComplete([...] {...});

#include "platform/Tween.h"

#include <memory>

namespace Eng {

class TweenState;

using e_Ease = Platform::e_Ease;
using e_LoopType = Platform::e_LoopType;
using e_Axis = Platform::e_Axis;
using TweenId = Platform::TweenId;

class Tween final : public Platform::ITween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenState>& state) : m_State(state) {}

    Tween& SetEase(Platform::e_Ease ease) override;
    Tween& SetDelay(float seconds) override;
    Tween& SetLoops(int count, Platform::e_LoopType type = Platform::e_LoopType::Restart) override;
    Tween& SetRelative(bool relative = true) override;
    Tween& SetId(Platform::TweenId id) override;
    Tween& SetTarget(Object* target) override;
    Tween& SetRealTime(bool realTime = true) override;
    Tween& OnComplete(std::function<void()> callback) override;
    Tween& OnUpdate(std::function<void()> callback) override;

    bool IsActive() const override;
    void Kill(bool complete = false) override;

private:
    // The record while the tween has not ended, else nullptr.
    std::shared_ptr<TweenState> Live() const;

    std::weak_ptr<TweenState> m_State;
};

} // namespace Eng
