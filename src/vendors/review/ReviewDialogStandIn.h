#pragma once
// The platform's in-app review dialog as a stand-in: each request is answered from its own thread
// after a delay, with the scripted answer (shown, or could not be shown). Tests script the answer
// and the delay and wait for the answers with WaitForIdle. Thread-safe.

#include "platform/Review.h"
#include "vendors/webview/CallbackWorker.h"

#include <chrono>
#include <mutex>

namespace Vendors {

class ReviewDialogStandIn final : public Platform::IReviewDialog {
public:
    void ShowReviewDialog(std::function<void(bool shown)> onComplete) override;

    void SetAnswer(bool shown);
    void SetDelay(std::chrono::milliseconds delay);
    int RequestCount() const;
    bool WaitForIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    mutable std::mutex m_Mutex;
    bool m_Shown = true;
    std::chrono::milliseconds m_Delay{0};
    int m_Requests = 0;
    CallbackWorker m_Worker;
};

} // namespace Vendors
