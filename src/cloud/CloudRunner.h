#pragma once
// The persistent object on which the cloud synchronisation and the sign-in run their sequences:
// it survives scene loads (the conflict check reloads the menu scene while it runs) and dies with
// the engine. Created on first use by Start; main thread only.

#include "engine/Behaviour.h"
#include "engine/Sequence.h"

#include <string>

namespace Kav::Metagame::Cloud {

class CloudRunner final : public Eng::Behaviour {
public:
    static constexpr const char* OBJECT_NAME = "CloudServices";

    // Runs the sequence on the persistent object; false (the sequence dropped, an error logged)
    // without a running engine.
    static bool Start(Eng::Sequence sequence, std::string name);
    // Tests: forgets the instance, as at process start.
    static void Reset();

protected:
    void OnDestroy() override;
};

} // namespace Kav::Metagame::Cloud
