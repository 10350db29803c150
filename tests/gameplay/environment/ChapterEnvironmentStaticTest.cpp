/*
 * Checks the standing battlefield: which trees it hides around the tower, and which way it faces.
 * The tree tests swap the "Field" layout's trees for a table of positions with the expected
 * outcome, and compare by index once the tower exists. The rotation tests need no run scene: they
 * build a bare layout in an engine of their own and reduce its yaw to a quarter turn plus an
 * error.
 */
#include "gameplay/environment/EnvironmentRunFixture.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "gameplay/environment/ChapterEnvironmentStatic.h"
#include "gameplay/environment/DynamicEnvironmentObject.h"
#include "gameplay/towers/TowerStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Kav::Gameplay::Progression::BuildChapterEnvironment;
using Kav::Gameplay::Progression::ChapterEnvironmentStatic;
using Kav::Gameplay::Progression::e_EnvironmentKind;
using Kav::Gameplay::Progression::EnvironmentLayout;
using Kav::Metagame::Progression::e_GameplayType;

// The test tower's range is 8: trees nearer than 9.8 on the ground go.
struct TreeCase {
    Eng::Vector3 Position;
    bool Hidden;
};

// The distances are measured from the origin, where the tower stands, so a rotation of the field
// about it changes no outcome. The raised tree is 9.85 away in a straight line, which would spare
// it, but 9 along the ground, which does not.
const TreeCase TREE_CASES[] = {
    {{0.0f, 0.0f, 0.0f}, true},      // on the tower
    {{0.0f, 0.0f, -9.75f}, true},    // just inside
    {{9.85f, 0.0f, 0.0f}, false},    // just outside
    {{6.9f, 0.0f, 6.9f}, true},      // 9.76 diagonally
    {{7.0f, 0.0f, 7.0f}, false},     // 9.90 diagonally
    {{-8.0f, 0.0f, 0.0f}, true},     // at the range itself
    {{0.0f, 4.0f, 9.0f}, true},      // raised on the terrain: the ground distance counts
    {{-25.0f, 0.0f, 18.0f}, false},  // far out
};

// Yaw 0 faces +z and 90 faces +x; atan2 returns -180 to 180 degrees.
float YawDegrees(const Eng::Transform& transform)
{
    const Eng::Vector3 forward = transform.Forward();
    return std::atan2(forward.x, forward.z) * Eng::RAD_TO_DEG_F;
}

// The quarter turn the yaw is closest to, 0 to 3, and how far it is from it.
std::pair<int, float> QuarterTurn(float yawDegrees)
{
    // The remainder of a negative number is negative in C++, hence the + 4 and the second % 4: a
    // yaw of -90 gives -1, then 3, and both 180 and -180 give 2. The error is turned back into
    // degrees.
    const float quarters = yawDegrees / 90.0f;
    const float nearest = std::round(quarters);
    return {(static_cast<int>(nearest) % 4 + 4) % 4, std::fabs(quarters - nearest) * 90.0f};
}

class ChapterEnvironmentStaticTest : public KavTest::EnvironmentRunFixture {
protected:
    // BuildScene reads Environments when the scene loads, so the trees must be replaced before
    // StartRunIn. Keeping the table's order lets the test match trees to cases by index.
    ChapterEnvironmentStaticTest()
    {
        Environments.Environments[0].Trees.clear();
        for (const TreeCase& tree : TREE_CASES)
            Environments.Environments[0].Trees.push_back(tree.Position);
    }
};

TEST_F(ChapterEnvironmentStaticTest, RotatedBattlefieldHidesTreesInsideRangePlusClearAreaAndKeepsTheRest)
{
    StartRunIn("Field", e_GameplayType::Tower);
    Frames(2);
    // The expected outcomes in TREE_CASES hold for this range alone, so the test stops here if the
    // tower's stats differ.
    ASSERT_FLOAT_EQ(Kav::Metagame::PersistantData::GetTowerStats().Range.Value(), 8.0f);

    auto* field = dynamic_cast<ChapterEnvironmentStatic*>(Environment());
    ASSERT_NE(field, nullptr);
    EXPECT_LT(QuarterTurn(YawDegrees(field->GetTransform())).second, 0.01f);
    ASSERT_EQ(field->Trees().size(), std::size(TREE_CASES));
    for (std::size_t i = 0; i < std::size(TREE_CASES); ++i) {
        const auto* tree = field->Trees()[i].Get();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->IsHidden(), TREE_CASES[i].Hidden)
            << "tree at (" << TREE_CASES[i].Position.x << ", " << TREE_CASES[i].Position.y << ", "
            << TREE_CASES[i].Position.z << ")";
    }
}

TEST_F(ChapterEnvironmentStaticTest, TreesWaitForTheTowerBeforeTheyAreCleared)
{
    // StartRunIn is not called, so there is no tower. Even the tree at the origin must then stay
    // visible, however many frames pass.
    EnvironmentLayout layout = Environments.Environments[0];
    layout.Rotate = false;
    Eng::Transform& parent = Engine().CreateGameObject("Parent")->GetTransform();
    auto* field = static_cast<ChapterEnvironmentStatic*>(BuildChapterEnvironment(Engine(), layout, parent));
    field->InitializeChapterEnvironment(e_GameplayType::Tower);
    Frames(3);
    for (const auto& tree : field->Trees())
        EXPECT_FALSE(tree->IsHidden());
}

// Many runs: every orientation is a quarter turn, and all four come up.
TEST(ChapterEnvironmentStaticRotation, ComesInOneOfFourOrientations)
{
    EnvironmentLayout layout;
    layout.Name = "Field";
    layout.Kind = e_EnvironmentKind::Static;
    layout.Rotate = true;
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        // Each seed gets a new engine, so no roll depends on the one before it.
        KavTest::HeadlessEngine headless(seed);
        Eng::Transform& parent = headless.Engine().CreateGameObject("Parent")->GetTransform();
        auto* field = BuildChapterEnvironment(headless.Engine(), layout, parent);
        field->InitializeChapterEnvironment(e_GameplayType::Tower);
        const auto [quarter, error] = QuarterTurn(YawDegrees(field->GetTransform()));
        EXPECT_LT(error, 0.01f) << "seed " << seed;
        seen.insert(quarter);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(ChapterEnvironmentStaticRotation, StaysAsLaidOutWithoutRotation)
{
    KavTest::HeadlessEngine headless;
    // Kind and Rotate keep their defaults here, so this also pins that a layout does not rotate
    // unless it says so.
    EnvironmentLayout layout;
    layout.Name = "Field";
    Eng::Transform& parent = headless.Engine().CreateGameObject("Parent")->GetTransform();
    auto* field = BuildChapterEnvironment(headless.Engine(), layout, parent);
    field->InitializeChapterEnvironment(e_GameplayType::Tower);
    EXPECT_EQ(field->GetTransform().LocalRotation(), Eng::Quaternion::Identity());
}

} // namespace
