#pragma once
// The reward popup: the one queue through which every reward source shows what it paid. Sources
// queue records, then call ShowRewardsInStack once; the player steps through them with Continue
// and, when there were several, sees a summary of the currency and card records before the next
// Continue clears the popup. Payment is the sources' business: the popup only shows.
//
// Built into the menu's popup container by BuildRewardPopup (or bare, without widgets, in headless
// tests: it then keeps its read-outs only). The menu manager calls InitializeRewardPopup at its
// initialisation, after the registry's first half has cleared the previous scene's buttons. The
// pop-in animation runs on real time like the popup's fade. Main thread only.

#include "engine/Color.h"
#include "engine/Object.h"
#include "ui/core/GUIPopupWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Eng

namespace Kav::Metagame::Rewards {
class RewardData;
enum class e_RewardBasicType : int32_t;
} // namespace Kav::Metagame::Rewards

namespace Kav::Metagame::GUI {

class GUIRewardPopup : public GUIPopupWindow {
public:
    static constexpr float POP_IN_SCALE = 1.2f;
    static constexpr float POP_IN_DURATION = 0.1f;
    static constexpr float POP_SETTLE_DURATION = 0.05f;
    static constexpr std::string_view REMAINING_TEXT = "Remaining Items:  <size=120%><color=green>";

    // What one reward view shows: the single view or one small view of the summary.
    struct RewardView {
        bool Shown = false;
        bool FrameShown = false;
        std::string Frame;
        std::string Icon;
        std::string Label;
        std::string Value;
        Eng::Color ValueColor = Eng::Color::White();
    };

    // One view's widgets; any may be missing.
    struct RewardViewWidgets {
        Eng::Ref<Eng::GameObject> Root;
        Eng::Ref<Eng::Image> Frame;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> Label;
        Eng::Ref<Eng::Text> Value;
    };

    // The pictures the popup puts into its views (sprite names; content).
    struct Sprites {
        std::string GoldIcon = "GoldIcon";
        std::string GemsIcon = "GemIcon";
        std::string SmallKeyIcon = "SmallKeyIcon";
        std::string BigKeyIcon = "BigKeyIcon";
        std::string SuperSpeedIcon = "SuperSpeedIcon";
        std::string DefaultFrame = "RewardFrame";
        std::string UncommonFrame = "RewardFrame";
        std::string RareFrame = "RewardFrame";
        std::string EpicFrame = "RewardFrame";
        std::string LegendaryFrame = "RewardFrame";
    };

    struct Widgets {
        // The single view's group; its transform pops in.
        RewardViewWidgets Single;
        Eng::Ref<Eng::GameObject> SummaryGroup;
        Eng::Ref<Eng::GameObject> RemainingGroup;
        Eng::Ref<Eng::Text> RemainingText;
        Eng::Ref<Eng::Button> ContinueButton;
        // Makes the small view of the summary at this index (under the summary group).
        std::function<RewardViewWidgets(int32_t index)> CreateSummaryView;
    };

    GUIRewardPopup();
    explicit GUIRewardPopup(Widgets widgets);
    GUIRewardPopup(Widgets widgets, Sprites sprites);
    ~GUIRewardPopup() override;

    // Wires the continue button and publishes the popup as the menu's reward popup.
    void InitializeRewardPopup();

    // Appends the record unless this very record is queued already; several records make a
    // summary.
    void AddRewardToStack(std::shared_ptr<const Rewards::RewardData> reward);
    // Shows the record at the current index, opening the popup if it is hidden.
    void ShowRewardsInStack();
    // The next record, else the summary (when there were several), else the popup closes.
    void OnButtonContinue();
    void ClearRewardPopup();
    bool HasRewards() const { return !m_RewardsStack.empty(); }
    const Widgets& GetWidgets() const { return m_Widgets; }

    std::string GetBasicRewardSprite(Rewards::e_RewardBasicType type) const;
    static std::string GetBasicRewardLabel(Rewards::e_RewardBasicType type);
    // 1 uncommon, 2 rare, 3 epic, 4 legendary, anything else the default frame.
    std::string GetCardFrameSprite(int32_t rarity) const;

    // Read-outs.
    bool IsOpen() const { return m_Open; }
    int32_t CurrentStackIndex() const { return m_CurrentStackIndex; }
    std::size_t QueuedRewards() const { return m_RewardsStack.size(); }
    bool Multiple() const { return m_Multiple; }
    const RewardView& SingleView() const { return m_SingleView; }
    bool SingleViewShown() const { return m_SingleViewShown; }
    bool SummaryShown() const { return m_SummaryShown; }
    bool RemainingShown() const { return m_RemainingShown; }
    const std::string& RemainingText() const { return m_RemainingText; }
    const std::vector<RewardView>& SummaryViews() const { return m_SummaryViews; }
    int32_t ClaimSoundsPlayed() const { return m_ClaimSoundsPlayed; }

protected:
    void OnDestroy() override;

private:
    void FillSingleView(const Rewards::RewardData& reward);
    void PopSingleViewIn();
    void PlayClaimSound();
    void SetSingleViewShown(bool shown);
    void SetSummaryShown(bool shown);
    void SetRemaining(bool shown, const std::string& text);
    static void Apply(const RewardView& view, const RewardViewWidgets& widgets);

    Widgets m_Widgets;
    Sprites m_Sprites;
    bool m_ContinueBound = false;
    bool m_Open = false;
    std::vector<std::shared_ptr<const Rewards::RewardData>> m_RewardsStack;
    int32_t m_CurrentStackIndex = 0;
    bool m_Multiple = false;
    RewardView m_SingleView;
    bool m_SingleViewShown = true;
    bool m_SummaryShown = false;
    bool m_RemainingShown = false;
    std::string m_RemainingText;
    // The summary's small views, made on demand and reused; their widgets by the same index.
    std::vector<RewardView> m_SummaryViews;
    std::vector<RewardViewWidgets> m_SummaryWidgets;
    int32_t m_ClaimSoundsPlayed = 0;
};

} // namespace Kav::Metagame::GUI
