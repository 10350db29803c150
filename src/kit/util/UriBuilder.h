#pragma once
// A link taken apart into scheme, host, path, query and fragment, to be changed and put back
// together (the survey link gains the player's id as a query part). Texts are kept as given:
// nothing is escaped or unescaped.

#include <string>
#include <string_view>

namespace KestrovaHelper {

class UriBuilder {
public:
    UriBuilder() = default;
    // "scheme:[//host]path[?query][#fragment]"; the host keeps a port if there is one.
    explicit UriBuilder(std::string_view uri);

    const std::string& Scheme() const { return m_Scheme; }
    void SetScheme(std::string scheme) { m_Scheme = std::move(scheme); }
    const std::string& Host() const { return m_Host; }
    void SetHost(std::string host) { m_Host = std::move(host); }
    // "/" when a host is set and no path was given.
    const std::string& Path() const { return m_Path; }
    void SetPath(std::string path) { m_Path = std::move(path); }
    // Empty, or "?" followed by the query.
    const std::string& Query() const { return m_Query; }
    // A "?" is put in front unless the text is empty or starts with one.
    void SetQuery(std::string_view query);
    // Empty, or "#" followed by the fragment.
    const std::string& Fragment() const { return m_Fragment; }

    std::string ToString() const;

private:
    std::string m_Scheme;
    std::string m_Host;
    std::string m_Path;
    std::string m_Query;
    std::string m_Fragment;
    // The link had "//" before an empty host ("file:///a"): kept, so the link reads back the same.
    bool m_EmptyAuthority = false;
};

} // namespace KestrovaHelper
