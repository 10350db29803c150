/*
 * Holds one process-wide recorder in a function-local static, built on first use, and passes step
 * names to it while one is set.
 */
#include "metagame/state/StartUpTrace.h"

#include <utility>

namespace Kav::Metagame {

namespace {

StartUpTrace::Recorder& CurrentRecorder()
{
    static StartUpTrace::Recorder recorder;
    return recorder;
}

} // namespace

void StartUpTrace::SetRecorder(Recorder recorder) { CurrentRecorder() = std::move(recorder); }

void StartUpTrace::Record(std::string_view step)
{
    if (const Recorder& recorder = CurrentRecorder())
        recorder(step);
}

} // namespace Kav::Metagame
