// The equipment tab with its switch on, driven as a player would: the inventory file in the data
// directory read at the menu's start, the items' views in the list and on their slots, the
// information popup's equip button, the items' effects on the tower's stats, and the file written
// when focus is lost. With the switch off nothing of it runs and the tab stays locked.

#include "ui/menu/MenuScreenFixture.h"

#include "engine/Content.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/towers/TowerStats.h"
#include "metagame/data/SaveSystem.h"
#include "metagame/data/nrbf/InventoryFile.h"
#include "metagame/equipment/ItemSettings.h"
#include "support/TempDir.h"
#include "ui/equipment/GUIEquipmentView.h"
#include "ui/equipment/GUIItemInfoPopup.h"
#include "ui/equipment/GUIItemSlot.h"

#include <fstream>

namespace {

using Kav::Metagame::PersistantData;
using Kav::Metagame::SaveSystem;
using Kav::Metagame::GUI::GUIEquipmentView;
using Kav::Metagame::Items::e_ItemRarity;
using Kav::Metagame::Items::e_ItemType;
using Kav::Metagame::Items::InventoryData;
using Kav::Metagame::Items::Item;
using Kav::Metagame::Items::ItemSettings;
using Kav::Metagame::Towers::e_TowerStats;

// This object exists only when the tab is unlocked; the locked test checks that looking it up
// gives null.
constexpr std::string_view EQUIPMENT = "GUIMenu/MenuViews/EquipmentView/Equipment";
constexpr std::string_view EQUIP_BUTTON = "GUIMenu/Popups/ItemInfoPopup/Window/EquipButton";
// A popup counts as shown once its fade has ended.
constexpr double POPUP_FADE_SECONDS = 0.5;
constexpr std::string_view CLOSE_BUTTON = "GUIMenu/Popups/ItemInfoPopup/Window/CloseButton";

// A load error fails the test through EXPECT but does not stop it, so the settings are returned
// even then.
ItemSettings ShippedItems()
{
    ItemSettings items;
    const std::string error = Eng::LoadContentFileInto(MenuTest::CONTENT_DIR, Kav::Metagame::Items::ITEMS_FILE, items);
    EXPECT_EQ(error, "");
    return items;
}

// Gives each test its own data directory and the shipped item settings. The order matters: a test
// writes its inventory file first and launches afterwards, since the file is read when the menu
// starts.
class EquipmentViewTest : public MenuTest::MenuScreenFixture {
protected:
    // Members are destroyed after the destructor's body, so the save system has already let go of
    // this directory when it is removed.
    KavTest::TempDir Folder;
    ItemSettings Items = ShippedItems();

    // The switch is a parameter because it has to be set before the menu is built; changing it in
    // a test's body after the launch would be too late for the tab.
    explicit EquipmentViewTest(bool unlocked = true)
    {
        SaveSystem::SetDataDirectory(Folder.Path());
        PersistantData::EquipmentUnlocked = unlocked;
        // The builder is handed the address of Items, so the scene works with this fixture's
        // settings; the member is already filled when the constructor's body runs.
        Engine().RegisterScene(MENU_SCENE, [this](Eng::Engine& engine) {
            Kav::Metagame::BuildMenuScene(engine, Content, nullptr, nullptr, &Layout, &Core, &Items);
        });
    }
    ~EquipmentViewTest() override
    {
        // Both settings are class-wide and would otherwise carry over into the next test of the
        // process.
        PersistantData::EquipmentUnlocked = false;
        SaveSystem::SetDataDirectory({});
    }

    std::filesystem::path InventoryFile() const { return Folder / "inventoryItems"; }

    void WriteInventory(const std::vector<InventoryData>& records) const
    {
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before the launch reads it. Binary mode keeps the serialised bytes unchanged.
        std::ofstream(InventoryFile(), std::ios::binary) << Kav::Metagame::Items::BinarySerialize(records);
    }

