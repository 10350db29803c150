/*
 * Checks weighted picks from a roll table, including nested tables, rank windows and replay of an
 * earlier pick. The fixture installs a scripted random source and a log capture, so a test sets
 * the draws, rolls, and then checks the result, the bounds asked for and the messages. A roll can
 * record its choices as positions among the entries eligible at that rank, and RollWithSeed
 * follows such a list without drawing. A replay therefore needs the same rank and the same entries
 * as the roll that made it.
 */
#include "core/rolltables/RollTable.h"

#include "engine/Log.h"
#include "engine/Services.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

namespace {

using Kav::Core::RollTables::IRollable;
using Kav::Core::RollTables::RollableObject;
using Kav::Core::RollTables::RollTable;

// Integer draws come from a script; every draw's bounds are recorded.
class ScriptedRandom final : public Platform::IRandom {
public:
    void InitState(uint32_t) override {}
    int32_t Range(int32_t low, int32_t high) override
    {
        // Recorded before the early return, so that a draw from an empty range also shows up in
        // Draws.
        Draws.emplace_back(low, high);
        // An empty range yields its lower bound and uses up no script value.
        if (high <= low)
            return low;
        EXPECT_FALSE(Script.empty()) << "unscripted draw in [" << low << ", " << high << ")";
        // EXPECT_FALSE reports a failure but does not stop the test, and front() on an empty deque
        // is undefined.
        if (Script.empty())
            return low;
        const int32_t value = Script.front();
        Script.pop_front();
        // The upper bound is exclusive: for [0, 4) a script may hold 0 to 3.
        EXPECT_TRUE(value >= low && value < high) << value << " outside [" << low << ", " << high << ")";
        return value;
    }
    float Range(float low, float) override { return low; }
    float Value() override { return 0.0f; }

    std::deque<int32_t> Script;
    std::vector<std::pair<int32_t, int32_t>> Draws;
};

// A leaf entry (enemy settings, card, quest) that returns itself.
class Leaf final : public IRollable {
public:
    IRollable* Roll(int32_t, std::vector<int32_t>*) override { return this; }
    IRollable* RollWithSeed(int32_t, const std::vector<int32_t>&, int32_t) override { return this; }
    bool CanBeRolled() const override { return Rollable; }
    // Tests switch this off between rolls to mimic an entry that becomes unavailable.
    bool Rollable = true;
};

// The window starts at rank 0, and -1 as the upper end means it has no limit.
constexpr Eng::Vector2 ALWAYS{0, -1};

class RollTableTest : public testing::Test {
protected:
    // Install returns the set it replaces. TearDown puts that back before the members are
    // destroyed, so no service is left pointing at m_Random.
    void SetUp() override { m_Previous = Eng::Services::Install({.Random = &m_Random}); }
    void TearDown() override { Eng::Services::Install(m_Previous); }

