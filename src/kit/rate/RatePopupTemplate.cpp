/*
 * Turns the rate popup's JSON content into a RatePopupTemplate. The public Read takes the name and
 * passes the Layout section on to the static Read, which uses ReadPair for positions, ReadSize for
 * extents and ReadColor for colours. In these three helpers a list of the wrong length, or a size
 * that is not positive, throws Eng::ContentError with the file and the path inside it.
 */
#include "kit/rate/RatePopupTemplate.h"

#include "engine/ContentReader.h"
#include "kit/ui/ScreenTemplate.h"

#include <vector>

namespace KestrovaUi {

// Internal linkage, yet in this namespace, so that the content reader finds the section readers.
static void ReadPair(Eng::ContentReader reader, Eng::Vector2& out)
{
    std::vector<float> values;
    reader.Get(values);
    // Checked before indexing: [10] and [10, 20, 30] are both refused, so values[0] and values[1]
    // exist below.
    if (values.size() != 2)
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() + ": expected an array of 2 numbers");
    out = {values[0], values[1]};
}

static void ReadSize(Eng::ContentReader reader, Eng::Vector2& out)
{
    ReadPair(reader, out);
    // The negated comparisons refuse NaN along with zero and negatives, since NaN > 0 is false.
    // For [820, 0] the second test throws, when out has already been written.
    if (!(out.x > 0.0f) || !(out.y > 0.0f))
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() +
                                ": expected an array of 2 numbers greater than 0");
}

static void ReadColor(Eng::ContentReader reader, Eng::Color& out)
{
    std::vector<float> values;
    reader.Get(values, Eng::Between(0.0, 1.0));
    // All four numbers must be given: [1, 1, 1] is refused, with no default for the last.
    if (values.size() != 4)
        throw Eng::ContentError(std::string(reader.File()) + ": " + reader.Path() +
                                ": expected an array of 4 numbers from 0 to 1");
    out = {values[0], values[1], values[2], values[3]};
}

static void Read(Eng::ContentReader& reader, RatePopupLayout& layout)
{
    reader.Required("SortOrder", layout.SortOrder);
    ReadColor(reader.Field("BackgroundColor"), layout.BackgroundColor);
    ReadSize(reader.Field("PanelSize"), layout.PanelSize);
    ReadColor(reader.Field("PanelColor"), layout.PanelColor);
    // Positions go through ReadPair because they may be zero or negative: the default
    // ReviewButtonPosition (0, -190) would fail in ReadSize.
    ReadPair(reader.Field("TitlePosition"), layout.TitlePosition);
    ReadSize(reader.Field("TitleSize"), layout.TitleSize);
    reader.Required("TitleFontSize", layout.TitleFontSize, Eng::GreaterThan(0.0));
    ReadPair(reader.Field("DescriptionPosition"), layout.DescriptionPosition);
    ReadSize(reader.Field("DescriptionSize"), layout.DescriptionSize);
    reader.Required("DescriptionFontSize", layout.DescriptionFontSize, Eng::GreaterThan(0.0));
    ReadColor(reader.Field("TextColor"), layout.TextColor);
    ReadPair(reader.Field("ReviewButtonPosition"), layout.ReviewButtonPosition);
    ReadSize(reader.Field("ReviewButtonSize"), layout.ReviewButtonSize);
    ReadColor(reader.Field("ButtonColor"), layout.ButtonColor);
    reader.Required("ButtonFontSize", layout.ButtonFontSize, Eng::GreaterThan(0.0));
    ReadPair(reader.Field("CloseButtonPosition"), layout.CloseButtonPosition);
    ReadSize(reader.Field("CloseButtonSize"), layout.CloseButtonSize);
    // Zero is allowed here, unlike for the font sizes, so a layout may reserve no room.
    reader.Required("BannerSpacerHeight", layout.BannerSpacerHeight, Eng::AtLeast(0.0));
}

void Read(Eng::ContentReader& reader, RatePopupTemplate& popupTemplate)
{
    reader.Required("Name", popupTemplate.Name);
    reader.Required("Layout", popupTemplate.Layout);
}

std::string RatePopupTemplateFile(std::string_view templateName) { return TemplateFile(templateName); }

Eng::ContentResult<RatePopupTemplate> LoadRatePopupTemplate(const std::filesystem::path& contentDir, std::string_view templateName)
{
    return LoadScreenTemplate<RatePopupTemplate>(contentDir, templateName, "rate popup template");
}

} // namespace KestrovaUi
