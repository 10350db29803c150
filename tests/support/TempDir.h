#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes out of scope.

#include <filesystem>
#include <string>

namespace KavTest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }
    // Writes a text file below the directory (creating folders) and returns its path.
    std::filesystem::path WriteFile(const std::string& relativePath, const std::string& text) const;

private:
    std::filesystem::path m_Path;
};

} // namespace KavTest
