#pragma once
// A clock for measuring time away from the game that the player cannot move: seconds since the
// device booted, deep sleep included, from the OS service. Any thread.

namespace KestrovaHelper {

class SteadyTime {
public:
    SteadyTime() = delete;

    static double Now();
};

} // namespace KestrovaHelper
