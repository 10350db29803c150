/*
 * Exercises floating texts through the pool that owns them: a text is taken, placed at a known
 * point, shown, and followed through time until it is back in the pool's free list. The checks
 * read position, alpha and scale at chosen moments, so they pin down the timing of the move, the
 * fade and the return. A text must be placed before it is shown, because its movement is measured
 * from where it stands. Colour lookup is covered by a separate table of cases.
 */
#include "GuiTestScene.h"

#include "core/systems/ObjectPool.h"
#include "ui/core/GUIFloatingText.h"

#include <memory>

using Kav::Core::GUI::GUIFloatingText;
using e_TextColor = GUIFloatingText::e_TextColor;
using Pool = Kav::Core::Systems::ObjectPool<GUIFloatingText>;

namespace {

// A pool of two floating texts under "Canvas/Texts", made from a template below the canvas.
class GUIFloatingTextTest : public GuiTest::GuiFixture {
protected:
    GUIFloatingTextTest()
        : m_Container(&MakeRect(CanvasObject(), "Texts", 0, 0, 1080, 1920)),
          m_Template(&GUIFloatingText::Create(Engine(), "FloatingText", &CanvasObject().GetTransform()))
    {
        m_Template->GetComponent<Eng::RectTransform>()->SetSizeDelta({400.0f, 120.0f});
        // The template gets its size before the pool is built, since the pool's texts are copies
        // of it and are expected to be 400 x 120 too.
        m_Pool = std::make_unique<Pool>(m_Template, 2, &m_Container->GetTransform());
    }

    Pool& TextPool() { return *m_Pool; }

    // A text from the pool placed at (500, 800).
    GUIFloatingText& Take()
    {
        GUIFloatingText* text = TextPool().GetAvailableObject();
        text->GetTransform().SetLocalPosition({500.0f, 800.0f, 0.0f});
        return *text;
    }

