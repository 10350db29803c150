#pragma once
// The menu's chapter views and their popups as content (content/layouts/chapter_views.json): the
// rectangles of every widget for the 1080 x 1920 portrait reference screen, font sizes, colours,
// sprite names and the words they write that are not formed from the chapters (titles, captions).
// The play tab's chapter progress info, the chapter book screen with its card ring, page arrows,
// rewards and back button, the level-unlocked popup and the two super-speed popups. Loaded once by
// the host with the rest of the content; BuildChapterViews makes the widget trees from it. Plain
// data: it must outlive nothing but the build.

#include "ui/gameplay/GameplayHudLayout.h"
#include "ui/layout/WidgetLayout.h"

#include <string>

namespace Kav::Metagame::GUI {

// One chapter card: its background, the label strip (tinted with the chapter's LabelColor) with
// the chapter's number and name on it (their rectangles are in the label's), and its length or
// cleared mark on the card.
struct ChapterCardLayout {
    Gameplay::GUI::ImageLayout Background;
    Gameplay::GUI::ImageLayout Label;
    Gameplay::GUI::TextLayout Name;
    Gameplay::GUI::TextLayout Index;
    Gameplay::GUI::TextLayout Length;
};

// The chest pictures of a chapter's rewards: the last of the three is the chapter's end chest.
struct ChestSpritesLayout {
    std::string Chest;
    std::string EndChest;
};

// The play tab's summary: the current chapter's card (a button opening the book), the best level,
// and the next reward's button.
struct ChapterProgressInfoLayout {
    Gameplay::GUI::WidgetRect Rect;
    ChapterCardLayout Card;
    Gameplay::GUI::TextLayout BestLevelCaption;
    std::string BestLevelCaptionText;
    Gameplay::GUI::TextLayout BestLevel;
    // The reward group, which pulses while its reward is claimable.
    Gameplay::GUI::WidgetRect RewardGroup;
    Gameplay::GUI::ImageLayout RewardHighlight;
    Gameplay::GUI::ImageLayout RewardButton;
    Gameplay::GUI::ImageLayout RewardIcon;
    Gameplay::GUI::TextLayout RewardText;
};

// One reward button of the book screen.
struct ChapterRewardLayout {
    Gameplay::GUI::ImageLayout Highlight;
    Gameplay::GUI::ImageLayout Button;
    Gameplay::GUI::ImageLayout Chest;
    Gameplay::GUI::ImageLayout ClaimedMark;
    Gameplay::GUI::TextLayout Level;
    // The chest's tint once claimed.
    Eng::Color ClaimedChestColor;
};

// The three chapter cards of the book screen: the middle card's rectangle, where the side cards
// stand (horizontal distance from the middle, scale, opacity), where a card leaves the screen,
// and how long a swipe takes.
struct ChapterRingLayout {
    Gameplay::GUI::WidgetRect Rect;
    ChapterCardLayout Card;
    float SideOffset = 0.0f;
    float SideScale = 1.0f;
    float SideAlpha = 1.0f;
    float OffscreenOffset = 0.0f;
    float SwipeSeconds = 0.3f;
};

// The book screen.
struct ChapterSelectionLayout {
    ChapterRingLayout Ring;
    Gameplay::GUI::TextLayout Description;
    // The three reward buttons of an unlocked chapter, side by side Spacing apart.
    Gameplay::GUI::WidgetRect UnlockedGroup;
    ChapterRewardLayout Reward;
    float RewardSpacing = 0.0f;
    Gameplay::GUI::TextLayout RewardsCaption;
    std::string RewardsCaptionText;
    // What a locked chapter shows instead.
    Gameplay::GUI::WidgetRect LockedGroup;
    Gameplay::GUI::ImageLayout LockIcon;
    Gameplay::GUI::TextLayout LockedText;
    // The page arrows (for a mouse; a finger may swipe) and the way back to the menu.
    Gameplay::GUI::ImageLayout PreviousPageButton;
    Gameplay::GUI::ImageLayout NextPageButton;
    Gameplay::GUI::ButtonLayout BackButton;
};

// What every popup has: a full-screen backdrop (a tap on it closes the popup), the window frame
// that pops, and its title.
struct PopupFrameLayout {
    Gameplay::GUI::ImageLayout Backdrop;
    Gameplay::GUI::ImageLayout Window;
    Gameplay::GUI::TextLayout Title;
    std::string TitleText;
};

struct LevelUnlockedPopupLayout {
    PopupFrameLayout Frame;
    // The chapter's icon takes this place; the layout's sprite shows when the chapter has none.
    Gameplay::GUI::ImageLayout Icon;
    Gameplay::GUI::TextLayout Name;
    Gameplay::GUI::ButtonLayout CloseButton;
};

struct SuperSpeedPopupLayout {
    PopupFrameLayout Frame;
    Gameplay::GUI::ImageLayout CloseButton;
    Gameplay::GUI::ImageLayout ChargeIcon;
    Gameplay::GUI::TextLayout ChargeCount;
    // The count's colour with charges, and without.
    Eng::Color ChargeColor;
    Eng::Color NoChargeColor;
    Gameplay::GUI::TextLayout Info;
    Gameplay::GUI::ImageLayout GoldIcon;
    Gameplay::GUI::TextLayout Gold;
    Gameplay::GUI::ImageLayout ExpIcon;
    Gameplay::GUI::TextLayout Exp;
    // The label's words come from the charges ("Use" or "Get Now").
    Gameplay::GUI::ImageLayout UseButton;
    Gameplay::GUI::TextLayout UseLabel;
};

struct SuperSpeedUnlockedPopupLayout {
    PopupFrameLayout Frame;
    Gameplay::GUI::ImageLayout Icon;
    // The rules as they stand now.
    Gameplay::GUI::WidgetRect InfoGroup;
    Gameplay::GUI::TextLayout InfoText;
    std::string InfoMessage;
    Gameplay::GUI::ButtonLayout CloseButton;
};

} // namespace Kav::Metagame::GUI
