#pragma once
// The lengths of the audio clips by name, in seconds at pitch 1: what lets a non-looping play end
// by itself. The game fills it from its content at start-up; the AudioSystem owns it and sources
// read it when they start a clip.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {

class AudioClipLibrary {
public:
    using Table = std::map<std::string, float, std::less<>>;

    // Negative lengths count as 0.
    void SetLength(std::string_view clip, float seconds);
    // Replaces the whole table.
    void SetTable(Table table);
    void Clear() { m_Lengths.clear(); }

    // nullopt for a clip the table does not know.
    std::optional<float> Length(std::string_view clip) const;
    bool Contains(std::string_view clip) const { return m_Lengths.find(clip) != m_Lengths.end(); }
    std::size_t Size() const { return m_Lengths.size(); }
    const Table& Lengths() const { return m_Lengths; }

private:
    Table m_Lengths;
};

} // namespace Eng
