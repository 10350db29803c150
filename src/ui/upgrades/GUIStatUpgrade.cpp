/*
 * Shows one stat's value and price and buys levels of it. Initialisation binds the row to a stat
 * and registers a listener, through which UpdateStats rewrites the value and caches the price.
 * CheckUpgradeAvailability compares that cached price with the currency passed in, so UpdateStats
 * has to have run first. Clicks and held presses both arrive at OnUpgradeButton, which checks
 * again before it buys.
 */
#include "ui/upgrades/GUIStatUpgrade.h"

#include "core/stats/AdvancedStat.h"
#include "core/systems/FormatNumber.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/audio/AudioClips.h"
#include "gameplay/audio/AudioManager.h"
#include "gameplay/towers/AdvancedStatTower.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/state/PersistantData.h"
#include "ui/core/GUICore.h"
#include "ui/upgrades/GUIStatUpgradePointerEvents.h"
#include "ui/upgrades/GUIUpgradesView.h"
#include "ui/upgrades/SpriteTag.h"

#include <string>
#include <utility>

namespace Kav::Gameplay::GUI {

using Core::Systems::FormatNumber;

namespace {

// Halves the colour but forces full opacity: (0.8, 0.6, 0.4) at any alpha becomes (0.4, 0.3, 0.2,
// 1).
Eng::Color HalfBright(Eng::Color color) { return {color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f}; }

} // namespace

GUIStatUpgrade::GUIStatUpgrade(SceneReferences references) : m_References(std::move(references)) {}

void GUIStatUpgrade::InitializeGUIStatUpgrade(Metagame::Towers::AdvancedStatTower& stat,
                                              Metagame::Towers::e_PriceType priceType, int32_t icon)
{
    InitializeGUIStatUpgrade(stat, priceType, icon, nullptr);
}

void GUIStatUpgrade::InitializeGUIStatUpgrade(Metagame::Towers::AdvancedStatTower& stat,
                                              Metagame::Towers::e_PriceType priceType, int32_t icon,
                                              const Core::Stats::AdvancedStat* statOverride)
{
    if (!Metagame::PersistantData::Instance) {
        Eng::Log::Error("Upgrade row initialised without the registry; it stays idle");
        return;
    }
    // A second initialisation (a new scene's stats) must not leave the old listener behind.
    DetachFromStat();
    m_TowerStats = &Metagame::PersistantData::GetTowerStats();
    m_Stat = &stat;
    m_StatOverride = statOverride;
    m_PriceType = priceType;
    m_Icon = icon;

    if (Eng::Button* button = m_References.ButtonUpgrade.Get()) {
        Core::GUI::GUICore::AddOnClick(*button, Eng::Delegate<>(this, &GUIStatUpgrade::OnUpgradeButton));
        // The normal colour is taken from the widget itself, so the look set by the layout is what
        // an affordable row returns to; without an image it stays white.
        if (auto* image = button->GetComponent<Eng::Image>())
            m_ButtonDefaultColor = image->GetColor();
        m_ButtonDisabledColor = HalfBright(m_ButtonDefaultColor);
    }

    // Captures a reference rather than this, so a call arriving after the row is gone finds null
    // and does nothing.
    const Eng::Ref<GUIStatUpgrade> self(this);
    m_StatListener = Eng::Delegate<>([self] {
        if (GUIStatUpgrade* row = self.Get())
            row->UpdateStats();
    });
    // Registered after the stat, override, price type and icon are stored, because UpdateStats
    // reads all of them.
    stat.AddValueChangedCallback(m_StatListener);

    // Held presses repeat the same handler as a click, so every repeat passes the price and cap
    // checks again.
    if (GUIStatUpgradePointerEvents* pointer = m_References.PointerEvents.Get())
        pointer->Initialize(Eng::Delegate<>(this, &GUIStatUpgrade::OnUpgradeButton));
}

void GUIStatUpgrade::UpdateStats()
{
    if (!m_Stat)
        return;
    // The override replaces only the number shown; text colour, price and cap still come from
    // m_Stat. A value of 0.5 with Multiplier 100 is formatted as 50, followed by TextAdd.
    float value = m_StatOverride ? m_StatOverride->Value() : m_Stat->Value();
    if (m_References.Multiplier != 0.0f)
        value *= m_References.Multiplier;
    if (Eng::Text* text = m_References.TextValue.Get()) {
        text->SetText(FormatNumber::NormalFormat(value) + m_References.TextAdd);
        text->SetColor(m_Stat->HasStatEffect() ? m_References.BuffedTextColor : m_DefaultTextColor);
    }
    // The price is refreshed even at the cap, but the label is then left alone so that it does not
    // overwrite the "Max" text.
    m_Price = m_Stat->GetPrice(m_PriceType);
    if (!m_Stat->IsMaxed())
        if (Eng::Text* cost = m_References.TextCost.Get())
            cost->SetText(SpriteTag(m_Icon) + FormatNumber::LetterFormat(m_Price));
}

void GUIStatUpgrade::CheckUpgradeAvailability(float currencyValue)
{
    // ActiveSelf looks at the row's own flag, so a row switched off itself is neither updated nor
    // counted.
    if (!m_Stat || !GetGameObject().ActiveSelf())
        return;
    Eng::Button* button = m_References.ButtonUpgrade.Get();
    Eng::Image* buttonImage = button ? button->GetComponent<Eng::Image>() : nullptr;
    Eng::Text* cost = m_References.TextCost.Get();

    if (m_Stat->IsMaxed()) {
        if (button)
            button->SetInteractable(false);
        if (buttonImage)
            buttonImage->SetEnabled(false);
        if (cost) {
            cost->SetText(std::string(MAX_TEXT));
            cost->SetColor(m_References.MaxTextColor);
        }
        return;
    }
    // Meeting the price exactly is enough: at a price of 20, a currency of 20 enables the button
    // and 19.5 does not.
    const bool affordable = currencyValue >= m_Price;
    if (button)
        button->SetInteractable(affordable);
    if (buttonImage)
        buttonImage->SetColor(affordable ? m_ButtonDefaultColor : m_ButtonDisabledColor);
    if (cost)
        cost->SetColor(affordable ? m_DefaultTextColor : m_References.UnaffordableColor);
    // Only ever adds, so the total is right only when the counter is reset before each pass over
    // the rows.
    if (affordable)
        ++GUIUpgradesView::AvailableUpgrades;
}

// Pointer repeats call this directly, without going through the button's interactable state, so
// affordability and the cap are tested here too.
void GUIStatUpgrade::OnUpgradeButton()
{
    if (!m_Stat || !m_TowerStats || !Metagame::PersistantData::Instance)
        return;
    if (!m_TowerStats->CanUpgradeStat(m_Price) || m_Stat->IsMaxed())
        return;
    // Remembered because the level is how the row learns whether the purchase went through.
    const int32_t level = m_Stat->Level();
    m_TowerStats->UpgradeStat(*m_Stat, m_PriceType);
    // The stat set may still refuse (a fallen tower); a refused upgrade plays nothing.
    if (m_Stat->Level() != level)
        Audio::AudioManager::PlaySound(Audio::AudioClips::LevelUp);
}

// Runs both before a new binding and on destruction. The registry check comes before m_Stat is
// used, since that pointer dangles once the registry is gone. Clearing the listener makes a
// repeated call harmless.
void GUIStatUpgrade::DetachFromStat()
{
    // The stats die with the registry; after it they need no detaching.
    if (m_Stat && m_StatListener && Metagame::PersistantData::Instance)
        m_Stat->RemoveValueChangedCallback(m_StatListener);
    m_StatListener = nullptr;
}

void GUIStatUpgrade::OnDestroy() { DetachFromStat(); }

} // namespace Kav::Gameplay::GUI
