// One chapter card: its number, its length or cleared mark, the chapter's colours, and a set-up
// with the chapter it already shows changing nothing.

#include "ui/chapters/ChapterViewsFixture.h"

#include "ui/chapters/GUIChapterBasicInfo.h"

#include <ostream>

namespace ChapterViewsTest {
namespace {

using Kav::Metagame::GUI::GUIChapterBasicInfo;

// Saves a best level, launches, and compares the texts of the play tab's card with a row of this
// table. A second group of tests looks at how a card is set up: the colours it takes from its
// chapter, and what happens when it is given a chapter twice. The texts are compared whole, markup
// included.
struct CardCase {
    const char* Name;
    int BestLevel;
    const char* Chapter;
    const char* Number;
    const char* Length;
};

// gtest prints a failing parameter through this operator. It stands in the type's own namespace so
// that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const CardCase& c) { return out << c.Name; }

class ChapterCardTest : public ChapterViewsFixture, public ::testing::WithParamInterface<CardCase> {};

TEST_P(ChapterCardTest, ThePlayCardShowsTheCurrentChaptersNumberAndLength)
{
    // Saved before the launch, so that the views are built from it.
    SaveBestLevel(GetParam().BestLevel);
    LaunchToViews();
    EXPECT_EQ(TextAt(Path(CARD, "Label/Name")), GetParam().Chapter);
    EXPECT_EQ(TextAt(Path(CARD, "Label/Index")), GetParam().Number);
    EXPECT_EQ(TextAt(Path(CARD, "Length")), GetParam().Length);
}

// The rows take a new player, a best level of 3 that has moved on to the second chapter, and 100,
// which lies beyond all three chapters. In that last case the card stays on the third and shows
// the cleared mark in place of a length.
INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterCardTest,
    ::testing::Values(CardCase{"First", 0, "First", "Chapter 1", "Chapter Length: 2"},
                      CardCase{"Second", 3, "Second", "Chapter 2", "Chapter Length: 3"},
                      CardCase{"LastChapterBeaten", 100, "Third", "Chapter 3", "<color=yellow>Chapter Cleared"}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::string(info.param.Name); });

class ChapterCardSetUpTest : public ChapterViewsFixture {};

TEST_F(ChapterCardSetUpTest, TheCardTakesTheChaptersColoursAndAClearedChapterSaysSo)
{
    // Makes the second chapter current, which puts it on the middle card and the beaten first one
    // beside it.
    SaveBestLevel(3);
    LaunchToViews();
    OpenBookScreen();
    // The card before the middle one shows the first chapter, which the player has beaten.
    const std::string before = Path(RING, "Card0");
    EXPECT_EQ(TextAt(Path(before, "Label/Name")), "First");
    EXPECT_EQ(TextAt(Path(before, "Length")), "<color=yellow>Chapter Cleared");
    const auto& first = Progression().AllChapters[0];
    EXPECT_EQ(Widget<Eng::Image>(Path(before, "Label"))->GetColor(), first.LabelColor);
    EXPECT_EQ(Widget<Eng::Text>(Path(before, "Label/Name"))->GetColor(), first.LabelTextColor);
    EXPECT_EQ(Widget<Eng::Text>(Path(before, "Label/Index"))->GetColor(), first.LabelTextColor);
}

TEST_F(ChapterCardSetUpTest, SettingUpTheChapterItAlreadyShowsChangesNothing)
{
    LaunchToViews();
    auto* card = Widget<GUIChapterBasicInfo>(CARD);
    ASSERT_NE(card, nullptr);
    auto& first = Progression().AllChapters[0];
    ASSERT_EQ(card->Chapter(), &first);

    // The new name is a probe: the label would read "Renamed" if the next call set the card up
    // again. It still reads "First", so a card is matched by the chapter it holds and not by the
    // chapter's contents. A changed chapter therefore does not show until the card has held
    // another one.
    first.LevelName = "Renamed";
    card->InitializeChapterBasicInfo(first);
    EXPECT_EQ(TextAt(Path(CARD, "Label/Name")), "First");

    card->InitializeChapterBasicInfo(Progression().AllChapters[1]);
    card->InitializeChapterBasicInfo(first);
    EXPECT_EQ(TextAt(Path(CARD, "Label/Name")), "Renamed") << "another chapter in between: set up anew";
}

} // namespace
} // namespace ChapterViewsTest
