/*
 * Gives each known sprite name a simple shape and a base colour, so that it can be drawn without a
 * picture. LookOfSprite searches a constant table by name, and Tinted then multiplies the base
 * colour it found by a tint supplied by the caller. The two steps are separate: the lookup knows
 * nothing of tints, and the tinting leaves the shape to the caller. Nothing here changes at run
 * time, so there is no state to set up and no order to keep beyond looking up before tinting.
 */
#include "app/desktop/SpriteLook.h"

namespace Kav::App::Desktop {

namespace {

// One row of the table. It is a plain aggregate so that rows can be written as nested braces and
// built at compile time; the order of the two fields is therefore part of how each row is written,
// and swapping them would break every row.
struct Entry {
    // The key, compared character by character including case: "GoldIcon" is found, "goldicon" is
    // not. The view points at a string literal, which lives as long as the program, so the table
    // owns no memory.
    std::string_view Sprite;
    // The shape comes first and the base colour second. The colour is what the sprite shows under
    // a white tint, since Tinted multiplies by it.
    SpriteLook Look;
};

// Colours used by several rows have a name, so that one edit keeps them alike. This one serves
// discs such as "GoldIcon" and "CardGold" but also the key "BigKeyIcon"; a change here reaches all
// of them. Channels run from 0 to 1 in the order red, green, blue, alpha.
constexpr Platform::UiColor GOLD{1.0f, 0.8f, 0.15f, 1.0f};
// Shared by "0" and "ExpIcon", which must look the same whichever name a text or widget uses.
// "ExpBlessingIcon" has its own, slightly lighter blue and does not follow a change made here.
constexpr Platform::UiColor EXP{0.35f, 0.75f, 1.0f, 1.0f};
// Used by the diamonds "2", "3" and "GemIcon", and also by "TabStore" and "QuestAllDailyIcon", so
// recolouring it changes the menu bar and the quest list as well.
constexpr Platform::UiColor GEM{0.35f, 1.0f, 0.6f, 1.0f};
// Besides the green buttons, this colours "CardBarFillReady" and "CardLevelReady". Adjusting it
// for the buttons therefore also changes how a ready card looks.
constexpr Platform::UiColor GREEN_BUTTON{0.3f, 0.75f, 0.35f, 1.0f};
// Shared by "RedButton", a panel, and "CloseButton", which has a shape of its own; only the colour
// ties them together.
constexpr Platform::UiColor RED_BUTTON{0.85f, 0.3f, 0.25f, 1.0f};

// The rows follow the screens that use them and are not sorted, so the lookup has to be linear.
// The names "0" to "3" have the form that a "<sprite=N>" tag leaves in a TextRun. Rows in pure
// white take on the caller's tint unchanged, which suits frames and backgrounds coloured from
// outside; rows with a colour of their own are only darkened by a tint within 0 to 1. To add a
// sprite, add a row with a name not yet present. Alpha is usually 1, but "RewardDimmer" has 0.7 so
// that what lies behind it shows through.
constexpr Entry LOOKS[] = {
    {"0", {e_SpriteShape::Disc, EXP}},
    {"1", {e_SpriteShape::Disc, GOLD}},
    {"2", {e_SpriteShape::Diamond, GEM}},
    {"3", {e_SpriteShape::Diamond, GEM}},
    {"ExpIcon", {e_SpriteShape::Disc, EXP}},
    {"GoldIcon", {e_SpriteShape::Disc, GOLD}},
    {"GemIcon", {e_SpriteShape::Diamond, GEM}},
    {"DamageIcon", {e_SpriteShape::Diamond, {1.0f, 0.45f, 0.35f, 1.0f}}},
    {"SuperSpeedIcon", {e_SpriteShape::Faster, {1.0f, 0.6f, 0.1f, 1.0f}}},
    {"SmallKeyIcon", {e_SpriteShape::Key, {0.8f, 0.82f, 0.88f, 1.0f}}},
    {"BigKeyIcon", {e_SpriteShape::Key, GOLD}},
    {"ChapterChestIcon", {e_SpriteShape::Chest, {0.6f, 0.4f, 0.2f, 1.0f}}},
    {"ChapterEndChestIcon", {e_SpriteShape::Chest, {0.95f, 0.7f, 0.15f, 1.0f}}},
    {"RewardFrame", {e_SpriteShape::Panel, {0.35f, 0.4f, 0.55f, 1.0f}}},
    {"RewardWindow", {e_SpriteShape::Panel, {0.16f, 0.18f, 0.26f, 1.0f}}},
    {"RewardDimmer", {e_SpriteShape::Plain, {0.0f, 0.0f, 0.0f, 0.7f}}},
    {"MeadowIcon", {e_SpriteShape::Disc, {0.3f, 0.65f, 0.3f, 1.0f}}},
    {"DunesIcon", {e_SpriteShape::Disc, {0.8f, 0.4f, 0.2f, 1.0f}}},
    {"FrostIcon", {e_SpriteShape::Disc, {0.55f, 0.8f, 0.95f, 1.0f}}},
    {"StraitsIcon", {e_SpriteShape::Disc, {0.2f, 0.35f, 0.7f, 1.0f}}},
    {"CryptIcon", {e_SpriteShape::Disc, {0.4f, 0.25f, 0.55f, 1.0f}}},
    {"BossIcon", {e_SpriteShape::Disc, {0.75f, 0.1f, 0.15f, 1.0f}}},
    // The level strip: levels to come in slate, the finished and current ones in the strip's gold,
    // dark enough under their white numbers.
    {"LevelIcon", {e_SpriteShape::Disc, {0.42f, 0.47f, 0.58f, 1.0f}}},
    {"LevelIconReached", {e_SpriteShape::Disc, {0.9f, 0.55f, 0.1f, 1.0f}}},
    {"EnemyStrength", {e_SpriteShape::Diamond, {0.9f, 0.35f, 0.35f, 1.0f}}},
    {"IconOffensive", {e_SpriteShape::Diamond, {0.95f, 0.4f, 0.3f, 1.0f}}},
    {"IconDefensive", {e_SpriteShape::Disc, {0.35f, 0.6f, 1.0f, 1.0f}}},
    {"IconMoney", {e_SpriteShape::Disc, GOLD}},
    {"PauseButton", {e_SpriteShape::Pause, {0.95f, 0.95f, 0.95f, 1.0f}}},
    {"SpeedUp", {e_SpriteShape::Faster, {0.95f, 0.95f, 0.95f, 1.0f}}},
    {"SpeedDown", {e_SpriteShape::Slower, {0.95f, 0.95f, 0.95f, 1.0f}}},
    {"GreenButton", {e_SpriteShape::Panel, GREEN_BUTTON}},
    {"PlayButton", {e_SpriteShape::Panel, GREEN_BUTTON}},
    {"StartButton", {e_SpriteShape::Panel, GREEN_BUTTON}},
    {"UpgradeButton", {e_SpriteShape::Panel, GREEN_BUTTON}},
    {"RedButton", {e_SpriteShape::Panel, RED_BUTTON}},
    {"UnlockButton", {e_SpriteShape::Panel, {0.95f, 0.6f, 0.2f, 1.0f}}},
    {"SkipButton", {e_SpriteShape::Panel, {0.35f, 0.4f, 0.55f, 1.0f}}},
    {"BlueButton", {e_SpriteShape::Panel, {0.25f, 0.5f, 0.9f, 1.0f}}},
    {"NewBestRibbon", {e_SpriteShape::Panel, {0.9f, 0.25f, 0.3f, 1.0f}}},
    {"BonusGoldIcon", {e_SpriteShape::Disc, GOLD}},
    {"InfoButton", {e_SpriteShape::Disc, {0.3f, 0.55f, 0.9f, 1.0f}}},
    {"White", {e_SpriteShape::Plain, {1.0f, 1.0f, 1.0f, 1.0f}}},
    // The menu's bottom bar: one icon per tab, their background, glow and badge.
    {"TabBackground", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"TabGlow", {e_SpriteShape::Disc, {1.0f, 0.95f, 0.7f, 1.0f}}},
    {"TabBadge", {e_SpriteShape::Disc, {0.9f, 0.2f, 0.2f, 1.0f}}},
    {"TabStore", {e_SpriteShape::Diamond, GEM}},
    {"TabCards", {e_SpriteShape::Panel, {0.55f, 0.45f, 0.95f, 1.0f}}},
    {"TabPlay", {e_SpriteShape::Faster, {0.45f, 0.9f, 0.45f, 1.0f}}},
    {"TabUpgrades", {e_SpriteShape::Diamond, {0.95f, 0.45f, 0.3f, 1.0f}}},
    {"TabEquipment", {e_SpriteShape::Disc, {0.6f, 0.6f, 0.65f, 1.0f}}},
    {"BottomBarBackground", {e_SpriteShape::Plain, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ScreenTransition", {e_SpriteShape::Plain, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ChapterCard", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ChapterLabel", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"RewardButton", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"RewardHighlight", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ClaimedMark", {e_SpriteShape::Disc, {0.3f, 0.85f, 0.35f, 1.0f}}},
    {"LockIcon", {e_SpriteShape::Disc, {0.6f, 0.62f, 0.68f, 1.0f}}},
    {"ArrowLeft", {e_SpriteShape::Slower, {0.95f, 0.95f, 0.95f, 1.0f}}},
    {"ArrowRight", {e_SpriteShape::Faster, {0.95f, 0.95f, 0.95f, 1.0f}}},
    {"BackButton", {e_SpriteShape::Panel, {0.35f, 0.4f, 0.55f, 1.0f}}},
    {"PopupWindow", {e_SpriteShape::Panel, {0.15f, 0.17f, 0.24f, 1.0f}}},
    // The run's skill buttons and the boss-defeated popup.
    {"SkillFrame", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"SkillIconBackground", {e_SpriteShape::Panel, {0.2f, 0.22f, 0.3f, 1.0f}}},
    {"SkillActiveFrame", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"BossBanner", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    // The active cards' icons, one shape and colour per kind.
    {"CardBomb", {e_SpriteShape::Disc, {0.95f, 0.35f, 0.15f, 1.0f}}},
    {"CardPushBack", {e_SpriteShape::Slower, {0.4f, 0.7f, 1.0f, 1.0f}}},
    {"CardShield", {e_SpriteShape::Diamond, {0.45f, 0.95f, 0.95f, 1.0f}}},
    {"CardBattleCry", {e_SpriteShape::Faster, {1.0f, 0.3f, 0.3f, 1.0f}}},
    {"CardVolley", {e_SpriteShape::Pause, {0.7f, 1.0f, 0.35f, 1.0f}}},
    {"CloseButton", {e_SpriteShape::Close, RED_BUTTON}},
    // The quests popup: its button, tabs, rows and bars, the days quest's chest and the quest icons.
    {"QuestsButton", {e_SpriteShape::Panel, {0.25f, 0.5f, 0.9f, 1.0f}}},
    {"QuestTab", {e_SpriteShape::Panel, {0.3f, 0.36f, 0.55f, 1.0f}}},
    {"QuestRow", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"QuestBarBackground", {e_SpriteShape::Panel, {0.1f, 0.1f, 0.14f, 1.0f}}},
    {"QuestBarFill", {e_SpriteShape::Panel, {0.35f, 0.8f, 0.4f, 1.0f}}},
    {"QuestInfoPanel", {e_SpriteShape::Panel, {0.1f, 0.12f, 0.18f, 1.0f}}},
    {"QuestChestIcon", {e_SpriteShape::Chest, {0.95f, 0.7f, 0.15f, 1.0f}}},
    {"QuestChestGlow", {e_SpriteShape::Disc, {1.0f, 0.9f, 0.45f, 0.6f}}},
    {"QuestTutorialIcon", {e_SpriteShape::Disc, {0.45f, 0.9f, 0.45f, 1.0f}}},
    {"QuestKillIcon", {e_SpriteShape::Diamond, {0.9f, 0.35f, 0.35f, 1.0f}}},
    {"QuestSkeletonIcon", {e_SpriteShape::Disc, {0.85f, 0.85f, 0.8f, 1.0f}}},
    {"QuestHellDogIcon", {e_SpriteShape::Disc, {0.85f, 0.35f, 0.15f, 1.0f}}},
    {"QuestBossIcon", {e_SpriteShape::Disc, {0.75f, 0.1f, 0.15f, 1.0f}}},
    {"QuestPlayIcon", {e_SpriteShape::Faster, {0.45f, 0.9f, 0.45f, 1.0f}}},
    {"QuestUpgradeIcon", {e_SpriteShape::Diamond, {0.95f, 0.45f, 0.3f, 1.0f}}},
    {"QuestGoldIcon", {e_SpriteShape::Disc, GOLD}},
    {"QuestLevelIcon", {e_SpriteShape::Disc, {0.9f, 0.55f, 0.1f, 1.0f}}},
    {"QuestCardIcon", {e_SpriteShape::Panel, {0.55f, 0.45f, 0.95f, 1.0f}}},
    {"QuestAllDailyIcon", {e_SpriteShape::Diamond, GEM}},
    {"EquipmentTower", {e_SpriteShape::Panel, {0.45f, 0.42f, 0.4f, 1.0f}}},
    {"EquipmentSlot", {e_SpriteShape::Panel, {0.3f, 0.32f, 0.4f, 1.0f}}},
    {"InventoryPanel", {e_SpriteShape::Plain, {0.12f, 0.13f, 0.18f, 1.0f}}},
    {"ItemCell", {e_SpriteShape::Panel, {0.2f, 0.22f, 0.28f, 1.0f}}},
    {"ItemFrameCommon", {e_SpriteShape::Panel, {0.42f, 0.42f, 0.46f, 1.0f}}},
    {"ItemFrameUncommon", {e_SpriteShape::Panel, {0.25f, 0.55f, 0.25f, 1.0f}}},
    {"ItemFrameRare", {e_SpriteShape::Panel, {0.2f, 0.4f, 0.75f, 1.0f}}},
    {"ItemFrameEpic", {e_SpriteShape::Panel, {0.5f, 0.25f, 0.68f, 1.0f}}},
    {"ItemFrameLegendary", {e_SpriteShape::Panel, {0.8f, 0.55f, 0.12f, 1.0f}}},
    {"ItemArmor", {e_SpriteShape::Panel, {0.6f, 0.45f, 0.3f, 1.0f}}},
    {"ItemBoots", {e_SpriteShape::Slower, {0.55f, 0.38f, 0.25f, 1.0f}}},
    {"ItemCloak", {e_SpriteShape::Diamond, {0.35f, 0.3f, 0.55f, 1.0f}}},
    {"ItemHands", {e_SpriteShape::Disc, {0.75f, 0.6f, 0.45f, 1.0f}}},
    {"ItemHead", {e_SpriteShape::Disc, {0.7f, 0.72f, 0.78f, 1.0f}}},
    {"ItemBow", {e_SpriteShape::Faster, {0.65f, 0.45f, 0.2f, 1.0f}}},
    {"ItemNecklace", {e_SpriteShape::Diamond, {0.35f, 0.8f, 0.75f, 1.0f}}},
    {"ItemRing", {e_SpriteShape::Disc, GOLD}},
    {"SlotArmor", {e_SpriteShape::Panel, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotBoots", {e_SpriteShape::Slower, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotCloak", {e_SpriteShape::Diamond, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotHands", {e_SpriteShape::Disc, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotHead", {e_SpriteShape::Disc, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotBow", {e_SpriteShape::Faster, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotNecklace", {e_SpriteShape::Diamond, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SlotRing", {e_SpriteShape::Disc, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"SmallChestIcon", {e_SpriteShape::Chest, {0.75f, 0.78f, 0.85f, 1.0f}}},
    {"BigChestIcon", {e_SpriteShape::Chest, {0.95f, 0.7f, 0.15f, 1.0f}}},
    {"AdvertIcon", {e_SpriteShape::Faster, {0.45f, 0.75f, 1.0f, 1.0f}}},
    {"ExpBlessingIcon", {e_SpriteShape::Disc, {0.45f, 0.8f, 1.0f, 1.0f}}},
    {"DmgBlessingIcon", {e_SpriteShape::Diamond, {1.0f, 0.45f, 0.35f, 1.0f}}},
    {"BlessingFrame", {e_SpriteShape::Plain, {1.0f, 0.8f, 0.3f, 1.0f}}},
    // The cards tab: faces and frames tinted by rarity, one icon per card kind, marks and bars.
    {"CardFrame", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardFace", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardSlot", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardSlotRow", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardGrid", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardLocked", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardEquippedFrame", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardEquippedBar", {e_SpriteShape::Plain, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardSelectionFrame", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardSelectedBackground", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardButtonsPanel", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardBar", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"CardBarFill", {e_SpriteShape::Panel, {0.3f, 0.6f, 1.0f, 1.0f}}},
    {"CardBarFillReady", {e_SpriteShape::Panel, GREEN_BUTTON}},
    {"CardLevel", {e_SpriteShape::Disc, {0.3f, 0.45f, 0.8f, 1.0f}}},
    {"CardLevelReady", {e_SpriteShape::Disc, GREEN_BUTTON}},
    {"CardUpgradeGlow", {e_SpriteShape::Disc, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ActiveBadge", {e_SpriteShape::Panel, {0.2f, 0.65f, 0.35f, 1.0f}}},
    {"NewMark", {e_SpriteShape::Panel, {0.9f, 0.2f, 0.2f, 1.0f}}},
    {"UpgradeArrow", {e_SpriteShape::Diamond, {0.35f, 1.0f, 0.45f, 1.0f}}},
    {"BuySlotButton", {e_SpriteShape::Panel, {0.25f, 0.5f, 0.9f, 1.0f}}},
    {"UpgradeButtonOff", {e_SpriteShape::Panel, {0.42f, 0.44f, 0.5f, 1.0f}}},
    {"ManaIcon", {e_SpriteShape::Disc, {0.35f, 0.55f, 1.0f, 1.0f}}},
    {"CardDamage", {e_SpriteShape::Diamond, {1.0f, 0.4f, 0.3f, 1.0f}}},
    {"CardAttackSpeed", {e_SpriteShape::Faster, {1.0f, 0.85f, 0.3f, 1.0f}}},
    {"CardHealth", {e_SpriteShape::Disc, {0.95f, 0.35f, 0.45f, 1.0f}}},
    {"CardGold", {e_SpriteShape::Disc, GOLD}},
    {"CardRange", {e_SpriteShape::Diamond, {0.35f, 0.9f, 0.9f, 1.0f}}},
    {"CardFrozenArrow", {e_SpriteShape::Diamond, {0.7f, 0.9f, 1.0f, 1.0f}}},
    {"CardCritExplosion", {e_SpriteShape::Disc, {1.0f, 0.55f, 0.15f, 1.0f}}},
    {"CardLifeSteal", {e_SpriteShape::Disc, {0.75f, 0.1f, 0.2f, 1.0f}}},
    {"CardRotatingWeapons", {e_SpriteShape::Key, {0.85f, 0.87f, 0.92f, 1.0f}}},
    {"CardBomb", {e_SpriteShape::Disc, {0.3f, 0.3f, 0.35f, 1.0f}}},
    {"CardPushBack", {e_SpriteShape::Slower, {0.6f, 0.8f, 1.0f, 1.0f}}},
    {"CardShield", {e_SpriteShape::Panel, {0.65f, 0.75f, 0.95f, 1.0f}}},
    {"CardBattleCry", {e_SpriteShape::Faster, {1.0f, 0.35f, 0.25f, 1.0f}}},
    {"CardVolley", {e_SpriteShape::Diamond, {1.0f, 0.9f, 0.35f, 1.0f}}},
    {"SettingsButton", {e_SpriteShape::Disc, {0.45f, 0.5f, 0.62f, 1.0f}}},
    {"ToggleSwitch", {e_SpriteShape::Panel, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"ToggleHandle", {e_SpriteShape::Disc, {1.0f, 1.0f, 1.0f, 1.0f}}},
    {"KeypadKey", {e_SpriteShape::Panel, {0.3f, 0.34f, 0.46f, 1.0f}}},
    {"SaveInfoFrame", {e_SpriteShape::Panel, {0.24f, 0.27f, 0.37f, 1.0f}}},
};

} // namespace

// Returns a copy, so a caller may alter the look without touching the table, and the name passed
// in need not outlive the call. Having no state, it gives the same answer for the same name each
// time. An unknown or misspelt name is not reported: it yields the default look, which a caller
// cannot tell from a row holding the same values.
SpriteLook LookOfSprite(std::string_view sprite)
{
    // The search stops at the first row whose name matches, so the order of the rows decides if a
    // name occurs more than once. A name without a row costs a pass over the whole table.
    for (const Entry& entry : LOOKS)
        if (entry.Sprite == sprite)
            return entry.Look;
    // Reached for unlisted names, and for an empty one, since no row has an empty key. The braces
    // give a SpriteLook with its own default values, so the fallback is decided where that type is
    // defined.
    return {};
}

// Multiplies channel by channel, alpha included. GOLD under a half grey (0.5, 0.5, 0.5, 1) becomes
// (0.5, 0.4, 0.075, 1), and a white tint returns the base unchanged. The shape plays no part, so
// the caller still has to take it from the look.
Platform::UiColor Tinted(const SpriteLook& look, const Platform::UiColor& tint)
{
    // Nothing is clamped: factors within 0 to 1 stay in that range, but a tint above 1 can push a
    // channel past it. A black base such as that of "RewardDimmer" stays black under any finite
    // tint, and only its alpha reacts: 0.7 with a tint alpha of 0.5 gives 0.35.
    return {look.Base.R * tint.R, look.Base.G * tint.G, look.Base.B * tint.B, look.Base.A * tint.A};
}

} // namespace Kav::App::Desktop
