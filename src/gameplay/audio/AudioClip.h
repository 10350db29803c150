#pragma once
// One playable sound of the game's clip set: the clip's name in the engine's clip table, its
// length at pitch 1 and the volume it plays at. Values of content/audio.json.

#include <string>
#include <vector>

namespace Kav::Audio {

struct AudioClip {
    // Empty: no clip (plays nothing, quietly).
    std::string Name;
    float Length = 0.0f;
    float Volume = 1.0f;

    bool IsSet() const { return !Name.empty(); }
};

// A clip list: one of them is picked at random per play.
using AudioClipList = std::vector<AudioClip>;

} // namespace Kav::Audio