    std::vector<InventoryData> ReadInventory() const
    {
        std::ifstream file(InventoryFile(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::vector<InventoryData> records;
        std::string error;
        // Bytes that cannot be decoded fail the test with the decoder's message, so an empty
        // result alone does not pass for an empty inventory.
        EXPECT_TRUE(Kav::Metagame::Items::BinaryDeserialize(bytes, records, error)) << error;
        return records;
    }

    // An ASSERT in here leaves only this helper: after a failed tap the test's body goes on, and
    // its own assertions have to catch the consequences.
    void OpenEquipmentTab()
    {
        LaunchToPlayScreen();
        ASSERT_TRUE(KavTest::Tap(Engine(), MenuTest::TAB_BUTTONS[4]));
        // Lets the change of tab finish, so that the taps and positions that follow meet views at
        // rest.
        Advance(1.0);
    }

    static ItemSettings& Settings() { return PersistantData::GetItemSettings(); }
    static float Stat(e_TowerStats stat) { return PersistantData::GetTowerStats().GetTowerStat(stat)->Value(); }

    // Gives null for an item that was not loaded. The pointer is borrowed from the inventory,
    // which keeps ownership, so it must not be used once the item is removed.
    Item* FindItem(std::string_view id) const
    {
        for (const auto& item : Settings().InventoryItems)
            if (item->InventoryData.ItemID == id)
                return item.get();
        return nullptr;
    }

    // Presses the item's view, then the popup's equip button, and waits for the move.
    void PressEquip(Item& item)
    {
        ASSERT_NE(item.SlotView(), nullptr);
        KavTest::TapAt(Engine(), item.SlotView()->Frame()->WorldCenter());
        Advance(POPUP_FADE_SECONDS);
        ASSERT_TRUE(GUIEquipmentView::Instance->InfoPopup()->PopupVisible());
        ASSERT_TRUE(KavTest::Tap(Engine(), EQUIP_BUTTON));
        Advance(Settings().TransitionDuration + 0.2);
    }

    // Needs a live view: Instance is null while the tab is locked or before the menu is built.
    static Eng::Vector2 SlotCentre(e_ItemType type) { return GUIEquipmentView::Instance->SlotAnchor(type)->WorldCenter(); }
};

// The base constructor takes the switch, so it is already off when the test launches the menu.
class EquipmentLockedTest : public EquipmentViewTest {
protected:
    EquipmentLockedTest() : EquipmentViewTest(false) {}
};

TEST_F(EquipmentLockedTest, WithTheSwitchOffTheTabStaysLockedAndNoFileIsTouched)
{
    // The stored bow is marked as equipped, so loading it by mistake would fill the inventory that
    // is checked below.
    WriteInventory({{"YewBow", 1, e_ItemRarity::Rare, true}});
    LaunchToPlayScreen();
    const float damage = Stat(e_TowerStats::Damage);
    EXPECT_EQ(Engine().Find(std::string(EQUIPMENT)), nullptr);
    const auto* tab = Eng::FindComponent<Eng::Button>(Engine(), MenuTest::TAB_BUTTONS[4]);
    ASSERT_NE(tab, nullptr);
    // The tab's button is still there but refuses input, and the view shows its message in place
    // of the equipment screen.
    EXPECT_FALSE(tab->IsInteractable());
    EXPECT_NE(Eng::FindComponent<Eng::Text>(Engine(), "GUIMenu/MenuViews/EquipmentView/Message"), nullptr);
    EXPECT_EQ(GUIEquipmentView::Instance, nullptr);
    EXPECT_TRUE(Settings().InventoryItems.empty());
    // Both notices are sent because either is a moment at which data might be saved; the file must
    // still hold the same record afterwards.
    Engine().NotifyApplicationFocus(false);
    Engine().NotifyApplicationQuit();
    EXPECT_EQ(ReadInventory(), (std::vector<InventoryData>{{"YewBow", 1, e_ItemRarity::Rare, true}}));
    // No complaint about the file in the log, which would hint that it had been looked for.
    EXPECT_FALSE(Log().Contains(Eng::e_LogLevel::Warning, "inventoryItems"));
    EXPECT_EQ(Stat(e_TowerStats::Damage), damage);
}

TEST_F(EquipmentViewTest, WithoutAFileTheScreenIsEmptyAndNothingIsWrittenUntilAChange)
{
    OpenEquipmentTab();
    ASSERT_NE(GUIEquipmentView::Instance, nullptr);
    EXPECT_EQ(GUIEquipmentView::Instance->ItemViewCount(), 0u);
    const auto* empty = Eng::FindComponent<Eng::Text>(Engine(), std::string(EQUIPMENT) + "/Inventory/Empty");
    ASSERT_NE(empty, nullptr);
    // The hint for an empty list is checked through the hierarchy, as it could be present yet
    // hidden.
    EXPECT_TRUE(empty->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Warning, "inventoryItems not found!"));

    Engine().NotifyApplicationFocus(false);
    // Losing focus is not enough to create a file; the inventory must have changed first.
    EXPECT_FALSE(std::filesystem::exists(InventoryFile()));

    // A new item is a change: the next loss of focus writes it.
    Settings().AddItemToInventory(*Settings().FindItemData("GoldRing"), {"GoldRing", 2, e_ItemRarity::Epic, false}, true);
    // The hint goes as soon as the item is added, with no time advanced.
    EXPECT_FALSE(empty->GetGameObject().ActiveInHierarchy());
    Engine().NotifyApplicationFocus(false);
    EXPECT_EQ(ReadInventory(), (std::vector<InventoryData>{{"GoldRing", 2, e_ItemRarity::Epic, false}}));
}

TEST_F(EquipmentViewTest, AnUnknownItemIsSkippedWithItsLineAndTheOthersLoadSortedByRarity)
{
    // The file's order is neither by rarity nor by name, and the unknown record sits between known
    // ones, so a loader that stopped at it would lose GoldRing and ScoutHood.
    WriteInventory({{"YewBow", 1, e_ItemRarity::Common, false},
                    {"Excalibur", 3, e_ItemRarity::Legendary, false},
                    {"GoldRing", 4, e_ItemRarity::Epic, false},
                    {"ScoutHood", 2, e_ItemRarity::Rare, false}});
    OpenEquipmentTab();
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "Item Excalibur cannot be found in the item database!"));
    std::vector<std::string> order;
    for (const auto& item : Settings().InventoryItems)
        order.push_back(item->InventoryData.ItemID);
    // Epic comes before Rare and Rare before Common: four records become three items, with YewBow
    // moving from first to last.
    EXPECT_EQ(order, (std::vector<std::string>{"GoldRing", "ScoutHood", "YewBow"}));
    EXPECT_EQ(GUIEquipmentView::Instance->ItemViewCount(), 3u);
    // The list reads left to right in that order.
    const auto x = [&](std::string_view id) { return FindItem(id)->SlotView()->Frame()->WorldCenter().x; };
    EXPECT_LT(x("GoldRing"), x("ScoutHood"));
    EXPECT_LT(x("ScoutHood"), x("YewBow"));
    EXPECT_EQ(FindItem("GoldRing")->SlotView()->LevelText(), "Lvl 4");
    // The level cap follows the record's rarity, Epic here, and not the item's kind.
    EXPECT_EQ(FindItem("GoldRing")->MaxLevel(), Settings().MaxEpicLevel);
}

