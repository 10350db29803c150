/*
 * Turns a content file or a JSON text into a call of the given read function on a ContentReader,
 * and turns whatever goes wrong on the way into one line of text. A file passes through labelling,
 * a check of its type and a read into memory, then joins the path that text takes: parse, then
 * read. An empty string means success. The list of named roots is shared by the whole process and
 * affects only the label in messages, not which file is opened.
 */
#include "engine/Content.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace Eng {

namespace {

// Exception texts may contain line breaks; replacing them keeps each error on a single line.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// "line 3, column 14" of the character at which the parser stopped, the last one of the offending
// token (byte is 1-based).
std::string Position(std::string_view text, std::size_t byte)
{
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
    // The search starts before the offset, so a newline that is itself the offending character
    // still belongs to the line it ends.
    const std::size_t lineStart = text.rfind('\n', offset == 0 ? std::string_view::npos : offset - 1);
    const std::size_t column = lineStart == std::string_view::npos || offset == 0 ? offset + 1 : offset - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its exception id and its own position prefix.
std::string ParseReason(const char* what)
{
    std::string_view text(what);
    // The id spells it "parse_error" with an underscore, so this finds the prose after the id; the
    // next ": " ends the position.
    if (const auto errorAt = text.find("parse error"); errorAt != std::string_view::npos) {
        if (const auto colon = text.find(": ", errorAt); colon != std::string_view::npos)
            return OneLine(std::string(text.substr(colon + 2)));
    }
    return OneLine(std::string(text));
}

} // namespace

namespace {

std::vector<std::filesystem::path>& NamedRoots()
{
    static std::vector<std::filesystem::path> roots;
    return roots;
}

// Makes differently written paths comparable, so "data/../content" equals "content". It works on
// the text alone and does not resolve symbolic links; if no absolute path can be made, the path is
// used as given.
std::filesystem::path Normal(const std::filesystem::path& path)
{
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? path : absolute).lexically_normal();
}

} // namespace

std::string ContentFileLabel(const std::filesystem::path& contentRoot, std::string_view relativeFile)
{
    const auto normal = Normal(contentRoot);
    for (const auto& root : NamedRoots())
        if (Normal(root) == normal) {
            std::string label = root.generic_string();
            if (!label.empty() && label.back() != '/')
                label += '/';
            return label + std::string(relativeFile);
        }
    return std::string(CONTENT_FOLDER_NAME) + "/" + std::string(relativeFile);
}

void NameContentRoot(const std::filesystem::path& root)
{
    // Compared as written, so two spellings of one folder are both kept; ContentFileLabel then
    // uses the one named first.
    if (std::find(NamedRoots().begin(), NamedRoots().end(), root) == NamedRoots().end())
        NamedRoots().push_back(root);
}

namespace Detail {

std::string LoadContent(std::string_view text, std::string_view fileName,
                        const std::function<void(ContentReader&)>& read)
{
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        return std::string(fileName) + ": " + Position(text, error.byte) + ": malformed JSON (" +
               ParseReason(error.what()) + ")";
    } catch (const std::exception& error) {
        return std::string(fileName) + ": malformed JSON (" + OneLine(error.what()) + ")";
    }
    try {
        ContentReader reader(root, fileName);
        // This handler must precede the std::exception one, because a ContentError already names
        // the file and would get the name twice.
        read(reader);
    } catch (const ContentError& error) {
        return error.what();
    } catch (const std::exception& error) {
        // A loader that used the JSON library directly.
        return std::string(fileName) + ": " + OneLine(error.what());
    }
    return {};
}

std::string LoadContentFromFile(const std::filesystem::path& contentRoot, std::string_view relativeFile,
                                const std::function<void(ContentReader&)>& read)
{
    const std::string fileName = ContentFileLabel(contentRoot, relativeFile);
    const auto path = contentRoot / std::filesystem::path(relativeFile);
    std::error_code status;
    const auto kind = std::filesystem::status(path, status).type();
    if (kind == std::filesystem::file_type::not_found)
        return fileName + ": cannot read the file (not found)";
    if (kind != std::filesystem::file_type::regular)
        return fileName + ": cannot read the file (not a regular file)";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fileName + ": cannot read the file (" + std::strerror(errno) + ")";
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return fileName + ": cannot read the file (" + std::strerror(errno) + ")";
    return LoadContent(text.str(), fileName, read);
}

} // namespace Detail

} // namespace Eng
