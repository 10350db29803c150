// Feeds arbitrary text to the save store's reader, the one Import and start-up use. Whatever it
// accepts must write back to text that reads again to the same text.

#include "kit/save/SaveGameJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KestrovaHelper::SaveGameJson;
    using KestrovaHelper::SaveMap;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SaveMap map;
    std::string error;
    if (!SaveGameJson::Read(text, map, error))
        return 0;

    const std::string written = SaveGameJson::Write(map);
    SaveMap again;
    if (!SaveGameJson::Read(written, again, error))
        std::abort(); // the store could not read what it wrote
    if (SaveGameJson::Write(again) != written)
        std::abort(); // a value changed on its way through text
    return 0;
}