TEST_F(EquipmentViewTest, TwoStoredItemsOfOneSlotBothEquippedLeaveTheSecondOnTheSlot)
{
    // Both records claim the same slot. They are taken in file order, so StormBow, the later one,
    // displaces YewBow.
    WriteInventory({{"YewBow", 1, e_ItemRarity::Rare, true}, {"StormBow", 1, e_ItemRarity::Rare, true}});
    LaunchToPlayScreen();
    // The wait covers the frames' move to the slot; without it the position check at the end could
    // catch a frame on its way.
    Advance(Settings().TransitionDuration + 0.2);
    Item* first = FindItem("YewBow");
    Item* second = FindItem("StormBow");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->IsEquipped());
    EXPECT_TRUE(second->IsEquipped());
    EXPECT_EQ(Settings().GetEquippedItemBySlot(e_ItemType::Bow), second);
    EXPECT_FALSE(first->EffectsApplied());
    EXPECT_TRUE(second->EffectsApplied());
    // Only the second bow's effects sit on the damage stat.
    const auto& effects = PersistantData::GetTowerStats().GetTowerStat(e_TowerStats::Damage)->GetStatEffects();
    // The list of effects can be null, so it is checked before it is dereferenced below.
    ASSERT_TRUE(effects);
    // Effects are counted by address, which tells the two bows apart even if their values were
    // equal. A count of 1 for the second also rules out its effect being applied twice.
    EXPECT_EQ(std::count(effects->begin(), effects->end(), first->StatEffects()[0].get()), 0);
    EXPECT_EQ(std::count(effects->begin(), effects->end(), second->StatEffects()[0].get()), 1);
    // The second bow's frame stands on the bow slot.
    const Eng::Vector2 frame = second->SlotView()->Frame()->WorldCenter();
    // Half a canvas unit of tolerance absorbs rounding in the layout and the move.
    EXPECT_NEAR(frame.x, SlotCentre(e_ItemType::Bow).x, 0.5f);
    EXPECT_NEAR(frame.y, SlotCentre(e_ItemType::Bow).y, 0.5f);
}

