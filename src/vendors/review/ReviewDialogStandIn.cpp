/*
 * Counts each dialog request and queues its scripted answer on a worker thread, which calls the
 * completion back after the delay.
 */
#include "vendors/review/ReviewDialogStandIn.h"

namespace Vendors {

void ReviewDialogStandIn::ShowReviewDialog(std::function<void(bool shown)> onComplete)
{
    std::lock_guard lock(m_Mutex);
    ++m_Requests;
    // Copied at the time of the request, so a later SetAnswer affects only requests that follow,
    // not those already queued.
    const bool shown = m_Shown;
    m_Worker.Post(m_Delay, [onComplete = std::move(onComplete), shown] {
        if (onComplete)
            onComplete(shown);
    });
}

void ReviewDialogStandIn::SetAnswer(bool shown)
{
    std::lock_guard lock(m_Mutex);
    m_Shown = shown;
}

void ReviewDialogStandIn::SetDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_Mutex);
    m_Delay = delay;
}

int ReviewDialogStandIn::RequestCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_Requests;
}

bool ReviewDialogStandIn::WaitForIdle(std::chrono::milliseconds timeout) { return m_Worker.WaitForIdle(timeout); }

} // namespace Vendors
