#pragma once
// Bad-content tests start from good content and change one place: these helpers read a shipped
// content file and replace a piece of text that must occur exactly once, so that a case whose
// anchor text went missing or became ambiguous fails loudly instead of testing nothing.

#include "engine/Content.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace KavTest {

// The text of content/<relativeFile> as shipped with this build.
std::string ShippedContentText(const std::filesystem::path& relativeFile);

// text with its one occurrence of from replaced by to; records a test failure (and returns text
// unchanged) when from is missing or occurs more than once.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to);

// One edit of a shipped file and the error line it must give, after "content/<file>: ".
struct ContentEditCase {
    const char* Name;
    std::string From; // unique text of the shipped file
    std::string To;
    std::string Error;
};

inline std::ostream& operator<<(std::ostream& out, const ContentEditCase& c) { return out << c.Name; }

// The error line of reading the shipped content/<relativeFile>, edited as the case says, as a T;
// empty when it loads.
template <class T>
std::string LoadErrorOfEdit(const std::string& relativeFile, const ContentEditCase& edit)
{
    const std::string text = ReplacedOnce(ShippedContentText(relativeFile), edit.From, edit.To);
    const auto result = Eng::LoadContentText<T>(text, "content/" + relativeFile);
    return result.Ok() ? std::string() : result.Error();
}

} // namespace KavTest
