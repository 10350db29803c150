/*
 * Takes a link apart by cutting pieces off a shrinking view: the fragment, then the query, the
 * scheme and the host, with the rest as path. Query and fragment keep their leading "?" and "#",
 * so ToString can join them without knowing whether they were present.
 */
#include "kit/util/UriBuilder.h"

namespace KestrovaHelper {

namespace {

bool IsScheme(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // Digits and "+-." count only after the first character: "h2" passes, "2h" does not.
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

} // namespace

UriBuilder::UriBuilder(std::string_view uri)
{
    // The fragment goes first because it may itself hold "?": "a#b?c" has no query.
    if (const auto hash = uri.find('#'); hash != std::string_view::npos) {
        m_Fragment = uri.substr(hash);
        uri = uri.substr(0, hash);
    }
    if (const auto question = uri.find('?'); question != std::string_view::npos) {
        m_Query = uri.substr(question);
        uri = uri.substr(0, question);
    }
    if (const auto colon = uri.find(':'); colon != std::string_view::npos && IsScheme(uri.substr(0, colon))) {
        m_Scheme = uri.substr(0, colon);
        uri = uri.substr(colon + 1);
    }
    if (uri.starts_with("//")) {
        uri = uri.substr(2);
        const auto slash = uri.find('/');
        m_Host = uri.substr(0, slash);
        m_EmptyAuthority = m_Host.empty();
        uri = slash == std::string_view::npos ? std::string_view() : uri.substr(slash);
    }
    m_Path = uri;
    if (!m_Host.empty() && m_Path.empty())
        m_Path.push_back('/'); // not = "/": GCC 12 warns falsely (-Wrestrict) on that assignment here
}

void UriBuilder::SetQuery(std::string_view query)
{
    // Appended rather than "?" + query: GCC 12 warns falsely (-Wrestrict) on the literal-first +.
    m_Query.clear();
    if (!query.empty() && query.front() != '?')
        m_Query.push_back('?');
    m_Query += query;
}

std::string UriBuilder::ToString() const
{
    std::string text;
    if (!m_Scheme.empty())
        text += m_Scheme + ":";
    if (!m_Host.empty() || m_EmptyAuthority) {
        text += "//" + m_Host;
        // SetPath may have left a path without a slash, which would run into the host.
        if (!m_Path.empty() && m_Path.front() != '/')
            text += '/';
    }
    return text + m_Path + m_Query + m_Fragment;
}

} // namespace KestrovaHelper
