#pragma once
// One slot-machine reel of the boss-defeated popup: it draws three perks from the card settings'
// perk pool, spins a strip of their icons and stops on the first, which is the perk it offers. A tap
// while it is interactable reports its index to the popup and then applies its perk to the tower,
// adds the perk's icon to the pause menu and shows the perk banner.
//
// Built with the HUD under the popup's reel group; the popup starts it (StartRoll) from its timed
// sequence. The spin runs on game time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Eng {
class Button;
class Image;
class Text;
class Transform;
} // namespace Eng
namespace Kav::Metagame::Cards {
class Card;
}

namespace Kav::Gameplay::GUI {

class GUIPerkSelection : public Eng::Behaviour {
public:
    static constexpr int32_t PERKS_PER_REEL = 3;
    static constexpr float STEP_SECONDS = 0.1f;
    static constexpr float SHAKE_STRENGTH_Y = 30.0f;
    static constexpr float STOP_SCALE = 1.5f;

    struct References {
        Eng::Transform* ImagesParent = nullptr;
        std::vector<Eng::Image*> Images;
        Eng::Button* PerkButton = nullptr;
        Eng::Text* PerkName = nullptr;
        // The strip's step: the reel window's width.
        float MoveOffset = 0.0f;
    };

    GUIPerkSelection() = default;
    explicit GUIPerkSelection(References references);

    void StartRoll(int32_t rolls, std::function<void(int32_t)> onClick, int32_t index);
    void EnableInteraction(bool state) { m_CanInteract = state; }
    void OnPerkButton();

    bool CanInteract() const { return m_CanInteract; }
    bool Spinning() const { return m_Spinning; }
    int32_t Index() const { return m_Index; }
    // The perk this reel offers (its first draw); nullptr before a roll.
    Metagame::Cards::Card* OfferedPerk() const { return m_PerksCards[0]; }
    const std::array<Metagame::Cards::Card*, PERKS_PER_REEL>& PerkCards() const { return m_PerksCards; }
    const std::string& PerkNameText() const { return m_PerkNameText; }

private:
    Eng::Sequence Spin(int32_t steps);
    void ShowName(const Metagame::Cards::Card* perk);

    Eng::Ref<Eng::Transform> m_ImagesParent;
    std::vector<Eng::Ref<Eng::Image>> m_Images;
    Eng::Ref<Eng::Button> m_PerkButton;
    Eng::Ref<Eng::Text> m_PerkName;
    float m_MoveOffset = 0.0f;
    bool m_CanInteract = false;
    bool m_Spinning = false;
    bool m_Bound = false;
    std::function<void(int32_t)> m_OnButtonCallback;
    std::array<Metagame::Cards::Card*, PERKS_PER_REEL> m_PerksCards{};
    int32_t m_Index = 0;
    std::string m_PerkNameText;
};

} // namespace Kav::Gameplay::GUI