    ScriptedRandom m_Random;
    Eng::CaptureLogSink m_Log;
    // Must follow m_Log, which it refers to: members are built in this order and destroyed in
    // reverse.
    Eng::ScopedLogSink m_LogScope{m_Log};
    Leaf m_A, m_B, m_C;

private:
    Eng::Services::Set m_Previous;
};

TEST_F(RollTableTest, PicksByWeightInListOrder)
{
    RollTable table("Weights", {RollableObject(&m_A, 1, ALWAYS), RollableObject(&m_B, 3, ALWAYS)});
    // Weights 1 and 3 give a total of 4. Draw 0 falls in the first entry's share, and draws 1 to 3
    // in the second's.
    const std::pair<int32_t, IRollable*> cases[] = {{0, &m_A}, {1, &m_B}, {2, &m_B}, {3, &m_B}};
    for (const auto& [draw, expected] : cases) {
        m_Random.Script = {draw};
        EXPECT_EQ(table.Roll(1, nullptr), expected) << "r = " << draw;
        EXPECT_EQ(m_Random.Draws.back(), std::make_pair(0, 4));
    }
}

TEST_F(RollTableTest, RankWindowsBoundWhichEntriesAreCandidates)
{
    // All weights are 1, so the total equals the number of candidates. At rank 3 these are m_A and
    // m_C, and draw 1 picks m_C; at rank 4 the window {2, 3} has closed and m_A is left alone.
    RollTable table("Windows", {RollableObject(&m_A, 1, ALWAYS), RollableObject(&m_B, 1, {5, -1}),
                                RollableObject(&m_C, 1, {2, 3})});
    struct Case {
        int32_t Rank;
        int32_t Total;
    };
    // (rank, total weight of the candidates)
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {1000, 2}};
    for (const Case& c : cases) {
        m_Random.Script = {c.Total - 1}; // the last candidate
        IRollable* rolled = table.Roll(c.Rank, nullptr);
        EXPECT_EQ(m_Random.Draws.back(), std::make_pair(0, c.Total)) << "rank " << c.Rank;
        if (c.Rank >= 5)
            EXPECT_EQ(rolled, &m_B) << "rank " << c.Rank;
        else if (c.Rank >= 2 && c.Rank <= 3)
            EXPECT_EQ(rolled, &m_C) << "rank " << c.Rank;
        else
            EXPECT_EQ(rolled, &m_A) << "rank " << c.Rank;
    }
}

TEST_F(RollTableTest, RankWithoutCandidatesLogsBothMessagesAndYieldsNothing)
{
    // Neither entry can win at rank 4: the first starts at rank 5, and the second is in its window
    // but has weight 0.
    RollTable table("Bosses", {RollableObject(&m_A, 1, {5, -1}), RollableObject(&m_B, 0, ALWAYS)});
    EXPECT_EQ(table.Roll(4, nullptr), nullptr);
    EXPECT_EQ(m_Log.Lines(Eng::e_LogLevel::Warning),
              std::vector<std::string>{"No items suitable in RollTable Bosses on rank 4"});
    EXPECT_EQ(m_Log.Lines(Eng::e_LogLevel::Info), std::vector<std::string>{"Nothing was returned from RollTable Bosses"});
    // The draw is still requested with a total of 0, and the scripted source answers it without a
    // script value.
    EXPECT_EQ(m_Random.Draws.back(), std::make_pair(0, 0));
}

TEST_F(RollTableTest, EntriesThatCannotBeRolledAreSkippedOnEveryRoll)
{
    RollTable chest("Chest", {RollableObject(&m_A, 1, ALWAYS), RollableObject(&m_B, 1, ALWAYS)});
    m_Random.Script = {0};
    ASSERT_EQ(chest.Roll(0, nullptr), &m_A);
    m_A.Rollable = false; // e.g. a card that reached its limit after being drawn
    m_Random.Script = {0};
    // The same draw of 0 now gives m_B, because leaving out m_A shrinks the total from 2 to 1 and
    // moves m_B to the front.
    EXPECT_EQ(chest.Roll(0, nullptr), &m_B);
    EXPECT_EQ(m_Random.Draws.back(), std::make_pair(0, 1));
}

TEST_F(RollTableTest, NestedRollAppendsPositionsAmongCandidates)
{
    RollTable inner("Inner", {RollableObject(&m_B, 1, ALWAYS), RollableObject(&m_C, 1, ALWAYS)});
    // The first entry is not eligible at rank 1, so the inner table is candidate 1 (item 2).
    RollTable outer("Outer", {RollableObject(&m_C, 5, {10, -1}), RollableObject(&m_A, 1, ALWAYS),
                              RollableObject(&inner, 1, ALWAYS)});
    std::vector<int32_t> seed;
    // The first draw takes candidate 1 of the outer table, which is the inner table, and the
    // second takes candidate 1 there, m_C. Positions in the full item list would have recorded {2,
    // 1} instead.
    m_Random.Script = {1, 1};
    EXPECT_EQ(outer.Roll(1, &seed), &m_C);
    EXPECT_EQ(seed, (std::vector<int32_t>{1, 1}));

    m_Random.Script = {0};
    // Emptied so that the list holds the second roll alone. That roll ends at a leaf of the outer
    // table and records one position.
    seed.clear();
    EXPECT_EQ(outer.Roll(1, &seed), &m_A);
    EXPECT_EQ(seed, (std::vector<int32_t>{0}));
}

