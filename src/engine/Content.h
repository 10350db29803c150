#pragma once
// Loading of the game's data assets from the JSON files under the content folder. Start-up code
// calls LoadContentFile once per asset; the result holds either the validated struct or the one
// line that says what is wrong ("content/cards.json: cards[3].Rarity: expected Uncommon, Rare,
// Epic or Legendary"), which the host prints before it stops. Nothing here throws.
//
// The root value is read like any field (ContentReader.h): an asset type with a
// Read(ContentReader&, T&) found by argument-dependent lookup, or a lambda passed as the extra
// argument, or a plain type (a std::vector of assets, a number) with its extra arguments.
// Beyond the field errors of ContentReader, a load fails with
//     <file>: cannot read the file (<reason>)
//     <file>: line <l>, column <c>: malformed JSON (<parser's reason>)
// where the position is the last character the parser read, the end of the offending token.

#include "engine/ContentReader.h"

#include <cassert>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Eng {

// The folder name that messages put in front of a file's path relative to the content root.
inline constexpr std::string_view CONTENT_FOLDER_NAME = "content";

// How messages name a content file: "content/<relativeFile>" for the shipped content, and
// "<root>/<relativeFile>" (the root as it was given) for a root named with NameContentRoot, so that
// a host run with --content DIR reports the file under DIR that is wrong.
std::string ContentFileLabel(const std::filesystem::path& contentRoot, std::string_view relativeFile);
// From now on, in this process, files under root are named by their path under root. Hosts call it
// for the folder of --content.
void NameContentRoot(const std::filesystem::path& root);

// The loaded value or the error line.
template <class T>
class ContentResult {
public:
    static ContentResult Success(T value)
    {
        ContentResult result;
        result.m_Value.emplace(std::move(value));
        return result;
    }
    static ContentResult Failure(std::string error)
    {
        ContentResult result;
        result.m_Error = std::move(error);
        return result;
    }

    bool Ok() const { return m_Value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // Only when Ok.
    const T& Value() const&
    {
        assert(Ok() && "ContentResult::Value of a failed load");
        return *m_Value;
    }
    T& Value() &
    {
        assert(Ok() && "ContentResult::Value of a failed load");
        return *m_Value;
    }
    T&& Value() &&
    {
        assert(Ok() && "ContentResult::Value of a failed load");
        return std::move(*m_Value);
    }
    // Empty when Ok.
    const std::string& Error() const { return m_Error; }

private:
    ContentResult() = default;
    std::optional<T> m_Value;
    std::string m_Error;
};

namespace Detail {
// Parse the text (or the file) and run read on the root; the error line, or empty on success.
std::string LoadContent(std::string_view text, std::string_view fileName,
                        const std::function<void(ContentReader&)>& read);
std::string LoadContentFromFile(const std::filesystem::path& contentRoot, std::string_view relativeFile,
                                const std::function<void(ContentReader&)>& read);
} // namespace Detail

// Reads contentRoot/relativeFile (relativeFile with '/' separators, e.g. "cards.json"); messages
// name it as ContentFileLabel does.
template <class T, class... Extra>
ContentResult<T> LoadContentFile(const std::filesystem::path& contentRoot, std::string_view relativeFile,
                                 Extra&&... extra)
{
    T value{};
    std::string error = Detail::LoadContentFromFile(contentRoot, relativeFile,
                                                    [&](ContentReader& root) { root.Get(value, extra...); });
    if (!error.empty())
        return ContentResult<T>::Failure(std::move(error));
    return ContentResult<T>::Success(std::move(value));
}

// Reads contentRoot/relativeFile into out: empty on success, else the error line (out unchanged).
template <class T, class... Extra>
std::string LoadContentFileInto(const std::filesystem::path& contentRoot, std::string_view relativeFile, T& out,
                                Extra&&... extra)
{
    auto result = LoadContentFile<T>(contentRoot, relativeFile, std::forward<Extra>(extra)...);
    if (!result)
        return result.Error();
    out = std::move(result).Value();
    return {};
}

// Reads JSON text; messages name it fileName as given.
template <class T, class... Extra>
ContentResult<T> LoadContentText(std::string_view text, std::string_view fileName, Extra&&... extra)
{
    T value{};
    std::string error =
        Detail::LoadContent(text, fileName, [&](ContentReader& root) { root.Get(value, extra...); });
    if (!error.empty())
        return ContentResult<T>::Failure(std::move(error));
    return ContentResult<T>::Success(std::move(value));
}

} // namespace Eng
