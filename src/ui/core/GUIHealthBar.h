#pragma once
// A pooled health bar (enemies' bars in the run): a main fill that follows a change at once and a
// trailing fill that follows it after a delay, with an optional "current/max" text. The run screen
// owns the pool (ObjectPool<GUIHealthBar>) and a template built with Create; the pool's bars are
// copies made by CreateObject under the pool's parent, owned by the scene. Callers change the bar
// from any phase; the fills move at the end of each frame, on game time.
//
// The widget: an object with RectTransform, CanvasGroup, GUIGroup and this behaviour; children
// "HealthChange" (the trailing fill, drawn first), "Health" (the main fill) and, when asked for,
// "HealthText". Nothing of it takes the pointer.

#include "core/systems/IPoolable.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string>

namespace Eng {
class Engine;
class Image;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIGroup;

class GUIHealthBar : public Eng::Behaviour, public Systems::IPoolable {
public:
    // Builds the widget under parent (a root when null), shown and full, in no pool.
    static GUIHealthBar& Create(Eng::Engine& engine, std::string name, Eng::Transform* parent, bool withText);

    // IPoolable. A copy of this bar's settings (rectangle, fills' look, text, durations) under
    // parent, hidden at once.
    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override;
    // Hides at once, resets to full (1 of 1) and hands itself back.
    void ReturnToPool() override;
    void RemoveHealthBar() { ReturnToPool(); }

    void ShowHealthBar();
    // Puts the bar over a world point as the field view shows it. Needs a parent with a rectangle.
    void PlaceAtWorldPoint(Eng::Vector3 world);
    // Writes "current/max" (current 0 when negative) and moves both fills towards current / max;
    // a later change wins over an earlier one. A maximum of 0 or less shows an empty bar.
    void ChangeHealthbar(int32_t maxHealth, int32_t curHealth);

    void SetWidgets(GUIGroup* group, Eng::Image* actualHealth, Eng::Image* actualHealthChange, Eng::Text* healthText);
    GUIGroup* Group() const { return m_Group.Get(); }
    Eng::Image* ActualHealth() const { return m_ActualHealth.Get(); }
    Eng::Image* ActualHealthChange() const { return m_ActualHealthChange.Get(); }
    Eng::Text* HealthText() const { return m_HealthText.Get(); }

    float HealthbarLerpDuration() const { return m_HealthbarLerpDuration; }
    void SetHealthbarLerpDuration(float seconds) { m_HealthbarLerpDuration = seconds; }
    float HealthbarChangeDelay() const { return m_HealthbarChangeDelay; }
    void SetHealthbarChangeDelay(float seconds) { m_HealthbarChangeDelay = seconds; }

protected:
    // Deactivation ends the fill animations: the fills take the values they were heading for.
    void OnDisable() override;

private:
    Eng::Sequence AnimateFill(Eng::Ref<Eng::Image> image, float target, float delay);
    // Both fills at the latest change's value.
    void ShowTargetFill();

    Eng::Ref<GUIGroup> m_Group;
    Eng::Ref<Eng::Image> m_ActualHealth;
    Eng::Ref<Eng::Image> m_ActualHealthChange;
    Eng::Ref<Eng::Text> m_HealthText;
    float m_HealthbarLerpDuration = 0.15f;
    float m_HealthbarChangeDelay = 0.5f;
    float m_TargetFill = 1.0f;
    ReturnCallback m_ReturnToPool;
};

} // namespace Kav::Core::GUI
