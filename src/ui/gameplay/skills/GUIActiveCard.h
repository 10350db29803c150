#pragma once
// One skill button of the run: pressing it uses its active card. It shows whether the tower's mana
// pays for the card (own colours, or the unusable grey), drains its icon while the card's effect runs
// and refills it during the cooldown, flashes and plays the ready sound when the mana first
// suffices, and shakes every 10 s while it is usable to remind the player.
//
// Built by the HUD (GUIGameplayManager::SetupGUIActiveCard) for each equipped active card when the
// run's skill bar is set up; lives with the run's screen. The skill bar's timed sequences drive its
// fill; the tower's mana changes re-check it (CheckUsability) from any phase.

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

#include <cstdint>

namespace Eng {
class Button;
class Image;
} // namespace Eng

namespace Kav::Metagame::Cards {
class ActiveCard;
}

namespace Kav::Gameplay::GUI {

class GUIActiveCard : public Eng::Behaviour {
public:
    static constexpr const char* NO_TARGETS_TEXT = "No Targets";
    static constexpr float NO_TARGETS_INTERVAL_SECONDS = 1.0f;
    static constexpr Eng::Color UNUSABLE_COLOR{0.47f, 0.63f, 0.63f, 1.0f};
    static constexpr float READY_SCALE = 3.5f;
    static constexpr float READY_SECOND_SCALE = 1.5f;
    static constexpr float READY_PULSE_SECONDS = 0.15f;
    static constexpr float READY_SECOND_DELAY_SECONDS = 0.3f;
    static constexpr float ACTIVE_PULSE_SCALE = 1.1f;
    static constexpr float REMINDER_FIRST_MIN_SECONDS = 3.0f;
    static constexpr float REMINDER_FIRST_MAX_SECONDS = 8.0f;
    static constexpr float REMINDER_INTERVAL_SECONDS = 10.0f;
    static constexpr float REMINDER_SHAKE_SECONDS = 0.7f;

    struct References {
        Eng::Button* Button = nullptr;
        Eng::Image* CardIconBG = nullptr;
        // Drawn filled: the duration drains it, the cooldown refills it.
        Eng::Image* CardIcon = nullptr;
        Eng::Image* ActiveFrame = nullptr;
        Eng::Image* Frame = nullptr;
    };

    GUIActiveCard() = default;
    explicit GUIActiveCard(References references);

    // Binds the press to the card, takes its icon and mana cost, remembers the usable colours and
    // the start scale, checks the mana once and starts the reminder.
    void InitializeGUIActiveCard(Metagame::Cards::ActiveCard& card);
    Metagame::Cards::ActiveCard* OwnerCard() const { return m_OwnerCard; }

    void CheckUsability();
    void HasNoMana();
    // "No Targets" over the button, at most once a second of game time.
    void ShowNoTargetInfo();
    void SetCooldownProgress(float startFill, float endFill, float progress);
    void ShowActiveFrame(bool state);
    void SetCooldownState(bool state);
    Eng::Button* GetButton() const { return m_Button.Get(); }
    // The press as a finger gives it (the run tutorial and tests without widgets).
    void OnButton();

    // What the button shows.
    bool HasMana() const { return m_HasMana; }
    bool IsOnCooldownDisplay() const { return m_IsOnCooldown; }
    bool Usable() const { return m_Usable; }
    float Fill() const { return m_Fill; }
    bool ActiveFrameShown() const { return m_ActiveFrameShown; }
    float ManaCost() const { return m_ManaCost; }
    int32_t NoTargetTextsShown() const { return m_NoTargetTextsShown; }
    int32_t ReadyFlashes() const { return m_ReadyFlashes; }
    int32_t Reminders() const { return m_Reminders; }
    // Loops and seconds per loop of the last active-frame pulse.
    int32_t ActivePulseLoops() const { return m_ActivePulseLoops; }
    float ActivePulseSeconds() const { return m_ActivePulseSeconds; }

private:
    Eng::Sequence Reminder();
    void SetColors(Eng::Color icon, Eng::Color frame);
    void StopAnimations();

    Eng::Ref<Eng::Button> m_Button;
    Eng::Ref<Eng::Image> m_CardIconBG;
    Eng::Ref<Eng::Image> m_CardIcon;
    Eng::Ref<Eng::Image> m_ActiveFrame;
    Eng::Ref<Eng::Image> m_Frame;
    Metagame::Cards::ActiveCard* m_OwnerCard = nullptr;
    bool m_HasMana = false;
    bool m_IsOnCooldown = false;
    bool m_Usable = false;
    bool m_ActiveFrameShown = false;
    double m_InfoTextTime = 0.0;
    float m_ManaCost = 0.0f;
    float m_Fill = 1.0f;
    Eng::Color m_CardIconUsableColor = Eng::Color::White();
    Eng::Color m_FrameUsableColor = Eng::Color::White();
    Eng::Vector3 m_StartScale = Eng::Vector3::One();
    int32_t m_NoTargetTextsShown = 0;
    int32_t m_ReadyFlashes = 0;
    int32_t m_Reminders = 0;
    int32_t m_ActivePulseLoops = 0;
    float m_ActivePulseSeconds = 0.0f;
};

} // namespace Kav::Gameplay::GUI
