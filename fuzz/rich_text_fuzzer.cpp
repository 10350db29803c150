// Feeds arbitrary label text to the desktop's rich-text reader. Whatever the text, the runs must be
// well formed: an icon run carries no text, sizes stay positive and finite, and the plain text is
// never longer than the label.

#include "FuzzSupport.h"

#include "app/desktop/RichText.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Kav::App::Desktop;
    const std::string_view text = KavFuzz::Text(data, size);
    const std::vector<TextRun> runs = ParseRichText(text);
    std::size_t letters = 0;
    for (const TextRun& run : runs) {
        if (run.IsSprite() && !run.Text.empty())
            KavFuzz::Broken("an icon run carries text");
        if (!std::isfinite(run.SizeScale) || run.SizeScale <= 0.0f)
            KavFuzz::Broken("a run's size is not a positive number");
        letters += run.Text.size();
    }
    if (letters > text.size())
        KavFuzz::Broken("the runs hold more text than the label");
    if (PlainText(text).size() > text.size())
        KavFuzz::Broken("the plain text is longer than the label");
    return 0;
}
