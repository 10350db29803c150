// The rate popup's template file: the shipped one builds the popup; bad ones are refused with a
// message naming the file and the field.

#include "kit/rate/RatePopupTemplate.h"

#include "kit/rate/RatePopup.h"
#include "support/ContentEdit.h"
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using KestrovaUi::RatePopup;

namespace {

TEST(RatePopupTemplateTest, TheFileIsTheNameInSnakeCase)
{
    EXPECT_EQ(KestrovaUi::RatePopupTemplateFile("RatePopup"), "layouts/rate_popup.json");
}

TEST(RatePopupTemplateTest, TheShippedTemplateLoads)
{
    const auto loaded = KestrovaUi::LoadRatePopupTemplate(KAV_CONTENT_DIR, "RatePopup");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    EXPECT_EQ(loaded.Value().Name, "RatePopup");
    // Only a positive width is asked for, so the shipped panel can change size without breaking
    // this test.
    EXPECT_GT(loaded.Value().Layout.PanelSize.x, 0.0f);
}

// Each case breaks one field of the shipped text and expects the error to name that field. From
// quotes the shipped file word for word, so a new value there must be copied here.
TEST(RatePopupTemplateTest, BadTemplatesAreRefusedWithTheirPlace)
{
    const std::string shipped = KavTest::ShippedContentText("layouts/rate_popup.json");
    const struct {
        const char* From;
        const char* To;
        // Part of the error text that has to appear. Most cases give just the field's path, which
        // leaves the rest of the wording free to change.
        const char* Message;
    } CASES[] = {
        {"\"PanelSize\": [820, 640]", "\"PanelSize\": [820, 0]", "Layout.PanelSize: expected an array of 2 numbers greater than 0"},
        {"\"TitleFontSize\": 64", "\"TitleFontSize\": -1", "Layout.TitleFontSize"},
        {"\"TextColor\": [0.1, 0.1, 0.1, 1]", "\"TextColor\": [0.1, 0.1, 2, 1]", "Layout.TextColor"},
        {"\"ButtonColor\": [0.2, 0.5, 0.9, 1]", "\"ButtonColor\": [0.2, 0.5, 0.9]", "Layout.ButtonColor"},
        {"\"Name\": \"RatePopup\"", "\"Name\": \"OtherPopup\"", "content/layouts/rate_popup.json: Name: expected \"RatePopup\""},
        {"\"BannerSpacerHeight\": 160", "\"BannerSpacerHeight\": -5", "Layout.BannerSpacerHeight"},
    };
    for (const auto& entry : CASES) {
        // A fresh folder per case, holding just the one edited template, keeps the cases apart.
        KavTest::TempDir content;
        content.WriteFile("layouts/rate_popup.json", KavTest::ReplacedOnce(shipped, entry.From, entry.To));
        const auto loaded = KestrovaUi::LoadRatePopupTemplate(content.Path(), "RatePopup");
        ASSERT_FALSE(loaded.Ok()) << entry.To;
        EXPECT_NE(loaded.Error().find(entry.Message), std::string::npos) << loaded.Error();
        // The file must be named too, whichever field was at fault.
        EXPECT_NE(loaded.Error().find("rate_popup.json"), std::string::npos) << loaded.Error();
    }
}

// A name with a path separator could lead outside the layouts folder, and an empty one names no
// template, so each must give an error.
TEST(RatePopupTemplateTest, ANameThatIsNotPlainPicksNoFile)
{
    for (const char* name : {"../RatePopup", "Rate/Popup", ""}) {
        const auto loaded = KestrovaUi::LoadRatePopupTemplate(KAV_CONTENT_DIR, name);
        EXPECT_FALSE(loaded.Ok()) << name;
    }
}

class RatePopupFromTemplateTest : public KavTest::EngineFixture {};

TEST_F(RatePopupFromTemplateTest, ThePopupTakesItsLayoutFromTheTemplate)
{
    RatePopup* popup = RatePopup::CreateFromTemplate(Engine(), KAV_CONTENT_DIR, "RatePopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetGameObject().Name(), "RatePopup");
    EXPECT_FALSE(popup->ShowingReview());
    // A missing template gives null and an error log naming the snake-case file, so callers must
    // check the pointer before use.
    EXPECT_EQ(RatePopup::CreateFromTemplate(Engine(), KAV_CONTENT_DIR, "MissingPopup"), nullptr);
    EXPECT_TRUE(Log().Contains(Eng::e_LogLevel::Error, "missing_popup.json"));
}

} // namespace