TEST_F(EquipmentViewTest, EquippingReplacesThePreviousItemsEffectsOnTheTowerStats)
{
    WriteInventory({{"YewBow", 1, e_ItemRarity::Common, true}, {"IronGauntlets", 1, e_ItemRarity::Common, false},
                    {"StormBow", 1, e_ItemRarity::Common, false}});
    OpenEquipmentTab();
    Item* yew = FindItem("YewBow");
    Item* storm = FindItem("StormBow");
    ASSERT_TRUE(yew && storm);
    // Its record is marked as equipped, so the effects are already applied at loading; the damage
    // read next therefore includes them.
    ASSERT_TRUE(yew->EffectsApplied());
    const float withYew = Stat(e_TowerStats::Damage);
    const float yewFactor = yew->StatEffects()[0]->GetValue();
    const float stormFactor = storm->StatEffects()[0]->GetValue();
    // With equal factors the swap would leave the damage unchanged and the comparison below would
    // prove nothing.
    ASSERT_NE(yewFactor, stormFactor);
    const float ricochet = Stat(e_TowerStats::RicochetChance);

    // The popup offers "Equip" for an item in the list; the press moves it to the slot.
    KavTest::TapAt(Engine(), storm->SlotView()->Frame()->WorldCenter());
    Advance(POPUP_FADE_SECONDS);
    auto* popup = GUIEquipmentView::Instance->InfoPopup();
    ASSERT_TRUE(popup->PopupVisible());
    EXPECT_EQ(popup->EquipText(), "Equip");
    EXPECT_EQ(popup->RarityText(), "COMMON");
    EXPECT_EQ(popup->LevelText(), "Level: 1/" + std::to_string(Settings().MaxCommonLevel));
    ASSERT_TRUE(KavTest::Tap(Engine(), EQUIP_BUTTON));
    // Input is locked from the press until the move has ended, so a second press cannot start
    // another move meanwhile.
    EXPECT_FALSE(GUIEquipmentView::CanInteract);
    Advance(Settings().TransitionDuration + 0.2);
    EXPECT_TRUE(GUIEquipmentView::CanInteract);

    EXPECT_TRUE(storm->IsEquipped());
    EXPECT_FALSE(yew->IsEquipped());
    // Dividing takes the old factor out and multiplying puts the new one in: with a damage of 110
    // and factors of 1.1 and 1.2, 110 / 1.1 * 1.2 = 120. The tolerance scales with the damage,
    // about 0.001 here.
    EXPECT_NEAR(Stat(e_TowerStats::Damage), withYew / yewFactor * stormFactor, withYew * 1e-5f);
    EXPECT_GT(Stat(e_TowerStats::RicochetChance), ricochet);

    // Unequipping from the popup takes the effects off and brings the frame back to the list.
    KavTest::TapAt(Engine(), SlotCentre(e_ItemType::Bow));
    Advance(POPUP_FADE_SECONDS);
    ASSERT_TRUE(popup->PopupVisible());
    EXPECT_EQ(popup->EquipText(), "Unequip");
    ASSERT_TRUE(KavTest::Tap(Engine(), EQUIP_BUTTON));
    Advance(Settings().TransitionDuration + 0.2);
    EXPECT_FALSE(storm->IsEquipped());
    // With no bow left only the division remains: in the example above, 110 / 1.1 = 100.
    EXPECT_NEAR(Stat(e_TowerStats::Damage), withYew / yewFactor, withYew * 1e-5f);
    EXPECT_EQ(Stat(e_TowerStats::RicochetChance), ricochet);
    EXPECT_EQ(Settings().GetEquippedItemBySlot(e_ItemType::Bow), nullptr);

    // What the player did is in the file after focus is lost.
    Engine().NotifyApplicationFocus(false);
    const std::vector<InventoryData> saved = ReadInventory();
    ASSERT_EQ(saved.size(), 3u);
    // YewBow was displaced, StormBow taken off and IronGauntlets never put on, so none of the
    // three records may be marked as equipped.
    for (const InventoryData& record : saved)
        EXPECT_FALSE(record.IsEquipped) << record.ItemID;
}

