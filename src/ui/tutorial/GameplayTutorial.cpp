/*
 * Runs the tutorial inside a run, chosen by the saved phase. The first run shows two timed intro
 * steps, holds the upgrades panel blocked until the experience reaches UPGRADES_EXP, then lets
 * each press lead to the next step through UPGRADE_STEP_FOLLOWS. The last of those presses starts
 * Release, which frees the controls and later hints at the time-forward button if it is untouched.
 * The skill run gives one hint for the active card and saves the tutorial as finished. The
 * listeners are members so that OnDestroy can remove the same delegates that were added.
 */
#include "ui/tutorial/GameplayTutorial.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "gameplay/run/GameplayManager.h"
#include "gameplay/skills/ActiveCardsManager.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/analytics/AnalyticsManager.h"
#include "metagame/data/GameData.h"
#include "metagame/data/PlayerCloudData.h"
#include "metagame/state/PersistantData.h"
#include "ui/gameplay/GUIGameplayManager.h"
#include "ui/gameplay/GUIScreenBlink.h"

namespace Kav::Gameplay::Tutorial {

namespace {

using Kav::Analytics::AnalyticsManager;

// A saved phase of 1 matches neither run here, so InitializeGameplayTutorial starts nothing for
// it.
constexpr int32_t PHASE_FIRST_RUN = 0;
constexpr int32_t PHASE_SKILL_RUN = 2;
constexpr int32_t PHASE_FINISHED = 3;

// Analytics step numbers.
constexpr int32_t STEP_STARTED = 0;
constexpr int32_t STEP_UPGRADED = 1;
constexpr int32_t STEP_LET_PLAY = 2;
constexpr int32_t STEP_TIME_FORWARD = 3;
constexpr int32_t STEP_GAMEPLAY_COMPLETED = 12;

// The upgrade steps, by the step just pressed: the delay before the next one and the analytics
// step it reports (-1: none).
struct UpgradeStepFollow {
    float Delay;
    int32_t Report;
};
// Indexed by the pressed step minus FIRST_UPGRADE_STEP. The table's length also fixes the number
// of the time-forward step in Release, so adding or removing a row shifts that step too.
constexpr UpgradeStepFollow UPGRADE_STEP_FOLLOWS[] = {
    {0.3f, -1},           // 2
    {0.3f, -1},           // 3
    {1.5f, STEP_UPGRADED}, // 4
    {4.0f, -1},           // 5
    {4.0f, -1},           // 6: then the release
};

// Missing game data counts as the first run.
int32_t TutorialPhase()
{
    const Metagame::GameData* game = Metagame::PlayerCloudData::Game();
    return game ? game->TutorialPhase : PHASE_FIRST_RUN;
}

Metagame::Towers::TowerStats* Stats()
{
    return Metagame::PersistantData::Instance ? &Metagame::PersistantData::GetTowerStats() : nullptr;
}

} // namespace

GameplayTutorial::GameplayTutorial(const Core::Tutorial::TutorialSteps* steps,
                                   const Core::Tutorial::TutorialApertureLayout* layout, SceneReferences references)
    : m_References(std::move(references))
{
    SetTutorialContent(steps, layout);
}

void GameplayTutorial::InitializeGameplayTutorial()
{
    m_ExpListener = Eng::Delegate<>(this, &GameplayTutorial::OnExpChanged);
    m_TimeForwardListener = Eng::Delegate<>([this] { m_TimeTried = true; });
    m_CardListener = Eng::Delegate<>([this] { m_CardTried = true; });
    const int32_t phase = TutorialPhase();
    if (phase == PHASE_FIRST_RUN)
        StartFirstRun();
    else if (phase == PHASE_SKILL_RUN)
        StartSkillRun();
}

void GameplayTutorial::StartFirstRun()
{
    AnalyticsManager::TutorialEvent(STEP_STARTED);
    GUI::GUIGameplayManager* hud = m_References.Hud.Get();
    // Falls back to the HUD's own transform when it has no root widget, and to null without a HUD.
    Eng::Transform* root = hud ? hud->GetWidgets().Root.Get() : nullptr;
    InitializeTutorialSequece(root ? root : (hud ? &hud->GetTransform() : nullptr), true);
    // The shade takes touches outside the hole, so the skip button has to be lifted over it to
    // stay usable.
    if (hud)
        if (Eng::Button* skip = hud->GetWidgets().SkipTutorialButton.Get())
            KeepAboveAperture(&skip->GetTransform());

    if (hud)
        m_TimeForwardButton = hud->GetWidgets().GameSpeedForwardButton;
    // Notes a press the player makes unprompted, which lets Release leave out the hint.
    if (Eng::Button* forward = m_TimeForwardButton.Get())
        forward->OnClick().Add(m_TimeForwardListener);

    SetUpgradesBlock(true);
    if (Metagame::Towers::TowerStats* stats = Stats()) {
        stats->Exp.AddCallback(m_ExpListener, false);
        // Records that the callback is registered, so that it is removed once: by OnExpChanged, or
        // by OnDestroy if the mark was never reached.
        m_ExpListening = true;
    }
    StartSequence(ShowIntroSteps(), "GameplayTutorial.ShowIntroSteps");
}

Eng::Sequence GameplayTutorial::ShowIntroSteps()
{
    co_await Eng::Wait(FIRST_STEP_DELAY_SECONDS);
    ShowNextTutorial();
    // Both delays count from the start of the sequence, so only the difference is still to wait.
    co_await Eng::Wait(SECOND_STEP_DELAY_SECONDS - FIRST_STEP_DELAY_SECONDS);
    ShowNextTutorial();
    // The experience may have reached the mark before the second step.
    OnExpChanged();
}

bool GameplayTutorial::UpgradesBlocked() const
{
    const Eng::GameObject* block = m_UpgradesButtonBlock.Get();
    return block && block->ActiveSelf();
}

void GameplayTutorial::SetUpgradesBlock(bool blocked)
{
    // The block is created the first time it is needed and then only switched on and off;
    // unblocking without one does nothing.
    if (!m_UpgradesButtonBlock && blocked)
        if (Eng::Transform* panel = m_References.UpgradesPanel.Get()) {
            // Over the panel's buttons, taking their touches.
            Eng::RectTransform& block = Eng::CreateUiObject(GetEngine(), "TutorialBlock", panel->GetGameObject());
            block.StretchToParent();
            block.GetGameObject().AddComponent<Eng::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
            m_UpgradesButtonBlock = &block.GetGameObject();
        }
    if (Eng::GameObject* block = m_UpgradesButtonBlock.Get()) {
        block->SetActive(blocked);
        // Raised again at each blocking, so that it also covers whatever was added to the panel
        // since.
        if (blocked)
            block->GetTransform().SetAsLastSibling();
    }
}

void GameplayTutorial::OnExpChanged()
{
    // Experience gained before the intro has reached the first upgrade step is ignored here;
    // ShowIntroSteps calls this again once that step is due.
    if (!m_ExpListening || m_TutorialState != FIRST_UPGRADE_STEP)
        return;
    Metagame::Towers::TowerStats* stats = Stats();
    if (!stats || stats->Exp.Value < UPGRADES_EXP)
        return;
    stats->Exp.RemoveCallback(m_ExpListener);
    m_ExpListening = false;
    SetUpgradesBlock(false);
    // Set before the step is shown, so that its press is already followed by OnUpgradeStepPressed.
    SetStepCallback([this] { OnUpgradeStepPressed(); });
    ShowNextTutorial();
}

void GameplayTutorial::OnUpgradeStepPressed()
{
    // The state already names the step after the pressed one. Pressing step 4 leaves it at 5,
    // which gives index 2: the next step comes after 1.5 seconds and STEP_UPGRADED is reported.
    const int32_t pressed = m_TutorialState - 1;
    const int32_t index = pressed - FIRST_UPGRADE_STEP;
    constexpr int32_t count = static_cast<int32_t>(std::size(UPGRADE_STEP_FOLLOWS));
    // Presses of steps outside the table need no follow-up.
    if (index < 0 || index >= count)
        return;
    const UpgradeStepFollow& follow = UPGRADE_STEP_FOLLOWS[index];
    if (follow.Report >= 0)
        AnalyticsManager::TutorialEvent(follow.Report);
    if (index == count - 1) {
        // The last upgrade step: an info step follows, then the run is the player's.
        SetStepCallback({});
        StartSequence(Release(), "GameplayTutorial.Release");
    }
    // Also runs for the last upgrade step, so the info step's delay passes while Release is
    // already counting its own.
    ShowNextTutorialAfterTime(follow.Delay);
}

Eng::Sequence GameplayTutorial::Release()
{
    co_await Eng::WaitReal(RELEASE_REAL_SECONDS);
    AnalyticsManager::TutorialEvent(STEP_LET_PLAY);
    ActivateSceneButtons(true);
    ActivateSceneScrollRects(true);
    if (GUI::GUIScreenBlink* blink = GUI::GUIGameplayManager::ScreenBlink)
        blink->ShowWhiteScreen();
    if (GUI::GUIGameplayManager* hud = m_References.Hud.Get())
        hud->ShowLevelProgress();

    co_await Eng::Wait(TIME_FORWARD_HINT_DELAY_SECONDS);
    // Any press since the first run began counts, including one made during the upgrade steps.
    if (m_TimeTried) {
        AnalyticsManager::TutorialEvent(STEP_TIME_FORWARD);
        co_return;
    }
    // Switched off for the hint only; OnTimeForwardHintPressed turns the buttons on again.
    ActivateSceneButtons(false);
    // The hint is the step after the info step, whatever the info step did.
    SetTutorialState(FIRST_UPGRADE_STEP + static_cast<int32_t>(std::size(UPGRADE_STEP_FOLLOWS)) + 1);
    SetStepCallback([this] { OnTimeForwardHintPressed(); });
    // The target applies to the next step shown, so it must be set before ShowNextTutorial.
    if (Eng::Button* forward = m_TimeForwardButton.Get())
        SetTargetForNextTutorial(&forward->GetTransform());
    ShowNextTutorial();
}

void GameplayTutorial::OnTimeForwardHintPressed()
{
    // Cleared first, so that no later step press repeats this handler.
    SetStepCallback({});
    ActivateSceneButtons(true);
    ActivateSingleButton(m_TimeForwardButton.Get(), true);
    if (GameplayManager* run = GameplayManager::Instance) {
        run->ClampGameSpeed(TIME_FORWARD_GAME_SPEED);
        // The spotlight put the factor back to 1 as it hid.
        run->SetGameSpeed(run->GameSpeed(), true);
    }
    AnalyticsManager::TutorialEvent(STEP_TIME_FORWARD);
}

Eng::Button* GameplayTutorial::ActiveCardButton() const
{
    const Cards::ActiveCardsManager* skills = Cards::ActiveCardsManager::Instance;
    return skills ? skills->GetActiveCardButton() : nullptr;
}

void GameplayTutorial::StartSkillRun()
{
    GUI::GUIGameplayManager* hud = m_References.Hud.Get();
    Eng::Transform* root = hud ? hud->GetWidgets().Root.Get() : nullptr;
    InitializeTutorialSequece(root ? root : (hud ? &hud->GetTransform() : nullptr), false);
    m_ActiveCardButton = ActiveCardButton();
    Eng::Button* card = m_ActiveCardButton.Get();
    // Without an equipped skill the phase stays for a later run.
    if (!card)
        return;
    card->OnClick().Add(m_CardListener);
    StartSequence(ShowSkillHint(), "GameplayTutorial.ShowSkillHint");
}

Eng::Sequence GameplayTutorial::ShowSkillHint()
{
    co_await Eng::Wait(SKILL_HINT_DELAY_SECONDS);
    // Set before the check below, so the state is at the skill step even when the hint is skipped.
    SetTutorialState(SKILL_STEP);
    // A player who used the card during the delay needs no hint, and the tutorial is finished at
    // once.
    if (m_CardTried) {
        SaveFinished();
        co_return;
    }
    // Kept because the step may change the speed and hiding the spotlight puts it back to 1;
    // OnSkillHintPressed restores this value.
    m_CurrentTimeScale = GetEngine().TimeScale();
    ActivateSceneButtons(false);
    if (Eng::Button* card = m_ActiveCardButton.Get())
        SetTargetForNextTutorial(&card->GetTransform());
    SetStepCallback([this] { OnSkillHintPressed(); });
    ShowNextTutorial();
}

void GameplayTutorial::OnSkillHintPressed()
{
    SetStepCallback({});
    ActivateSceneButtons(true);
    ActivateSingleButton(m_ActiveCardButton.Get(), true);
    GetEngine().SetTimeScale(m_CurrentTimeScale);
    SaveFinished();
}

// The saved phase matches neither run in InitializeGameplayTutorial, so later runs start no
// tutorial. Without game data nothing is saved, but the completion is still reported.
void GameplayTutorial::SaveFinished()
{
    if (Metagame::GameData* game = Metagame::PlayerCloudData::Game())
        game->SaveTutorialPhase(PHASE_FINISHED);
    AnalyticsManager::TutorialEvent(STEP_GAMEPLAY_COMPLETED);
}

void GameplayTutorial::OnDestroy()
{
    // Listeners left on the stats or buttons would call into a destroyed object if those outlive
    // it. The button references are empty for the run that was not started, so the checks cover
    // both runs.
    if (m_ExpListening)
        if (Metagame::Towers::TowerStats* stats = Stats())
            stats->Exp.RemoveCallback(m_ExpListener);
    m_ExpListening = false;
    if (Eng::Button* forward = m_TimeForwardButton.Get())
        forward->OnClick().Remove(m_TimeForwardListener);
    if (Eng::Button* card = m_ActiveCardButton.Get())
        card->OnClick().Remove(m_CardListener);
    TutorialSequence::OnDestroy();
}

} // namespace Kav::Gameplay::Tutorial
