/*
 * Creates a uniquely named temporary folder, writes files into it and deletes it on destruction.
 */
#include "support/TempDir.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace KavTest {

TempDir::TempDir()
{
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("kav-test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        std::error_code error;
        // False when the name is already taken or creation fails; either way another random name
        // is tried, up to 100 times.
        if (std::filesystem::create_directory(candidate, error)) {
            m_Path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_Path, error);
}

std::filesystem::path TempDir::WriteFile(const std::string& relativePath, const std::string& text) const
{
    const auto path = m_Path / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace KavTest