TEST_F(EquipmentViewTest, ThePopupClosesWithItsCrossAndTheUpgradeButtonDoesNothing)
{
    // A level above 1 and the highest rarity used in these tests show that the popup's texts come
    // from the record and not from defaults.
    WriteInventory({{"HawkHelm", 7, e_ItemRarity::Legendary, false}});
    OpenEquipmentTab();
    Item* helm = FindItem("HawkHelm");
    ASSERT_NE(helm, nullptr);
    KavTest::TapAt(Engine(), helm->SlotView()->Frame()->WorldCenter());
    Advance(POPUP_FADE_SECONDS);
    auto* popup = GUIEquipmentView::Instance->InfoPopup();
    ASSERT_TRUE(popup->PopupVisible());
    EXPECT_EQ(popup->RarityText(), "LEGENDARY");
    EXPECT_EQ(popup->LevelText(), "Level: 7/" + std::to_string(Settings().MaxLegendaryLevel));
    // Tap returning true means that the press reached the button, so the unchanged state below is
    // the button's doing and not a miss.
    ASSERT_TRUE(KavTest::Tap(Engine(), "GUIMenu/Popups/ItemInfoPopup/Window/UpgradeButton"));
    EXPECT_TRUE(popup->PopupVisible());
    EXPECT_FALSE(helm->IsEquipped());
    ASSERT_TRUE(KavTest::Tap(Engine(), CLOSE_BUTTON));
    Advance(0.5);
    EXPECT_FALSE(popup->PopupVisible());
    EXPECT_FALSE(helm->IsEquipped());
}

TEST_F(EquipmentViewTest, AnUnreadableFileLeavesTheInventoryEmptyAndTheFileAsItWas)
{
    // Plain text instead of a serialised inventory; its first byte, 'n', has the code 110, which
    // the decoder reads as a record type and reports in its error.
    std::ofstream(InventoryFile(), std::ios::binary) << "not an inventory";
    OpenEquipmentTab();
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "inventoryItems: cannot be read: record type 110"));
    EXPECT_TRUE(Settings().InventoryItems.empty());
    // An empty inventory after a failed load must not be saved over the file, or the player's data
    // would be lost for good.
    Engine().NotifyApplicationFocus(false);
    std::ifstream file(InventoryFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "not an inventory");
}

} // namespace
