#pragma once
// The chapter's scenery, by name: a layout of content/environments.json, which holds everything the
// run reads of it (spawn points, spawn radius, run-speed factor). Part of the chapter's content.

#include <string>

namespace Eng {
class ContentReader;
}

namespace Kav::Metagame::Progression {

struct ChapterEnvironment {
    std::string Name;
};

void Read(Eng::ContentReader& reader, ChapterEnvironment& environment);

} // namespace Kav::Metagame::Progression
