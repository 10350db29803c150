#include "engine/SaveLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Eng {

namespace {

// The directories this process holds; their descriptors stay open until the process ends.
std::set<std::filesystem::path>& Held()
{
    static std::set<std::filesystem::path> held;
    return held;
}

std::filesystem::path Canonical(const std::filesystem::path& dataDir)
{
    std::error_code ignored;
    auto path = std::filesystem::weakly_canonical(dataDir, ignored);
    return path.empty() ? dataDir : path;
}

// The process id the holder wrote into the file, for the message; empty when unknown.
std::string HolderOf(int descriptor)
{
    char buffer[32] = {};
    const ssize_t count = ::pread(descriptor, buffer, sizeof buffer - 1, 0);
    if (count <= 0)
        return {};
    std::string text(buffer, static_cast<std::size_t>(count));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    for (char c : text)
        if (c < '0' || c > '9')
            return {};
    return text;
}

} // namespace

bool SaveLock::AcquireForProcess(const std::filesystem::path& dataDir, std::string& error)
{
    const std::filesystem::path directory = Canonical(dataDir);
    if (Held().contains(directory))
        return true;
    std::error_code created;
    std::filesystem::create_directories(directory, created);
    if (created) {
        error = "Cannot create the data directory " + dataDir.string() + ": " + created.message();
        return false;
    }
    const std::filesystem::path file = directory / LOCK_FILE_NAME;
    // Close-on-exec: a program this one starts must not inherit, and so extend, the lock.
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = "Cannot lock the save in " + dataDir.string() + ": " + std::strerror(errno);
        return false;
    }
    int locked;
    do
        locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int reason = errno;
        const std::string holder = reason == EWOULDBLOCK ? HolderOf(descriptor) : std::string();
        ::close(descriptor);
        if (reason == EWOULDBLOCK)
            error = "The save in " + dataDir.string() + " is in use by another process" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") + "; close it first";
        else
            error = "Cannot lock the save in " + dataDir.string() + ": " + std::strerror(reason);
        return false;
    }
    // For the message of a second process; the lock, not this text, is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, pid.data(), pid.size(), 0);
    }
    Held().insert(directory);
    return true;
}

} // namespace Eng