TEST_F(RollTableTest, RollWithSeedReplaysTheRecordedChoices)
{
    RollTable inner("Inner", {RollableObject(&m_B, 1, ALWAYS), RollableObject(&m_C, 1, ALWAYS)});
    RollTable outer("Outer", {RollableObject(&m_C, 5, {10, -1}), RollableObject(&m_A, 1, ALWAYS),
                              RollableObject(&inner, 1, ALWAYS)});
    std::vector<int32_t> seed;
    m_Random.Script = {1, 0};
    IRollable* rolled = outer.Roll(1, &seed);
    // The last argument is the index in the seed where this table reads its choice. The outer
    // table reads 1 at index 0, and the inner one reads 0 at index 1, which is m_B.
    EXPECT_EQ(outer.RollWithSeed(1, seed, 0), rolled);
    EXPECT_EQ(outer.RollWithSeed(1, {1, 1}, 0), &m_C);
    EXPECT_EQ(m_Random.Draws.size(), 2u); // replays draw nothing
}

TEST_F(RollTableTest, RollWithSeedDoesNotConsultCanBeRolled)
{
    RollTable table("Cards", {RollableObject(&m_A, 1, ALWAYS), RollableObject(&m_B, 1, ALWAYS)});
    m_A.Rollable = false;
    // If m_A were skipped as in Roll, position 0 would mean m_B and the replay would differ from
    // the recorded roll.
    EXPECT_EQ(table.RollWithSeed(0, {0}, 0), &m_A);
}

TEST_F(RollTableTest, RollWithSeedOutOfRangeLogsAnErrorAndYieldsNothing)
{
    RollTable inner("Inner", {RollableObject(&m_B, 1, ALWAYS)});
    RollTable outer("Outer", {RollableObject(&inner, 1, ALWAYS)});
    const char* message = "[RollTable] Something went wrong with the seeds: Position out of range";
    struct Case {
        std::vector<int32_t> Seed;
        int32_t Position;
    };
    // In the fourth case the outer table reads choice 0 at index 0, and the inner one then looks
    // for index 1 in a seed of length 1. In the last, choice 3 is asked of a table with one
    // candidate.
    const Case cases[] = {{{}, 0}, {{0}, 1}, {{0}, -1}, {{0}, 0} /* the inner table runs past the seed */,
                          {{3, 0}, 0} /* a choice past the candidates */};
    for (const Case& c : cases) {
        m_Log.Clear();
        EXPECT_EQ(outer.RollWithSeed(0, c.Seed, c.Position), nullptr);
        // Exactly one line is expected even when the inner table fails, so the outer table must
        // pass the null on without logging again.
        EXPECT_EQ(m_Log.Lines(Eng::e_LogLevel::Error), std::vector<std::string>{message});
    }
}

TEST_F(RollTableTest, TableCanAlwaysBeRolledAndTestsWindows)
{
    RollTable table("Empty", {});
    // The answer does not depend on the contents: a table without entries also says yes.
    EXPECT_TRUE(table.CanBeRolled());
    // Both ends of the window are inclusive, so ranks 2 and 4 pass while 1 and 5 fail. The entry
    // is not part of the table, as CanRollItem judges the one it is given.
    const RollableObject bounded(&m_A, 1, {2, 4});
    EXPECT_FALSE(table.CanRollItem(bounded, 1));
    EXPECT_TRUE(table.CanRollItem(bounded, 2));
    EXPECT_TRUE(table.CanRollItem(bounded, 4));
    EXPECT_FALSE(table.CanRollItem(bounded, 5));
    EXPECT_TRUE(table.CanRollItem(RollableObject(&m_A, 1, {0, -1}), 1000000));
}

} // namespace
