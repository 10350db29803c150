#pragma once
// The banner that names a perk just taken: it pops in a second after the choice and fades out two
// real seconds later. Built with the HUD; the chosen reel calls ShowPerkActivated. Its pop runs on
// game time, its fade-out wait on real time.

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string>

namespace Eng {
class CanvasGroup;
class Text;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUIPerkActivated : public Eng::Behaviour {
public:
    static constexpr float SHOW_DELAY_SECONDS = 1.0f;
    static constexpr float POP_SECONDS = 0.3f;
    static constexpr float SHOWN_REAL_SECONDS = 2.0f;

    struct References {
        Eng::CanvasGroup* Group = nullptr;
        Eng::Text* PerkName = nullptr;
        Eng::Text* PerkDescription = nullptr;
    };

    GUIPerkActivated() = default;
    explicit GUIPerkActivated(References references);

    void ShowPerkActivated(const std::string& perkName, const std::string& perkDescription);

    const std::string& PerkName() const { return m_PerkNameText; }
    const std::string& PerkDescription() const { return m_PerkDescriptionText; }
    int32_t TimesShown() const { return m_TimesShown; }

private:
    Eng::Sequence ShowSequence();

    Eng::Ref<Eng::CanvasGroup> m_Group;
    Eng::Ref<Eng::Text> m_PerkName;
    Eng::Ref<Eng::Text> m_PerkDescription;
    Eng::SequenceHandle m_Showing;
    std::string m_PerkNameText;
    std::string m_PerkDescriptionText;
    int32_t m_TimesShown = 0;
};

} // namespace Kav::Gameplay::GUI
