#pragma once
// The recorder hook of the start-up: every initialisation step of the registry, the menu's start-up
// and the minimal collaborators they call reports its name here, in the order it runs. Nothing is
// kept unless a recorder is installed (tests install one to check the order). Static; main thread
// only. The registry removes the recorder when it dies.

#include <functional>
#include <string_view>

namespace Kav::Metagame {

class StartUpTrace {
public:
    using Recorder = std::function<void(std::string_view step)>;

    // Replaces the recorder; {} removes it.
    static void SetRecorder(Recorder recorder);
    // Step names are "Class.Operation".
    static void Record(std::string_view step);
};

} // namespace Kav::Metagame
