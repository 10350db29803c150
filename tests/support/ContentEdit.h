#pragma once
// Bad-content tests start from good content and change one place: these helpers read a shipped
// content file and replace a piece of text that must occur exactly once, so that a case whose
// anchor text went missing or became ambiguous fails loudly instead of testing nothing.

#include <filesystem>
#include <string>

namespace KavTest {

// The text of content/<relativeFile> as shipped with this build.
std::string ShippedContentText(const std::filesystem::path& relativeFile);

// text with its one occurrence of from replaced by to; records a test failure (and returns text
// unchanged) when from is missing or occurs more than once.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to);

} // namespace KavTest
