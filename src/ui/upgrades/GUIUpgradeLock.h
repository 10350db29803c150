#pragma once
// The buy-the-next-line widget of one category in the menu: the lock's label, its gold price with
// the gold sprite tag and the unlock button. The panel places it after the category's last shown
// line and initialises it with the next lock (SetupUpgradeLocks), and checks it whenever the gold
// changes; its button (input phase) buys the lock and asks the panel to reveal the next line.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "gameplay/towers/UpgradeLock.h"

#include <optional>

namespace Eng {
class Button;
class Text;
} // namespace Eng

namespace Kav::Gameplay::GUI {

class GUIUpgradesView;

class GUIUpgradeLock : public Eng::Behaviour {
public:
    using UpgradeLock = Metagame::Towers::UpgradeLock;

    // The widgets of the lock; every one may be missing.
    struct SceneReferences {
        Eng::Ref<Eng::Text> Label;
        Eng::Ref<Eng::Text> Price;
        Eng::Ref<Eng::Button> UnlockButton;
        Eng::Color UnaffordableColor{0.5f, 0.5f, 0.5f, 1.0f};
    };

    explicit GUIUpgradeLock(SceneReferences references);

    // The lock is copied; view is the panel that owns this widget.
    void InitializeUpgradeLock(const UpgradeLock& lock, GUIUpgradesView& view, UpgradeLock::e_LockType lockType);
    // While it has a lock and is shown: clickable when the player has the gold (counted in
    // GUIUpgradesView::AvailableUpgrades), else grey.
    void CheckBuyAvailability();
    void OnUnlockButton();

private:
    SceneReferences m_References;
    std::optional<UpgradeLock> m_CurrentLock;
    Eng::Ref<GUIUpgradesView> m_CurrentView;
    UpgradeLock::e_LockType m_LockType = UpgradeLock::e_LockType::Offensive;
    bool m_ButtonBound = false;
    Eng::Color m_ButtonDefaultColor = Eng::Color::White();
    Eng::Color m_ButtonDisabledColor = Eng::Color::White();
    Eng::Color m_DefaultTextColor = Eng::Color::White();
};

} // namespace Kav::Gameplay::GUI