    // Local position is the space Take() places the text in, so results compare directly with
    // (500, 800).
    static Eng::Vector3 Position(GUIFloatingText& text) { return text.GetTransform().LocalPosition(); }
    static float Alpha(GUIFloatingText& text) { return text.GetCanvasGroup()->Alpha(); }
    // Searches the free list by address. Being found there is how the tests recognise that a show
    // has ended and the text was handed back.
    static bool InPool(Pool& pool, GUIFloatingText& text)
    {
        for (GUIFloatingText* free : pool.GetAvailableObjects())
            if (free == &text)
                return true;
        return false;
    }

private:
    Eng::RectTransform* m_Container;
    GUIFloatingText* m_Template;
    std::unique_ptr<Pool> m_Pool;
};

TEST_F(GUIFloatingTextTest, PooledTextsAreTransparentCopiesUnderThePoolsParent)
{
    ASSERT_EQ(TextPool().GetAvailableObjects().size(), 2u);
    for (GUIFloatingText* text : TextPool().GetAvailableObjects()) {
        EXPECT_EQ(text->GetTransform().Parent()->GetGameObject().Name(), "Texts");
        EXPECT_FLOAT_EQ(Alpha(*text), 0.0f);
        EXPECT_EQ(text->GetComponent<Eng::RectTransform>()->SizeDelta(), Eng::Vector2(400.0f, 120.0f));
        // A floating text must not catch touches meant for the controls beneath it.
        EXPECT_FALSE(text->FloatingText()->RaycastTarget());
    }
}

TEST_F(GUIFloatingTextTest, ARisingTextClimbsAFifthOfItsMoveAndReturnsToItsPool)
{
    GUIFloatingText& text = Take();
    // The eighth argument, 250, is the vertical move. Without the up-down flag the text covers a
    // fifth of it: 250 / 5 = 50, so it ends at 800 + 50 = 850.
    text.ShowFloatingText("+25", e_TextColor::Yellow, 60.0f, 1.0f, false, 0.0f, 1.0f, 250.0f, 0.0f, false, false,
                          false);
    EXPECT_EQ(text.FloatingText()->GetText(), "+25");
    EXPECT_FLOAT_EQ(text.FloatingText()->FontSize(), 60.0f);
    EXPECT_EQ(text.FloatingText()->GetColor(), Eng::Color(1, 1, 0, 1));

    Advance(0.65);
    EXPECT_NEAR(Position(text).y, 825.0f, 0.5f); // linear: half-way at half the time
    EXPECT_FLOAT_EQ(Alpha(text), 1.0f);
    // Now 1.3 s in: the climb and the fade are both complete, although the duration passed was
    // 1.0.
    Advance(0.65);
    EXPECT_FLOAT_EQ(Position(text).y, 850.0f);
    EXPECT_FLOAT_EQ(Position(text).x, 500.0f);
    EXPECT_FLOAT_EQ(Alpha(text), 0.0f);
    // At 1.5 s the text is invisible but still out. The next step reaches 1.56 s, so the return
    // falls between those two moments.
    Advance(0.2);
    EXPECT_FALSE(InPool(TextPool(), text));
    Advance(0.06);
    EXPECT_TRUE(InPool(TextPool(), text));
    // Going back to the pool does not reset the position, which is why Take() places the text each
    // time.
    EXPECT_FLOAT_EQ(Position(text).y, 850.0f);
}

TEST_F(GUIFloatingTextTest, UpDownTextDipsFirstThenRisesByTheWholeMove)
{
    GUIFloatingText& text = Take();
    // With a move of 100 the text first dips a fifth, 800 - 20 = 780, then rises the full 100 to
    // 880. The seventh argument, 0.8, is the alpha it is shown with.
    text.ShowFloatingText("Level 3", e_TextColor::White, 80.0f, 1.0f, false, 0.0f, 0.8f, 100.0f, 0.0f, false, true,
                          true);
    // The text starts at three times its size and has shrunk to normal by the end of the dip.
    EXPECT_FLOAT_EQ(text.GetTransform().LocalScale().x, 3.0f);
    Advance(0.16);
    EXPECT_NEAR(Position(text).y, 780.0f, 0.1f); // the rise has only just begun
    EXPECT_FLOAT_EQ(text.GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(text), 0.8f);
    Advance(1.32);
    EXPECT_FLOAT_EQ(Position(text).y, 880.0f);
}

TEST_F(GUIFloatingTextTest, SidewaysDriftIsRelativeAndARandomDriftStaysWithinItsRange)
{
    GUIFloatingText& text = Take();
    // The ninth argument is the sideways move, added to the starting x: 500 + 60 = 560. The
    // vertical move is 0, so y stays at 800.
    text.ShowFloatingText("-7", e_TextColor::Red, 40.0f, 0.5f, false, 0.0f, 1.0f, 0.0f, 60.0f, false, false, false);
    Advance(1.0);
    EXPECT_FLOAT_EQ(Position(text).x, 560.0f);
    EXPECT_FLOAT_EQ(Position(text).y, 800.0f);

    // The offset is random, so a single show could pass by luck. Twenty shows make a value outside
    // the range likely to be caught.
    for (int i = 0; i < 20; ++i) {
        GUIFloatingText& random = Take();
        random.ShowFloatingText("-7", e_TextColor::Red, 40.0f, 0.5f, true, 30.0f, 1.0f, 0.0f, 60.0f, true, false,
                                false);
        Advance(1.1);
        // Asserted rather than expected, because the next round takes from a pool of just two
        // texts.
        ASSERT_TRUE(InPool(TextPool(), random));
        // The 60 of drift plus up to 30 of random offset gives 90 at most, to either side.
        // Vertically only the random 30 applies.
        EXPECT_LE(std::abs(Position(random).x - 500.0f), 90.0f + 1e-3f);
        EXPECT_LE(std::abs(Position(random).y - 800.0f), 30.0f + 1e-3f);
    }
}

TEST_F(GUIFloatingTextTest, ATextShownAgainBeforeItsReturnStaysOutUntilTheNewShowEnds)
{
    GUIFloatingText& text = Take();
    text.ShowFloatingText("1", e_TextColor::Green, 40.0f, 1.0f, false, 0.0f, 1.0f, 0.0f, 0.0f, false, false, false);
    Advance(1.0);
    // The second show begins at 1.0 s, before the first one's return, which would fall between 1.5
    // and 1.56 s.
    text.ShowFloatingText("2", e_TextColor::Green, 40.0f, 1.0f, false, 0.0f, 1.0f, 0.0f, 0.0f, false, false, false);
    // At 1.9 s the first return is overdue. The text must still be out and opaque, so the new show
    // has to cancel the old return.
    Advance(0.9);
    EXPECT_FALSE(InPool(TextPool(), text));
    EXPECT_FLOAT_EQ(Alpha(text), 1.0f);
    Advance(0.7);
    EXPECT_TRUE(InPool(TextPool(), text));
}

struct ColorCase {
    // Held as a plain integer so the table can also try 7 and -1, which expect white just as 0
    // does.
    int Value;
    Eng::Color Expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, instead
// of dumping the bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* out) { *out << "colour " << c.Value; }

class GUIFloatingTextColorTest : public GUIFloatingTextTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(GUIFloatingTextColorTest, EachNamedColourAndWhiteForAnythingElse)
{
    const ColorCase& c = GetParam();
    GUIFloatingText& text = Take();
    EXPECT_EQ(text.GetColor(static_cast<e_TextColor>(c.Value)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Colours, GUIFloatingTextColorTest,
                         ::testing::Values(ColorCase{0, {1, 1, 1, 1}}, ColorCase{1, {1, 0, 0, 1}},
                                           ColorCase{2, {1, 0.66f, 0.63f, 1}}, ColorCase{3, {1, 1, 0, 1}},
                                           ColorCase{4, {0.9f, 0.4f, 1, 1}}, ColorCase{5, {0.33f, 0.87f, 1, 1}},
                                           ColorCase{6, {0.12f, 0.91f, 0.15f, 1}}, ColorCase{7, {1, 1, 1, 1}},
                                           ColorCase{-1, {1, 1, 1, 1}}));

TEST_F(GUIFloatingTextTest, ATextWhoseContainerWasSwitchedOffMidShowGoesBackWhenItReturns)
{
    GUIFloatingText& text = Take();
    text.ShowFloatingText("5", e_TextColor::White, 40.0f, 1.0f, false, 0.0f, 1.0f, 0.0f, 0.0f, false, false, false);
    Eng::GameObject& container = text.GetTransform().Parent()->GetGameObject();
    container.SetActive(false);
    // Longer than the 1.56 s in which an active text would have returned, yet the text stays out
    // while its container is off.
    Advance(2.0);
    EXPECT_FALSE(InPool(TextPool(), text));
    // No frame runs after this line, so the return and the reset to transparent must happen during
    // the activation itself.
    container.SetActive(true);
    EXPECT_TRUE(InPool(TextPool(), text));
    EXPECT_FLOAT_EQ(Alpha(text), 0.0f);
}

} // namespace
