#pragma once
// What the cloud synchronisation needs of the save-conflict popup: a waiting state, the two
// summaries to choose from, and the player's choice (true: the cloud copy). The menu's popup
// registers itself while it lives; a host without a screen registers its own chooser.

#include "engine/Task.h"
#include "metagame/data/BasicSaveData.h"

namespace Kav::Metagame::Cloud {

class ISaveConflictPopup {
public:
    virtual ~ISaveConflictPopup() = default;
    virtual void ShowPopupWindow() = 0;
    virtual void ShowSaveConflictPopup(const BasicSaveData& serverSave, const BasicSaveData& deviceSave) = 0;
    virtual Eng::Task<bool> HasUserSelectedServer() = 0;
    virtual void HidePopupWindow() = 0;
};

} // namespace Kav::Metagame::Cloud
