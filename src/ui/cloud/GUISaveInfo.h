#pragma once
// One save's panel in the save-conflict popup: gold, gems, games played and play time, and the
// button that picks this save. The popup's builder makes it and the popup binds it
// (InitializeSaveInfo) when the menu starts; SetupSaveInfo fills it when the conflict is shown.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "metagame/data/BasicSaveData.h"

#include <string>

namespace Eng {
class Button;
class Text;
} // namespace Eng

namespace Kav::Metagame::GUI {

class GUISaveConflictPopup;

class GUISaveInfo final : public Eng::Behaviour {
public:
    struct Widgets {
        Eng::Text* GoldValueText = nullptr;
        Eng::Text* GemsValueText = nullptr;
        Eng::Text* PlayedGamesText = nullptr;
        Eng::Text* PlayTimeText = nullptr;
        Eng::Button* SelectButton = nullptr;
    };

    explicit GUISaveInfo(Widgets widgets);

    void InitializeSaveInfo(GUISaveConflictPopup* owner);
    void SetupSaveInfo(const BasicSaveData& saveData);

    // "2h 5m" from an hour up, "5m 3s" below (the seconds only below an hour).
    static std::string PlayTimeText(int32_t seconds);

private:
    void OnSelect();

    Eng::Ref<Eng::Text> m_GoldValueText;
    Eng::Ref<Eng::Text> m_GemsValueText;
    Eng::Ref<Eng::Text> m_PlayedGamesText;
    Eng::Ref<Eng::Text> m_PlayTimeText;
    Eng::Ref<Eng::Button> m_SelectButton;
    Eng::Ref<GUISaveConflictPopup> m_OwnerPopup;
    bool m_Bound = false;
};

} // namespace Kav::Metagame::GUI
