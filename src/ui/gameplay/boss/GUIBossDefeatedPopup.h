#pragma once
// The popup after a boss fell: the "defeated" banner with the boss's exp and gold, then, when perks
// are switched on (PersistantData::PerksUnlocked), three perk reels to pick one perk from. Its timed
// sequence ends with BossDefeatedSequenceDone, which the waves wait for before the run goes on.
//
// Built with the HUD and initialised by it; the waves' boss-defeated sequence shows it through the
// HUD and hides it once done; the dying boss writes its exp and gold. The sequence runs on game time
// (perks set the normal game speed while the player chooses); the base popup's fades on real time.

#include "ui/core/GUIPopupWindow.h"

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Eng {
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace Eng
namespace Kav::Core::GUI {
class GUIGroup;
}

namespace Kav::Gameplay::GUI {

class GUIPerkSelection;

class GUIBossDefeatedPopup : public Metagame::GUI::GUIPopupWindow {
public:
    static constexpr float BANNER_SECONDS = 3.5f;
    static constexpr float REELS_SPIN_WAIT_SECONDS = 2.5f;
    static constexpr float BACKGROUND_ALPHA = 0.9f;
    static constexpr int32_t FIRST_REEL_ROLLS = 3;

    struct References {
        Eng::CanvasGroup* DefeatedLabelGroup = nullptr;
        Core::GUI::GUIGroup* PerkSelectionGroup = nullptr;
        Eng::Text* ExpValueText = nullptr;
        Eng::Text* GoldValueText = nullptr;
        Eng::Text* SelectPerkText = nullptr;
        Eng::CanvasGroup* SelectPerkGroup = nullptr;
        std::vector<GUIPerkSelection*> PerkSelections;
        Eng::Image* BackgroundImage = nullptr;
        // Anchored positions of the banner's start and end and of the chosen perk's destination.
        Eng::Vector3 LabelStartPos;
        Eng::Vector3 LabelEndPos;
        Eng::Vector3 UpperLeftCorner;
        Eng::Transform* StatsTransform = nullptr;
    };

    GUIBossDefeatedPopup() = default;
    explicit GUIBossDefeatedPopup(References references);

    void InitializeBossDefeatedPopup();
    void SetExpValueText(const std::string& text);
    void SetGoldValueText(const std::string& text);
    void ShowPopupWindow() override;
    void OnPerkSelected(int32_t index);

    bool BossDefeatedSequenceDone() const { return m_BossDefeatedSequenceDone; }
    // All reels take taps (the perk choice is open).
    bool WaitingForPerk() const;
    const std::string& ExpValueText() const { return m_ExpValueText; }
    const std::string& GoldValueText() const { return m_GoldValueText; }
    const std::vector<GUIPerkSelection*> PerkSelections() const;
    int32_t TimesShown() const { return m_TimesShown; }

private:
    Eng::Sequence BossDefeatedSequence();
    Eng::Sequence FinishAfterChoice();
    void FadeCanvas(Eng::CanvasGroup* group, float alpha, float seconds);
    void FadeBackground(float alpha, float seconds);

    Eng::Ref<Eng::CanvasGroup> m_DefeatedLabelGroup;
    Eng::Ref<Core::GUI::GUIGroup> m_PerkSelectionGroup;
    Eng::Ref<Eng::Text> m_ExpValueTextWidget;
    Eng::Ref<Eng::Text> m_GoldValueTextWidget;
    Eng::Ref<Eng::Text> m_SelectPerkText;
    Eng::Ref<Eng::CanvasGroup> m_SelectPerkGroup;
    std::vector<Eng::Ref<GUIPerkSelection>> m_PerkSelections;
    Eng::Ref<Eng::Image> m_BackgroundImage;
    Eng::Vector3 m_LabelStartPos;
    Eng::Vector3 m_LabelEndPos;
    Eng::Vector3 m_UpperLeftCorner;
    Eng::Ref<Eng::Transform> m_StatsTransform;
    std::vector<Eng::Vector3> m_PerkSelectionDefualtPositions;
    Eng::SequenceHandle m_Sequence;
    bool m_BossDefeatedSequenceDone = true;
    bool m_Chosen = false;
    std::string m_ExpValueText;
    std::string m_GoldValueText;
    int32_t m_TimesShown = 0;
};

} // namespace Kav::Gameplay::GUI
