#pragma once
// The platform's in-app review dialog, force-shown. The answer comes from a thread of the
// platform's; the caller hands it to the main thread. The host installs one implementation.

#include <functional>

namespace Platform {

class IReviewDialog {
public:
    virtual ~IReviewDialog() = default;
    // Asks the platform to show its review dialog; onComplete(true) once it was shown and
    // dismissed, onComplete(false) when the platform could not show it. Called exactly once.
    virtual void ShowReviewDialog(std::function<void(bool shown)> onComplete) = 0;
};

} // namespace Platform
