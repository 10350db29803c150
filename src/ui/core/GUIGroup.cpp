/*
 * Switches a canvas group's alpha and pointer flags, and the canvas beside it, as one state held
 * in m_IsEnabled. Apply is where that state is written; fades and slides only animate, and their
 * completion callbacks commit it through ShowGroupImmediately. Until then m_IsEnabled keeps its
 * old value, which is what the early returns test. InitializeGroup has to come first, since the
 * other methods work on the references it finds.
 */
#include "ui/core/GUIGroup.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Kav::Core::GUI {

void GUIGroup::InitializeGroup(bool skipCheck)
{
    if (m_IsInitialized && !skipCheck)
        return;
    m_Canvas = GetComponent<Eng::Canvas>();
    m_CanvasGroup = GetComponent<Eng::CanvasGroup>();
    // Captured only at full alpha: Apply(false) leaves alpha 0 with both flags off, and a repeated
    // search on a hidden group would otherwise store those as its shown values.
    if (auto* group = m_CanvasGroup.Get(); group && group->Alpha() == 1.0f) {
        m_Interactable = group->Interactable();
        m_BlocksRaycast = group->BlocksRaycasts();
    }
    m_HasCanvas = m_Canvas.Get() != nullptr;
    if (!m_IsInitialized) {
        Apply(true);
        m_IsInitialized = true;
    }
}

void GUIGroup::Start()
{
    // The width is static, so one measurement serves every group; 0 means not yet measured, and a
    // slide started then covers no distance.
    if (m_ScreenWidth != 0.0f)
        return;
    Eng::Canvas* root = nullptr;
    // The walk goes on to the topmost transform instead of stopping at the first canvas, so the
    // outermost canvas wins over nested ones.
    for (Eng::Transform* at = &GetTransform(); at; at = at->Parent())
        if (auto* canvas = at->GetGameObject().GetComponent<Eng::Canvas>())
            root = canvas;
    if (!root)
        return;
    if (auto* rect = root->GetComponent<Eng::RectTransform>())
        m_ScreenWidth = rect->LocalRect().Width;
}

void GUIGroup::ShowGroupImmediately(bool state)
{
    if (m_IsEnabled == state)
        return;
    Apply(state);
}

void GUIGroup::Apply(bool state)
{
    m_IsEnabled = state;
    if (auto* group = m_CanvasGroup.Get()) {
        group->SetAlpha(state ? 1.0f : 0.0f);
        group->SetInteractable(state && m_Interactable);
        group->SetBlocksRaycasts(state && m_BlocksRaycast);
    }
    if (auto* canvas = m_Canvas.Get(); m_HasCanvas && canvas)
        canvas->SetEnabled(state);
}

void GUIGroup::ShowGroup(bool state)
{
    if (m_IsEnabled == state)
        return;
    Eng::GameObject& object = GetGameObject();
    if (state && !object.ActiveSelf())
        object.SetActive(true);
    Eng::CanvasGroup* group = m_CanvasGroup.Get();
    // With no alpha to fade, the state changes at once and m_TransitionDelay is not waited for.
    if (!group) {
        ShowGroupImmediately(state);
        return;
    }
    auto& tweens = Eng::TweenSystem::Of(GetEngine());
    if (!state)
        tweens.KillByTarget(group);
    // The group may be destroyed apart from its canvas group; the fade must not reach it then.
    Eng::Ref<GUIGroup> self(this);
    tweens.To([group] { return group->Alpha(); }, [group](float alpha) { group->SetAlpha(alpha); },
              state ? 1.0f : 0.0f, c_TransitionDuration)
        .SetTarget(group)
        .SetDelay(m_TransitionDelay)
        .SetEase(Eng::e_Ease::OutQuad)
        .SetRealTime(true)
        .OnComplete([self, state] {
            if (GUIGroup* owner = self.Get())
                owner->ShowGroupImmediately(state);
        });
}

void GUIGroup::ShowGroupSlideTransition(bool state, bool fromLeft, bool instant)
{
    // With a width of 1080 and fromLeft, a show moves x from -1080 to 0 and a hide from 0 to
    // -1080.
    const float offset = fromLeft ? -m_ScreenWidth : m_ScreenWidth;
    const float from = instant || !state ? 0.0f : offset;
    const float to = instant || state ? 0.0f : offset;
    Eng::Transform& transform = GetTransform();
    Eng::Vector3 position = transform.LocalPosition();
    position.x = from;
    transform.SetLocalPosition(position);
    if (state && !m_IsEnabled) {
        if (auto* group = m_CanvasGroup.Get())
            group->SetAlpha(1.0f);
        if (auto* canvas = m_Canvas.Get(); m_HasCanvas && canvas)
            canvas->SetEnabled(true);
    }
    Eng::Ref<GUIGroup> self(this);
    Eng::TweenSystem::Of(GetEngine())
        .LocalMoveAxis(transform, Eng::e_Axis::X, to, c_TransitionDuration)
        .SetEase(Eng::e_Ease::OutQuad)
        .OnComplete([self, state] {
            if (GUIGroup* owner = self.Get())
                owner->ShowGroupImmediately(state);
        });
}

void GUIGroup::EnableGroupInteractions(bool state)
{
    // m_Interactable is not updated, so the next Apply(true) puts the captured value back.
    if (auto* group = m_CanvasGroup.Get())
        group->SetInteractable(state);
}

} // namespace Kav::Core::GUI
