/*
 * Turns a privacy screen's content file into a PrivacyScreenTemplate, checking the numeric limits
 * of sizes, colours and timings as it reads. The load call goes through the shared screen loader;
 * the template's Read takes the name, the settings and the layout, and the layout's Read goes on
 * to the switch section. Pairs, sizes and colours are read as number arrays by small helpers,
 * which throw a ContentError giving the file and the path of the bad value.
 */
#include "kit/privacy/PrivacyScreenTemplate.h"

#include "engine/ContentReader.h"
#include "kit/ui/ScreenTemplate.h"

namespace KestrovaUi {

// Internal linkage, yet in this namespace, so that the content reader finds the section readers.
static void ReadPair(Eng::ContentReader reader, Eng::Vector2& out, std::string_view what = "an array of 2 numbers")
{
    // Reading into a vector first lets the count be checked before indexing: [1, 2, 3] is refused
    // rather than cut to two numbers, and out keeps its old value.
    std::vector<float> values;
    reader.Get(values);
    if (values.size() != 2)
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() + ": expected " + std::string(what));
    out = {values[0], values[1]};
}

static void ReadColor(Eng::ContentReader reader, Eng::Color& out)
{
    std::vector<float> values;
    // Between limits the numbers, the check below their count; both must hold before out is
    // written.
    reader.Get(values, Eng::Between(0.0, 1.0));
    if (values.size() != 4)
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() +
                                ": expected an array of 4 numbers from 0 to 1");
    out = {values[0], values[1], values[2], values[3]};
}

// Builds on ReadPair, so the count is checked first and the sign second. By then out already holds
// the pair, so after a throw its value must not be used: [160, 0] is stored, then refused for its
// y.
static void ReadSize(Eng::ContentReader reader, Eng::Vector2& out)
{
    static constexpr std::string_view WHAT = "an array of 2 numbers greater than 0";
    ReadPair(reader, out, WHAT);
    // Written as a negated comparison so that NaN is refused too; out.x <= 0 would let it through.
    if (!(out.x > 0.0f) || !(out.y > 0.0f))
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() + ": expected " + std::string(WHAT));
}

static void Read(Eng::ContentReader& reader, PrivacyScreenSettings& settings)
{
    reader.Required("RequestEmailAddress", settings.RequestEmailAddress);
    reader.Required("PrivacyPolicyUrl", settings.PrivacyPolicyUrl);
    reader.Required("PartnerPoliciesUrl", settings.PartnerPoliciesUrl);
    reader.Required("IosHelpUrl", settings.IosHelpUrl);
    reader.Required("AndroidHelpUrl", settings.AndroidHelpUrl);
}

static void Read(Eng::ContentReader& reader, PrivacySwitchLayout& layout)
{
    ReadSize(reader.Field("Size"), layout.Size);
    reader.Required("HandleSize", layout.HandleSize, Eng::GreaterThan(0.0));
    reader.Required("SlideDuration", layout.SlideDuration, Eng::GreaterThan(0.0));
    // Position and offset go through ReadPair, not ReadSize, because zero and negative parts are
    // valid here: the defaults are (-40, 0) and (1.1, 0).
    ReadPair(reader.Field("SliderPosition"), layout.SliderPosition);
    ReadPair(reader.Field("SliderOffset"), layout.SliderOffset);
    // Both are width-to-height ratios of the fill, so zero is allowed and gives a fill with no
    // width.
    reader.Required("FillRatio", layout.FillRatio, Eng::AtLeast(0.0));
    reader.Required("FillAspectRatio", layout.FillAspectRatio, Eng::AtLeast(0.0));
    ReadColor(reader.Field("OnColor"), layout.OnColor);
    ReadColor(reader.Field("OffColor"), layout.OffColor);
}

static void Read(Eng::ContentReader& reader, PrivacyScreenLayout& layout)
{
    reader.Required("SortOrder", layout.SortOrder);
    ReadSize(reader.Field("PanelSize"), layout.PanelSize);
    reader.Required("Padding", layout.Padding, Eng::AtLeast(0.0));
    reader.Required("Spacing", layout.Spacing, Eng::AtLeast(0.0));
    reader.Required("TitleHeight", layout.TitleHeight, Eng::GreaterThan(0.0));
    reader.Required("BodyHeight", layout.BodyHeight, Eng::GreaterThan(0.0));
    reader.Required("LineHeight", layout.LineHeight, Eng::GreaterThan(0.0));
    reader.Required("ButtonHeight", layout.ButtonHeight, Eng::GreaterThan(0.0));
    reader.Required("FieldHeight", layout.FieldHeight, Eng::GreaterThan(0.0));
    reader.Required("TitleFontSize", layout.TitleFontSize, Eng::GreaterThan(0.0));
    reader.Required("BodyFontSize", layout.BodyFontSize, Eng::GreaterThan(0.0));
    reader.Required("ButtonFontSize", layout.ButtonFontSize, Eng::GreaterThan(0.0));
    ReadColor(reader.Field("BackgroundColor"), layout.BackgroundColor);
    ReadColor(reader.Field("PanelColor"), layout.PanelColor);
    ReadColor(reader.Field("ButtonColor"), layout.ButtonColor);
    ReadColor(reader.Field("TextColor"), layout.TextColor);
    reader.Required("Switch", layout.Switch);
}

// Unlike the section readers above, this one is declared in the header and has external linkage,
// so code outside this file can call it.
void Read(Eng::ContentReader& reader, PrivacyScreenTemplate& screenTemplate)
{
    reader.Required("Name", screenTemplate.Name);
    reader.Required("Settings", screenTemplate.Settings);
    reader.Required("Layout", screenTemplate.Layout);
}

std::string PrivacyScreenTemplateFile(std::string_view templateName) { return TemplateFile(templateName); }

Eng::ContentResult<PrivacyScreenTemplate> LoadPrivacyScreenTemplate(const std::filesystem::path& contentDir, std::string_view templateName)
{
    return LoadScreenTemplate<PrivacyScreenTemplate>(contentDir, templateName, "privacy screen template");
}

} // namespace KestrovaUi
