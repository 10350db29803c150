// Feeds arbitrary bytes to the inventory file's reader, the one the menu start-up runs on the file
// in the data directory. Whatever it accepts must write back to bytes that read again to the same
// records, and those bytes must be what the writer makes of them.

#include "metagame/data/nrbf/InventoryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Kav::Metagame::Items::BinaryDeserialize;
    using Kav::Metagame::Items::BinarySerialize;
    using Kav::Metagame::Items::InventoryData;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<InventoryData> inventory;
    std::string error;
    if (!BinaryDeserialize(bytes, inventory, error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            std::abort(); // a refusal is one line
        return 0;
    }
    const std::string written = BinarySerialize(inventory);
    std::vector<InventoryData> again;
    if (!BinaryDeserialize(written, again, error))
        std::abort(); // the reader refused what the writer wrote
    if (again != inventory || BinarySerialize(again) != written)
        std::abort(); // a record changed on its way through the file
    return 0;
}
