/*
 * Checks a progress slider with a row of step images that switch between a default and a reached
 * sprite. Each case sets a progress once, then compares the slider's value and a short string with
 * one letter per image, read from left to right. The last test moves the progress backwards, which
 * the table does not cover.
 */
#include "GuiTestScene.h"

#include "engine/ui/Slider.h"
#include "ui/core/GUIImageSlider.h"

#include <string>
#include <vector>

using Kav::Core::GUI::GUIImageSlider;

namespace {

struct ProgressCase {
    float Progress;
    // The first image counts as reached even at 0. The second switches between 0.24 and 0.25, and
    // the fourth is still default at 0.74.
    const char* Expected; // R reached, D default, per image
    float SliderValue;
};

void PrintTo(const ProgressCase& c, std::ostream* out) { *out << "progress " << c.Progress; }

// A slider with four step images.
class GUIImageSliderTest : public GuiTest::GuiFixture, public ::testing::WithParamInterface<ProgressCase> {
protected:
    GUIImageSliderTest()
    {
        Eng::GameObject& object = MakeRect(CanvasObject(), "Progress", 0, 0, 800, 60).GetGameObject();
        m_Slider = object.AddComponent<Eng::Slider>();
        std::vector<Eng::Image*> images;
        for (int i = 0; i < 4; ++i)
            images.push_back(MakeRect(object, "Step" + std::to_string(i), 200.0f * i, 0, 60, 60)
                                 .GetGameObject()
                                 .AddComponent<Eng::Image>());
        // Keeps the images in the same order as the slider gets them, so letter i of Shown()
        // belongs to step i.
        m_Images = images;
        m_ImageSlider = object.AddComponent<GUIImageSlider>();
        m_ImageSlider->SetSlider(m_Slider);
        m_ImageSlider->SetImages(images);
        m_ImageSlider->SetDefaultSprite("StepLocked");
        m_ImageSlider->SetReachedSprite("StepReached");
    }

    std::string Shown() const
    {
        std::string shown;
        // A sprite that is neither of the two becomes '?', so an image that was never updated
        // fails the comparison instead of passing as default.
        for (const Eng::Image* image : m_Images)
            shown += image->Sprite() == "StepReached" ? 'R' : (image->Sprite() == "StepLocked" ? 'D' : '?');
        return shown;
    }

    Eng::Slider* m_Slider = nullptr;
    GUIImageSlider* m_ImageSlider = nullptr;
    std::vector<Eng::Image*> m_Images;
};

TEST_P(GUIImageSliderTest, ImagesUpToTheProgressShowReached)
{
    const ProgressCase& c = GetParam();
    m_ImageSlider->SetSliderProgress(c.Progress);
    EXPECT_EQ(Shown(), c.Expected);
    EXPECT_FLOAT_EQ(m_Slider->Value(), c.SliderValue);
}

// The last case goes below the range: -0.5 is clamped to 0 on the slider and shows the same images
// as 0.
INSTANTIATE_TEST_SUITE_P(Progress, GUIImageSliderTest,
                         ::testing::Values(ProgressCase{0.5f, "RRRD", 0.5f}, ProgressCase{0.0f, "RDDD", 0.0f},
                                           ProgressCase{0.24f, "RDDD", 0.24f}, ProgressCase{0.25f, "RRDD", 0.25f},
                                           ProgressCase{0.74f, "RRRD", 0.74f}, ProgressCase{1.0f, "RRRR", 1.0f},
                                           ProgressCase{-0.5f, "RDDD", 0.0f}));

// Not a parameterised test although it shares the fixture, so GetParam() must not be called here.
TEST_F(GUIImageSliderTest, ProgressFallingBackTurnsImagesBackToDefault)
{
    // Reaches all four images first, so 0.3 has to turn the third and fourth back and not merely
    // leave them alone.
    m_ImageSlider->SetSliderProgress(1.0f);
    m_ImageSlider->SetSliderProgress(0.3f);
    EXPECT_EQ(Shown(), "RRDD");
}

} // namespace
