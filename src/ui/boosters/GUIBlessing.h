#pragma once
// One blessing's panel in the blessings popup: its booster's name, description, icon and time left,
// the advert button (adds AdTimeInSeconds, counted against the placement's cap at the press, with
// the cap countdown once capped), the gem button (GemTimeInSeconds for GemPrice through the
// confirm-purchase popup) and, during the menu tutorial, a free button. Every time added shows a
// booster record on the reward popup. Built by the store view's builder; initialised by the
// blessings popup at the menu's start. Main thread only.

#include "engine/Delegate.h"
#include "engine/Object.h"
#include "engine/Behaviour.h"

#include <cstdint>
#include <string>

namespace Eng {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Eng
namespace Kav::Metagame::Towers {
struct BlessingData;
}

namespace Kav::Metagame::GUI {

class GUIConfirmPurchasePopup;

class GUIBlessing : public Eng::Behaviour {
public:
    static constexpr const char* INACTIVE_TEXT = "<color=#FFA097>Inactive";

    struct Widgets {
        Eng::Ref<Eng::Text> Title;
        Eng::Ref<Eng::Text> Description;
        Eng::Ref<Eng::Image> Icon;
        Eng::Ref<Eng::Text> RemainingTime;
        Eng::Ref<Eng::GameObject> ActiveFrame;
        Eng::Ref<Eng::Button> AdButton;
        Eng::Ref<Eng::Text> AdTimeText;
        Eng::Ref<Eng::Text> CapText;
        Eng::Ref<Eng::GameObject> AdInfoGroup;
        Eng::Ref<Eng::GameObject> CappedGroup;
        Eng::Ref<Eng::Text> CappedTime;
        Eng::Ref<Eng::Button> GemButton;
        Eng::Ref<Eng::Text> GemTimeText;
        Eng::Ref<Eng::Text> GemPriceText;
        Eng::Ref<Eng::Button> FreeButton;
        Eng::Ref<GUIConfirmPurchasePopup> ConfirmPopup;
    };

    GUIBlessing() = default;
    explicit GUIBlessing(Widgets widgets) : m_Widgets(std::move(widgets)) {}
    ~GUIBlessing() override;

    void InitializeBlessing(Towers::BlessingData& blessing, bool freeOffer);
    void OnAdButton();
    void OnGemsButton();
    void OnFreeButton();
    void AddTimeForAd();
    void AddTimeForGems();
    void CheckCappedState();

    // Read-outs.
    bool Capped() const { return m_Capped; }
    const std::string& CapTextShown() const { return m_CapText; }
    const std::string& CappedTimeShown() const { return m_CappedTimeText; }
    const std::string& RemainingTimeShown() const { return m_RemainingText; }
    bool FreeButtonShown() const { return m_FreeShown; }

protected:
    void OnDestroy() override;

private:
    void UpdateRemainingTime();
    void UpdatePriceColour();
    void AddBlessingTime(int32_t seconds);
    void CapCountdown();
    void SetCountdownRegistered(bool registered);
    void SetFreeShown(bool shown);
    void Unsubscribe();

    Widgets m_Widgets;
    Towers::BlessingData* m_Blessing = nullptr;
    bool m_Capped = false;
    bool m_CapKnown = false;
    std::string m_CapText;
    std::string m_CappedTimeText;
    std::string m_RemainingText;
    bool m_FreeShown = false;
    int32_t m_CapRemaining = 0;
    bool m_CountdownRegistered = false;
    Eng::Delegate<> m_UpdateListener;
    Eng::Delegate<> m_GemListener;
    Eng::Delegate<> m_CapTick;
};

} // namespace Kav::Metagame::GUI
