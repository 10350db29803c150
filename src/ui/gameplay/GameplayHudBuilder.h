#pragma once
// Builds the run's HUD from its layout: the canvas "GUIGameplay" carrying the GUIGameplayManager,
// with the HUD group "Gameplay" (bars "Healthbar" and "Manabar", status texts "DamageStatus",
// "ExpStatus", "GoldStatus", the enemy-strength bar "EnemyStatusBar", the game-speed control
// "GameSpeed" with "Backward", "Forward" and "Text", the buttons "Pause", "StartGameplay" and
// "SkipTutorial", the level strip "LevelProgress", the containers "FloatingTexts" and
// "EnemyHealthBars"), then "ChapterBanner", "Clouds", "ScreenBlink", the pause menu "PauseMenu"
// (its window "Window" with "Resume", "Leave", "Music", "Sounds", "FPS", "PerkGrid", and the
// confirmation "Confirmation" with "Yes" and "No"), the revive offer "RevivePopup" (its "Window"
// with "TimeBar", "AdButton", "GemButton" and "Close"), the results "GameOverPopup" (its "Window"
// with "Title", "ChapterLabel", "LevelFrame", "NewBest", "Percentage", "GoldItem",
// "BonusGoldItem" and "ClaimButtons" holding "Continue" and "ClaimAd") and the cover
// "ScreenTransition" on top.
//
// Called by the run scene's builder while it builds; the HUD waits for the run controller's
// InitializeGUIGameplayManager.

namespace Eng {
class Engine;
}

namespace Kav::Gameplay::GUI {

class GUIGameplayManager;
struct GameplayHudLayout;

// The layout is read only during the call.
GUIGameplayManager* BuildGameplayHud(Eng::Engine& engine, const GameplayHudLayout& layout);

} // namespace Kav::Gameplay::GUI
