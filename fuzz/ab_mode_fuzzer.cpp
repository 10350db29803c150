// Feeds arbitrary A/B mode texts to the two readers of the mode: the kit's (the mode kept in its
// store, split into phase and test name, and hashed for analytics) and the game's (the mode turned
// into the game's A/B state, and the mode remembered in the game data checked against it).

#include "FuzzSupport.h"

#include "kit/ab/AbHelper.h"
#include "kit/save/SaveGameHelper.h"
#include "metagame/ab/KestrovaAbManager.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KestrovaHelper::AbHelper;
    using KestrovaHelper::SaveGameHelper;
    using Kav::Metagame::KestrovaAbManager;
    KavFuzz::FuzzEngine::Get();
    const std::string_view text = KavFuzz::Text(data, size);

    const auto state = KestrovaAbManager::GetABStateFromString(text);
    if (state != KestrovaAbManager::e_ABState::Default && state != KestrovaAbManager::e_ABState::Chapters &&
        state != KestrovaAbManager::e_ABState::CloudSave)
        KavFuzz::Broken("a mode text gave a state that does not exist");
    (void)KestrovaAbManager::IsABModeValid(text);
    (void)KestrovaAbManager::StateName(state);

    if (!AbHelper::IsInitialised())
        AbHelper::Initialise();
    SaveGameHelper::SetString(AbHelper::MODE_KEY, text);
    std::string name;
    if (AbHelper::GetActiveMode(name)) {
        if (name.size() > text.size() || text.find(name) == std::string_view::npos)
            KavFuzz::Broken("the active test name is not part of the mode");
        const auto hash = AbHelper::ModeHash();
        if (!hash || hash->empty())
            KavFuzz::Broken("an active mode without a hash");
    }
    if (AbHelper::Mode() != text)
        KavFuzz::Broken("the stored mode did not read back");
    AbHelper::DebugResetMode();
    return 0;
}
