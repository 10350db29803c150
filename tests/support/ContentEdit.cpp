/*
 * Reads shipped content files and makes single, checked edits to their text. Failures are recorded
 * without throwing, so callers still receive a string.
 */
#include "support/ContentEdit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace KavTest {

std::string ShippedContentText(const std::filesystem::path& relativeFile)
{
    const std::filesystem::path path = std::filesystem::path(KAV_CONTENT_DIR) / relativeFile;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << "cannot read " << path;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "not found: " << from;
        return text;
    }
    // Searching from at + 1 also catches overlapping matches: "aa" counts as ambiguous in "aaa".
    if (text.find(from, at + 1) != std::string::npos) {
        ADD_FAILURE() << "not unique: " << from;
        return text;
    }
    text.replace(at, from.size(), to);
    return text;
}

} // namespace KavTest
