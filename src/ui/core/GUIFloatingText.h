#pragma once
// A pooled text that pops up, drifts and fades (damage numbers, gold, level banners). The screen
// controllers own the pool (ObjectPool<GUIFloatingText>) and a template built with Create; the
// pool's objects are copies of the template made by CreateObject under the pool's parent, owned by
// the scene. A controller takes one from the pool, places it and calls ShowFloatingText (any
// phase); its tweens run on game time and it returns itself to the pool duration + 0.55 s later.
//
// The widget is one object: RectTransform, a CanvasGroup and a Text, both transparent to the
// pointer, and this behaviour.

#include "core/systems/IPoolable.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <array>
#include <cstdint>
#include <string>

namespace Eng {
class CanvasGroup;
class Engine;
class Text;
} // namespace Eng

namespace Kav::Core::GUI {

class GUIFloatingText : public Eng::Behaviour, public Systems::IPoolable {
public:
    enum class e_TextColor : int32_t { White = 0, Red = 1, LightRed = 2, Yellow = 3, Purple = 4, LightBlue = 5, Green = 6 };

    static constexpr float FADE_IN_DURATION = 0.15f;
    static constexpr float FADE_OUT_DURATION = 0.3f;
    static constexpr float SCALE_DOWN_START = 3.0f;
    static constexpr float SCALE_DOWN_DURATION = 0.15f;
    static constexpr float MOVE_X_EXTRA_DURATION = 0.45f;
    static constexpr float MOVE_Y_EXTRA_DURATION = 0.3f;
    static constexpr float MOVE_Y_DIP_DURATION = 0.15f;
    static constexpr float RETURN_EXTRA_DURATION = 0.55f;

    GUIFloatingText();

    // Builds the widget under parent (a root when null), transparent and not in any pool: the
    // template of a pool, or the tree of one of its copies.
    static GUIFloatingText& Create(Eng::Engine& engine, std::string name, Eng::Transform* parent);

    // IPoolable. A copy of this widget's settings (rectangle, text style, colours) under parent.
    IPoolable* CreateObject(ReturnCallback onReturn, Parent parent) override;
    // Stops its tweens and pending return, turns transparent and hands itself back.
    void ReturnToPool() override;

    void ShowFloatingText(const std::string& text, e_TextColor color, float fontSize, float duration,
                          bool randomPosition, float randomPositionRange, float alpha, float moveY, float moveX,
                          bool randomMoveX, bool moveYUpDown, bool scaleDown);
    // Puts the text's anchor over a world point as the field view shows it (call before
    // ShowFloatingText, whose drift starts from there). Needs a parent with a rectangle.
    void PlaceAtWorldPoint(Eng::Vector3 world);
    // White for a value outside the enumeration.
    Eng::Color GetColor(e_TextColor color) const;
    void SetColor(e_TextColor color, Eng::Color value);

    // The widgets it drives; Create sets them.
    void SetWidgets(Eng::Text* text, Eng::CanvasGroup* canvasGroup);
    Eng::Text* FloatingText() const { return m_FloatingText.Get(); }
    Eng::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }

protected:
    // A text deactivated while showing lost its return; it goes back when it is active again.
    void OnEnable() override;

private:
    Eng::Sequence ReturnAfter(float seconds);
    void StopAnimations();

    Eng::Ref<Eng::Text> m_FloatingText;
    Eng::Ref<Eng::CanvasGroup> m_CanvasGroup;
    std::array<Eng::Color, 7> m_TextColors;
    ReturnCallback m_ReturnToPool;
    Eng::SequenceHandle m_ReturnSequence;
    bool m_ReturnPending = false;
};

} // namespace Kav::Core::GUI
