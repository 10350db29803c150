/*
 * Builds a full-screen advert from UI objects and reports at most once whether it was watched.
 * Create lays out the widgets and adds the AdvertOverlay to the root; from then on the countdown
 * in Update, the close button and OnDestroy all end in Finish. m_OnFinished doubles as the state:
 * once it is taken, Update and Finish do nothing, so the caller must pass a non-empty callback.
 */
#include "vendors/mediation/AdvertOverlay.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Vendors {

namespace {

Eng::Text& AddText(Eng::Engine& engine, Eng::GameObject& parent, std::string name, Eng::Vector2 position,
                   Eng::Vector2 size, float fontSize, std::string text)
{
    Eng::RectTransform& rect = Eng::CreateUiObject(engine, std::move(name), parent);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    Eng::Text& label = *rect.GetGameObject().AddComponent<Eng::Text>();
    label.SetFontSize(fontSize);
    label.SetText(std::move(text));
    // Labels let touches through; otherwise the "X" would cover the close button beneath it.
    label.SetRaycastTarget(false);
    return label;
}

} // namespace

AdvertOverlay& AdvertOverlay::Create(Eng::Engine& engine, e_AdvertFormat format, double seconds,
                                     std::function<void(bool watched)> onFinished)
{
    Eng::Canvas& canvas = Eng::CreateCanvasObject(engine, OBJECT_NAME);
    canvas.SetSortOrder(SORT_ORDER);
    Eng::GameObject& root = canvas.GetGameObject();
    engine.DontDestroyOnLoad(&root);

    Eng::RectTransform& panel = Eng::CreateUiObject(engine, "Panel", root);
    panel.StretchToParent();
    // The backdrop takes every touch, so nothing of the game below can be pressed during the advert.
    Eng::Image& backdrop = *panel.GetGameObject().AddComponent<Eng::Image>();
    backdrop.SetColor(Eng::Color{0.05f, 0.05f, 0.08f, 0.94f});

    AddText(engine, panel.GetGameObject(), "Title", {0.0f, 200.0f}, {900.0f, 120.0f}, 72.0f,
            format == e_AdvertFormat::Rewarded ? "Rewarded advert" : "Advert");
    Eng::Text& countdown = AddText(engine, panel.GetGameObject(), "Countdown", {0.0f, 0.0f}, {900.0f, 120.0f}, 56.0f, {});

    Eng::RectTransform& close = Eng::CreateUiObject(engine, "CloseButton", panel.GetGameObject());
    // Anchor and pivot are the same corner of panel and button, so the offset of -40 is an inset:
    // the button covers 40 to 180 units from both edges.
    close.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    close.SetPivot({1.0f, 1.0f});
    close.SetAnchoredPosition({-40.0f, -40.0f});
    close.SetSizeDelta({140.0f, 140.0f});
    Eng::Image& closeImage = *close.GetGameObject().AddComponent<Eng::Image>();
    closeImage.SetColor(Eng::Color{0.85f, 0.85f, 0.85f, 1.0f});
    Eng::Button& closeButton = *close.GetGameObject().AddComponent<Eng::Button>();
    AddText(engine, close.GetGameObject(), "Label", {0.0f, 0.0f}, {140.0f, 140.0f}, 64.0f, "X")
        .SetColor(Eng::Color{0.1f, 0.1f, 0.1f, 1.0f});

    // Sits on the root, not the panel, so that destroying its own object in Finish removes the
    // whole overlay.
    AdvertOverlay& overlay = *root.AddComponent<AdvertOverlay>(format, seconds, std::move(onFinished));
    overlay.m_Countdown = &countdown;
    // Fills the countdown now, as it was created empty and would stay so until the first Update.
    overlay.ShowRemaining();
    closeButton.OnClick().Add(Eng::Delegate<>(&overlay, &AdvertOverlay::Close));
    return overlay;
}

AdvertOverlay::AdvertOverlay(e_AdvertFormat format, double seconds, std::function<void(bool watched)> onFinished)
    : m_Format(format), m_Remaining(seconds), m_OnFinished(std::move(onFinished))
{
}

void AdvertOverlay::ShowRemaining()
{
    if (!m_Countdown)
        return;
    // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" appears only at the end. The clamp
    // keeps a long last frame from showing a negative number: -1.2 would read "-1 s".
    const auto whole = static_cast<int>(std::ceil(std::max(0.0, m_Remaining)));
    const std::string seconds = std::to_string(whole) + " s";
    m_Countdown->SetText(m_Format == e_AdvertFormat::Rewarded ? "Reward in " + seconds : "Closes in " + seconds);
}

void AdvertOverlay::Update()
{
    if (!m_OnFinished)
        return;
    m_Remaining -= GetEngine().RealDeltaTime();
    ShowRemaining();
    // With 5 seconds and frames of 0.5, the tenth Update reaches 0 and finishes the advert as
    // watched.
    if (m_Remaining <= 0.0)
        Finish(true);
}

void AdvertOverlay::Close() { Finish(false); }

void AdvertOverlay::Finish(bool watched)
{
    if (!m_OnFinished)
        return;
    // Emptied before Destroy, because OnDestroy calls Finish again and would otherwise report a
    // watched advert as closed too. The local copy also lets the callback run last, independent of
    // the member.
    const auto onFinished = std::exchange(m_OnFinished, nullptr);
    GetEngine().Destroy(&GetGameObject());
    onFinished(watched);
}

void AdvertOverlay::OnDestroy() { Finish(false); }

void AdvertOverlayPresenter::Present(e_AdvertFormat format, const std::string& /*adUnitId*/,
                                     std::function<void(bool watched)> onFinished)
{
    // The returned reference is not kept, as the overlay destroys itself when it finishes. The
    // advert unit has no effect on what is shown.
    AdvertOverlay::Create(Eng::Engine::Current(), format, m_Seconds, std::move(onFinished));
}

} // namespace Vendors
