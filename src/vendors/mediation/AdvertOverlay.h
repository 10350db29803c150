#pragma once
// The desktop's stand-in for a full-screen advert: a canvas on top of everything with a dark
// backdrop that takes every touch, a title, a countdown text and a close button. Watching the
// countdown to its end finishes the advert as watched; the close button finishes it early (no
// reward). Made on the main thread by AdvertOverlayPresenter when a show starts; counts down on
// real time in Update, so pause and game speed do not change it; destroys itself when finished.
// Persistent across scene loads, so a show always gets its answer.

#include "engine/Behaviour.h"
#include "vendors/mediation/IAdvertPresenter.h"

#include <functional>

namespace Eng {
class Engine;
class Text;
} // namespace Eng

namespace Vendors {

class AdvertOverlay final : public Eng::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "AdvertOverlay";
    static constexpr const char* COUNTDOWN_PATH = "AdvertOverlay/Panel/Countdown";
    static constexpr const char* CLOSE_BUTTON_PATH = "AdvertOverlay/Panel/CloseButton";
    static constexpr int SORT_ORDER = 30000;

    // Builds the overlay's widgets on a new persistent root object.
    static AdvertOverlay& Create(Eng::Engine& engine, e_AdvertFormat format, double seconds,
                                 std::function<void(bool watched)> onFinished);

    AdvertOverlay(e_AdvertFormat format, double seconds, std::function<void(bool watched)> onFinished);

    double RemainingSeconds() const { return m_Remaining; }
    // Finishes the advert early, as the close button does.
    void Close();

protected:
    void Update() override;
    // Destroyed before it finished (the engine ends): reported as closed.
    void OnDestroy() override;

private:
    void Finish(bool watched);
    void ShowRemaining();

    e_AdvertFormat m_Format;
    double m_Remaining;
    std::function<void(bool watched)> m_OnFinished;
    Eng::Text* m_Countdown = nullptr;
};

// Puts every show of the mediation stand-in on screen as an AdvertOverlay of the running engine.
class AdvertOverlayPresenter final : public IAdvertPresenter {
public:
    static constexpr double DEFAULT_SECONDS = 5.0;

    explicit AdvertOverlayPresenter(double seconds = DEFAULT_SECONDS) : m_Seconds(seconds) {}

    // Main thread, with a running engine.
    void Present(e_AdvertFormat format, const std::string& adUnitId, std::function<void(bool watched)> onFinished) override;

private:
    double m_Seconds;
};

} // namespace Vendors
