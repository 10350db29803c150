#pragma once
// The game's privacy object, registered by the start-up with the registry (PersistantData). The
// consent flow itself is the kit's (its facade starts it); this only lets game code ask for the
// switches and the settings page without reaching into the kit. Main thread.

#include <functional>

namespace Kav::Metagame::Privacy {

class PrivacyManager {
public:
    // The kit's derived switches (KestrovaHelper::PrivacyHelper).
    bool AnalyticsAllowed() const;
    bool TrackingAllowed() const;
    bool DoNotSell() const;
};

} // namespace Kav::Metagame::Privacy
