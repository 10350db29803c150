#pragma once
// One upgrade cell of the panel: the stat's value, its price in the scene's currency and the button
// that buys one level. The panel initialises it (InitializeGUIUpgradesView) and checks it whenever
// the currency changes; the stat's listener chain refreshes it after every change of the stat. It
// shows only text and image states: the value (green while effects change it), the price with the
// currency's sprite tag, grey when unaffordable, "Max" in yellow at the cap.
//
// Buying goes through the tower stat set; the row decides only what is shown and clickable. Its
// listener on the stat is removed when the row is destroyed.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "gameplay/towers/e_PriceType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Eng {
class Button;
class Image;
class Text;
} // namespace Eng
namespace Kav::Core::Stats {
class AdvancedStat;
}
namespace Kav::Metagame::Towers {
class AdvancedStatTower;
class TowerStats;
} // namespace Kav::Metagame::Towers

namespace Kav::Gameplay::GUI {

class GUIStatUpgradePointerEvents;

class GUIStatUpgrade : public Eng::Behaviour {
public:
    static constexpr std::string_view MAX_TEXT = "Max";

    // The widgets of the cell; every one may be missing (the row then does without it).
    struct SceneReferences {
        Eng::Ref<Eng::Text> TextValue;
        Eng::Ref<Eng::Text> TextCost;
        Eng::Ref<Eng::Button> ButtonUpgrade;
        Eng::Ref<GUIStatUpgradePointerEvents> PointerEvents;
        // Written after the value.
        std::string TextAdd;
        // 0 means 1.
        float Multiplier = 0.0f;
        Eng::Color BuffedTextColor{0.11f, 0.94f, 0.11f, 1.0f};
        Eng::Color UnaffordableColor{0.5f, 0.5f, 0.5f, 1.0f};
        Eng::Color MaxTextColor{1.0f, 1.0f, 0.0f, 1.0f};
    };

    explicit GUIStatUpgrade(SceneReferences references);

    // stat and statOverride belong to the registry's tower stats and outlive the row. icon is the
    // rich-text sprite index of the currency. The price and value show at once.
    void InitializeGUIStatUpgrade(Metagame::Towers::AdvancedStatTower& stat, Metagame::Towers::e_PriceType priceType,
                                  int32_t icon);
    // As above, showing statOverride's value instead of the stat's own.
    void InitializeGUIStatUpgrade(Metagame::Towers::AdvancedStatTower& stat, Metagame::Towers::e_PriceType priceType,
                                  int32_t icon, const Core::Stats::AdvancedStat* statOverride);

    void UpdateStats();
    // Only while the row is shown: clickable when not capped and currencyValue reaches the price
    // (counted in GUIUpgradesView::AvailableUpgrades), grey when too expensive, "Max" when capped.
    void CheckUpgradeAvailability(float currencyValue);
    // Buys one level when the stat set can take the price and the stat is not capped.
    void OnUpgradeButton();

    float Price() const { return m_Price; }
    Metagame::Towers::AdvancedStatTower* Stat() const { return m_Stat; }

protected:
    void OnDestroy() override;

private:
    void DetachFromStat();

    SceneReferences m_References;
    Metagame::Towers::AdvancedStatTower* m_Stat = nullptr;
    const Core::Stats::AdvancedStat* m_StatOverride = nullptr;
    Metagame::Towers::TowerStats* m_TowerStats = nullptr;
    Metagame::Towers::e_PriceType m_PriceType = Metagame::Towers::e_PriceType::Exp;
    int32_t m_Icon = 0;
    float m_Price = 0.0f;
    Eng::Color m_ButtonDefaultColor = Eng::Color::White();
    Eng::Color m_ButtonDisabledColor = Eng::Color::White();
    Eng::Color m_DefaultTextColor = Eng::Color::White();
    // The listener on the stat; it holds the row weakly, since a run can wrap the stat's chain
    // (AttackSpeed) so that removal by identity misses it.
    Eng::Delegate<> m_StatListener;
};

} // namespace Kav::Gameplay::GUI
