#pragma once
// The saved state of a quest; its number is what the quest section stores.

#include <cstdint>

namespace Kav::Metagame::Quests {

enum class e_QuestState : int32_t { Available = 0, Claimable = 1, Completed = 2 };

} // namespace Kav::Metagame::Quests
