/*
 * Fills the HUD's layout records from JSON, so that widgets can be built from plain data. Control
 * starts in LoadGameplayHudLayout, which runs five loads into one local record and hands it over
 * only after the last has succeeded. The Read overloads walk an object key by key, and nested
 * objects go to the small helpers, passed to Required as functions. Ranges are checked during the
 * read, so a bad number is refused here and not when the widgets are built. Nothing is kept
 * between calls.
 */
#include "ui/gameplay/GameplayHudLayout.h"

#include "engine/Content.h"
#include "engine/ContentReader.h"

namespace Kav::Gameplay::GUI {

namespace {

// Passed to Required by ReadPauseMenu for "Music", "Sounds" and "FPS", so the three toggles share
// one set of keys; a key added here is then needed in all three objects.
void ReadToggle(Eng::ContentReader& reader, ToggleLayout& toggle)
{
    reader.Required("Background", toggle.Background, ReadImage);
    reader.Required("Handle", toggle.Handle, ReadImage);
    reader.Required("Label", toggle.Label, ReadText);
    reader.Required("Text", toggle.Text);
}

// The struct's defaults, such as IconCount 5, don't stand in for missing keys, because the fields
// go through Required.
void ReadLevelStrip(Eng::ContentReader& reader, LevelStripLayout& strip)
{
    reader.Required("Rect", strip.Rect, ReadRect);
    reader.Required("Slider", strip.Slider, ReadBar);
    reader.Required("Row", strip.Row, ReadRect);
    // The strip reuses its icons from level 3 on: the previous, the current and the next two.
    reader.Required("IconCount", strip.IconCount, Eng::Between(4, 20));
    // Zero is accepted and puts the icons on one spot. With a spacing of 120 the icon at index 3
    // stands 360 from the row's left edge.
    reader.Required("IconSpacing", strip.IconSpacing, Eng::AtLeast(0));
    reader.Required("Icon", strip.Icon, ReadImage);
    reader.Required("ReachedSprite", strip.ReachedSprite);
    reader.Required("BossIcon", strip.BossIcon, ReadImage);
    reader.Required("IconText", strip.IconText, ReadText);
    // Zero is refused as well as negative values, since a scale of 0 would make the current icon
    // vanish; 1.5 makes it half as large again.
    reader.Required("CurrentIconScale", strip.CurrentIconScale, Eng::GreaterThan(0));
    // The two x positions have no range, because anchored coordinates may be negative.
    reader.Required("StartX", strip.StartX);
    reader.Required("MiddleX", strip.MiddleX);
    reader.Required("InfoButton", strip.InfoButton, ReadButton);
    reader.Required("Info", strip.Info, ReadImage);
    reader.Required("InfoText", strip.InfoText, ReadText);
    reader.Required("InfoMessage", strip.InfoMessage);
}

// The keys lie flat: "Yes" and "No" stand beside "Resume" in the file, although the built tree
// puts them under "Confirmation". Moving them into a nested object needs a helper of its own, as
// the toggles have.
void ReadPauseMenu(Eng::ContentReader& reader, PauseMenuLayout& menu)
{
    reader.Required("Shade", menu.Shade, ReadImage);
    reader.Required("Window", menu.Window, ReadImage);
    reader.Required("Title", menu.Title, ReadText);
    reader.Required("TitleText", menu.TitleText);
    reader.Required("Resume", menu.Resume, ReadButton);
    reader.Required("Leave", menu.Leave, ReadButton);
    reader.Required("Music", menu.Music, ReadToggle);
    reader.Required("Sounds", menu.Sounds, ReadToggle);
    reader.Required("FPS", menu.FPS, ReadToggle);
    reader.Required("PerkGrid", menu.PerkGrid, ReadImage);
    reader.Required("PerkLabel", menu.PerkLabel, ReadText);
    reader.Required("PerkLabelText", menu.PerkLabelText);
    reader.Required("ConfirmationWindow", menu.ConfirmationWindow, ReadImage);
    reader.Required("ConfirmationText", menu.ConfirmationText, ReadText);
    reader.Required("ConfirmationMessage", menu.ConfirmationMessage);
    reader.Required("Yes", menu.Yes, ReadButton);
    reader.Required("No", menu.No, ReadButton);
}

// The title brings its words along in TitleText, while AdExp, GemExp and Price are read as text
// styles only. Their amounts are not layout data and have to be set on the widgets.
void ReadRevivePopup(Eng::ContentReader& reader, RevivePopupLayout& popup)
{
    reader.Required("Shade", popup.Shade, ReadImage);
    reader.Required("Window", popup.Window, ReadImage);
    reader.Required("Title", popup.Title, ReadText);
    reader.Required("TitleText", popup.TitleText);
    reader.Required("TimeBar", popup.TimeBar, ReadBar);
    reader.Required("AdButton", popup.AdButton, ReadButton);
    reader.Required("AdExp", popup.AdExp, ReadText);
    reader.Required("GemButton", popup.GemButton, ReadButton);
    reader.Required("GemExp", popup.GemExp, ReadText);
    reader.Required("Price", popup.Price, ReadText);
    reader.Required("CloseButton", popup.CloseButton, ReadButton);
}

// Captions with fixed words have a string key of their own, such as LevelCaptionText and
// NewBestText. Title, ChapterName, Level, Percentage and the gold texts have none, so their words
// must come from outside this record.
void ReadGameOverPopup(Eng::ContentReader& reader, GameOverPopupLayout& popup)
{
    reader.Required("Shade", popup.Shade, ReadImage);
    reader.Required("Window", popup.Window, ReadImage);
    reader.Required("Title", popup.Title, ReadText);
    reader.Required("ChapterLabel", popup.ChapterLabel, ReadImage);
    reader.Required("ChapterName", popup.ChapterName, ReadText);
    reader.Required("LevelFrame", popup.LevelFrame, ReadImage);
    reader.Required("LevelCaption", popup.LevelCaption, ReadText);
    reader.Required("LevelCaptionText", popup.LevelCaptionText);
    reader.Required("Level", popup.Level, ReadText);
    reader.Required("NewBest", popup.NewBest, ReadImage);
    reader.Required("NewBestLabel", popup.NewBestLabel, ReadText);
    reader.Required("NewBestText", popup.NewBestText);
    reader.Required("Percentage", popup.Percentage, ReadText);
    reader.Required("GoldItem", popup.GoldItem, ReadImage);
    reader.Required("GoldText", popup.GoldText, ReadText);
    reader.Required("BonusGoldItem", popup.BonusGoldItem, ReadImage);
    reader.Required("BonusGoldText", popup.BonusGoldText, ReadText);
    // Only a rectangle, because the group draws no image of its own; the two buttons follow as
    // sibling keys.
    reader.Required("ClaimButtons", popup.ClaimButtons, ReadRect);
    reader.Required("ContinueButton", popup.ContinueButton, ReadButton);
    reader.Required("ClaimAdButton", popup.ClaimAdButton, ReadButton);
}

// Takes the reader by value, so the result of Field can be passed straight in. File order is kept:
// the element at index 2 fills clouds[2].
void ReadClouds(Eng::ContentReader reader, std::vector<ImageLayout>& clouds)
{
    const std::size_t size = reader.ArraySize();
    // An empty array is refused, as the cloud wipe would have nothing to move.
    if (size == 0)
        reader.Fail("an array of 1 or more clouds");
    // Sizing the vector first drops earlier clouds and gives each index a record to fill, so the
    // vector doesn't reallocate during the loop.
    clouds.assign(size, {});
    for (std::size_t i = 0; i < size; ++i)
        reader.Element(i).Get(clouds[i], ReadImage);
}

} // namespace

// Covers the HUD's own file only. Results, Skills, BossPopups and Quests are not touched here, so
// a field added to one of those belongs in that record's reader.
void Read(Eng::ContentReader& reader, GameplayHudLayout& layout)
{
    ReadVector(reader.Field("FitSize"), layout.FitSize);
    // Written as "not greater than 0" so that a NaN fails too, which a plain "<= 0" test would let
    // through. Both sides must pass: 1080 x 0 is refused, because the HUD is scaled to keep this
    // area on screen.
    if (!(layout.FitSize.x > 0.0f) || !(layout.FitSize.y > 0.0f))
        reader.Field("FitSize").Fail("a width and a height greater than 0");
    reader.Required("TowerBars", layout.TowerBars, ReadRect);
    // World units upwards from the tower's foot, so 0 puts the pivot at the foot itself and a
    // negative lift is refused.
    reader.Required("TowerBarsLift", layout.TowerBarsLift, Eng::AtLeast(0));
    reader.Required("Healthbar", layout.Healthbar, ReadBar);
    reader.Required("HealthbarText", layout.HealthbarText, ReadText);
    reader.Required("Manabar", layout.Manabar, ReadBar);
    reader.Required("DamageStatusIcon", layout.DamageStatusIcon, ReadImage);
    reader.Required("DamageStatusText", layout.DamageStatusText, ReadText);
    reader.Required("ExpIcon", layout.ExpIcon, ReadImage);
    reader.Required("ExpStatusText", layout.ExpStatusText, ReadText);
    reader.Required("GoldStatusIcon", layout.GoldStatusIcon, ReadImage);
    reader.Required("GoldStatusText", layout.GoldStatusText, ReadText);
    // Read as an image and not with ReadBar, as this bar shows its value by its height and needs
    // no bar record.
    reader.Required("EnemyStatusBar", layout.EnemyStatusBar, ReadImage);
    reader.Required("EnemyDamageText", layout.EnemyDamageText, ReadText);
    reader.Required("EnemyHealthText", layout.EnemyHealthText, ReadText);
    reader.Required("GameSpeed", layout.GameSpeed, ReadImage);
    reader.Required("GameSpeedBackward", layout.GameSpeedBackward, ReadButton);
    reader.Required("GameSpeedForward", layout.GameSpeedForward, ReadButton);
    reader.Required("GameSpeedText", layout.GameSpeedText, ReadText);
    reader.Required("Pause", layout.Pause, ReadButton);
    reader.Required("StartGameplay", layout.StartGameplay, ReadButton);
    reader.Required("SkipTutorial", layout.SkipTutorial, ReadButton);
    reader.Required("LevelProgress", layout.LevelProgress, ReadLevelStrip);
    reader.Required("FloatingTexts", layout.FloatingTexts, ReadRect);
    reader.Required("FloatingText", layout.FloatingText, ReadRect);
    reader.Required("EnemyHealthBars", layout.EnemyHealthBars, ReadRect);
    reader.Required("EnemyHealthBar", layout.EnemyHealthBar, ReadRect);
    reader.Required("Banners", layout.Banners, ReadRect);
    // The units differ: the clearance is in world units, the margin and the minimum height in
    // canvas units. A clearance of 2 with a margin of 40 leaves the field open to 2 world units
    // below the tower's centre and 40 canvas units more.
    reader.Required("UpgradePanelClearance", layout.UpgradePanelClearance, Eng::AtLeast(0));
    reader.Required("UpgradePanelMargin", layout.UpgradePanelMargin, Eng::AtLeast(0));
    reader.Required("UpgradePanelMinHeight", layout.UpgradePanelMinHeight, Eng::AtLeast(0));
    reader.Required("QuestCompletedBanner", layout.QuestCompletedBanner, ReadRect);
    reader.Required("ChapterBanner", layout.ChapterBanner, ReadImage);
    reader.Required("ChapterName", layout.ChapterName, ReadText);
    reader.Required("ChapterCleared", layout.ChapterCleared, ReadText);
    reader.Required("ChapterClearedText", layout.ChapterClearedText);
    ReadClouds(reader.Field("Clouds"), layout.Clouds);
    // The start and end x have no range and are not compared, so the clouds may cross in either
    // direction.
    reader.Required("CloudStartX", layout.CloudStartX);
    reader.Required("CloudEndX", layout.CloudEndX);
    reader.Required("ScreenBlink", layout.ScreenBlink, ReadImage);
    reader.Required("ScreenTransition", layout.ScreenTransition, ReadImage);
    reader.Required("PauseMenu", layout.PauseMenu, ReadPauseMenu);
}

void Read(Eng::ContentReader& reader, ResultsPopupsLayout& layout)
{
    reader.Required("Revive", layout.Revive, ReadRevivePopup);
    reader.Required("GameOver", layout.GameOver, ReadGameOverPopup);
}

// Stops at the first load that reports an error and returns that text unchanged, so one call
// reports one failing file.
std::string LoadGameplayHudLayout(const std::filesystem::path& contentDir, GameplayHudLayout& layout)
{
    // A local record collects the parts. If, say, the fourth load fails, the three already read
    // are dropped and the caller's layout keeps its former content.
    GameplayHudLayout loaded;
    if (std::string error = Eng::LoadContentFileInto(contentDir, GAMEPLAY_HUD_LAYOUT_FILE, loaded); !error.empty())
        return error;
    if (std::string error = Eng::LoadContentFileInto(contentDir, RESULTS_POPUPS_LAYOUT_FILE, loaded.Results);
        !error.empty())
        return error;
    if (std::string error = Eng::LoadContentFileInto(contentDir, SKILLS_HUD_LAYOUT_FILE, loaded.Skills); !error.empty())
        return error;
    if (std::string error = Eng::LoadContentFileInto(contentDir, BOSS_POPUPS_LAYOUT_FILE, loaded.BossPopups);
        !error.empty())
        return error;
    // The quests popup has its own loader, which takes only the content folder; the file name is
    // not passed from here.
    if (std::string error = Metagame::GUI::LoadQuestsPopupLayout(contentDir, loaded.Quests); !error.empty())
        return error;
    // The only write to the caller's record. It must stay after the last check, or a failed load
    // could leave a half-filled layout.
    layout = std::move(loaded);
    return {};
}

} // namespace Kav::Gameplay::GUI
