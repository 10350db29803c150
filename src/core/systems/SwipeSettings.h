#pragma once
// How quick and how long a horizontal gesture must be to count as a swipe.

namespace Eng {
class ContentReader;
}

namespace Kav::Core::Systems {

struct SwipeSettings {
    float TimeThreshold = 0.5f;     // seconds a swipe may take
    float ScreenPercentage = 0.15f; // horizontal distance, as a share of the screen width
};

void Read(Eng::ContentReader& reader, SwipeSettings& settings);

} // namespace Kav::Core::Systems
