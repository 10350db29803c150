/*
 * Answers operating-system queries from the host's settings, the kernel and a small id file, and
 * starts the opener program for links. The device id is read or made on the first DeviceId call,
 * then served from memory. OpenUrl checks the scheme and the characters before it starts anything,
 * and each child process it spawns itself is remembered until it is reaped. One mutex guards both
 * the cached id and the list of children; the settings are not changed after construction, so they
 * are read without it.
 */
#include "vendors/os/DesktopOs.h"

#include "engine/DataDirectory.h"
#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; passing it to posix_spawnp gives the opener the
// same environment as this process.
extern char** environ;

namespace Vendors {

namespace {

constexpr std::size_t DEVICE_ID_LENGTH = 16;
// The schemes the kit opens: web pages and mail links. Everything else could start arbitrary
// handlers registered on the desktop, so it is refused.
constexpr const char* OPENABLE_SCHEMES[] = {"https", "http", "mailto"};

// Accepts exactly 16 lower-case hex digits. Upper-case digits are refused, and so is a line ending
// in a carriage return, which would make 17 characters.
bool IsDeviceId(const std::string& text)
{
    if (text.size() != DEVICE_ID_LENGTH)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string NewDeviceId()
{
    std::random_device device;
    // One draw fills the upper 32 bits and the other the lower 32, together the 64 bits that 16
    // hex digits hold.
    const uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string id(DEVICE_ID_LENGTH, '0');
    // Writes the highest four bits first: i = 0 shifts by 60 and i = 15 by 0, so leading zeros are
    // kept and the length is always 16.
    for (std::size_t i = 0; i < DEVICE_ID_LENGTH; ++i)
        id[i] = HEX_DIGITS[(value >> (4 * (DEVICE_ID_LENGTH - 1 - i))) & 0xF];
    return id;
}

// A missing file and one whose first line is not an id both give nullopt; the caller tells them
// apart by checking whether the path exists.
std::optional<std::string> ReadDeviceId(const std::filesystem::path& path)
{
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::string line;
    std::getline(file, line);
    if (!IsDeviceId(line))
        return std::nullopt;
    return line;
}

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so a write that fails only at that point, as on a full disk,
    // still shows in the stream state returned below.
    file.close();
    return static_cast<bool>(file);
}

// The scheme in lower case, or empty when the text does not start with a valid one.
std::string SchemeOf(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return {};
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return scheme;
}

bool HasControlOrSpace(const std::string& url)
{
    // Read as unsigned so that bytes of 0x80 and above, as in UTF-8 text, are not negative and do
    // not fall under the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

DesktopOs::DesktopOs(DesktopOsSettings settings) : m_Settings(std::move(settings))
{
    // The default directory may be empty as well; LoadOrCreateDeviceId then falls back to an id
    // that is not stored.
    if (m_Settings.DataDirectory.empty())
        m_Settings.DataDirectory = Eng::DefaultDataDirectory();
}

DesktopOs::~DesktopOs()
{
    // Openers still running are left to finish; the system reaps them when the process ends.
    std::lock_guard lock(m_Mutex);
    ReapFinishedOpeners();
}

std::string DesktopOs::DeviceId()
{
    // Held through the file work too, so threads asking at the same time for the first id all get
    // the same one. An id that could not be stored is cached as well and stays the same for this
    // instance.
    std::lock_guard lock(m_Mutex);
    if (!m_DeviceId)
        m_DeviceId = LoadOrCreateDeviceId();
    return *m_DeviceId;
}

// Runs with m_Mutex held by DeviceId. The id goes into a temporary file first and is then moved or
// linked to its final name, so another process does not read a half-written id.
std::string DesktopOs::LoadOrCreateDeviceId()
{
    const std::filesystem::path folder = m_Settings.DataDirectory;
    if (folder.empty()) {
        Eng::Log::Warning("DesktopOs: no data directory; the device id lasts for this session only");
        return NewDeviceId();
    }
    const std::filesystem::path path = folder / DEVICE_ID_FILE_NAME;
    if (auto stored = ReadDeviceId(path))
        return *stored;

    std::error_code error;
    // Decides between the two ways of publishing below: a file that is present but holds no valid
    // id is replaced, a missing one is created without overwriting.
    const bool existed = std::filesystem::exists(path, error);
    std::filesystem::create_directories(folder, error);
    const std::string id = NewDeviceId();
    // Kept in the same folder because rename and link do not work across file systems. The process
    // id and the new id in the name keep two instances from writing the same temporary file.
    const std::filesystem::path temporary =
        folder / (std::string(DEVICE_ID_FILE_NAME) + "." + std::to_string(::getpid()) + "." + id + ".tmp");
    if (!WriteText(temporary, id + "\n")) {
        std::filesystem::remove(temporary, error);
        Eng::Log::Warning("DesktopOs: cannot write the device id to " + path.string() +
                          "; the device id lasts for this session only");
        return id;
    }

    std::string result = id;
    if (existed) {
        // The file is there but unreadable as an id: replace it whole.
        Eng::Log::Warning("DesktopOs: replacing the unreadable device id file " + path.string());
        std::filesystem::rename(temporary, path, error);
        if (error)
            Eng::Log::Warning("DesktopOs: cannot replace " + path.string() + ": " + error.message());
    } else if (::link(temporary.c_str(), path.c_str()) != 0) {
        // link() never overwrites: when another instance made the file first, its id wins.
        const int linkError = errno;
        // The errno value was saved above because this read makes system calls of its own that may
        // change it.
        if (auto stored = ReadDeviceId(path))
            result = *stored;
        else
            Eng::Log::Warning("DesktopOs: cannot create " + path.string() + ": " + std::strerror(linkError) +
                              "; the device id lasts for this session only");
    }
    // After a link this drops the second name and leaves the id file in place; after a rename the
    // name is already gone and nothing happens; after a failure it clears the leftover.
    std::filesystem::remove(temporary, error);
    return result;
}

std::optional<int64_t> DesktopOs::PackageBuildNumber() { return m_Settings.BuildNumber; }

std::string DesktopOs::PackageIdentifier() { return m_Settings.PackageIdentifier; }

std::string DesktopOs::ApplicationVersion() { return m_Settings.ApplicationVersion; }

std::optional<std::string> DesktopOs::OsReleaseText()
{
    utsname name{};
    if (::uname(&name) != 0)
        return std::nullopt;
    return std::string(name.release);
}

int64_t DesktopOs::ElapsedRealtimeMilliseconds()
{
    timespec now{};
    // CLOCK_BOOTTIME also counts time spent suspended. The fallback, CLOCK_MONOTONIC, does not on
    // Linux. As an example, 12 s and 345,678,901 ns become 12,345 ms, the rest being cut off.
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

bool DesktopOs::OpenUrl(const std::string& url)
{
    const std::string scheme = SchemeOf(url);
    bool allowed = false;
    // An empty scheme, meaning the text had no valid one, matches none of the entries and is
    // refused like an unlisted one.
    for (const char* openable : OPENABLE_SCHEMES)
        allowed = allowed || scheme == openable;
    if (!allowed) {
        Eng::Log::Warning("DesktopOs: refusing to open a link with scheme '" + scheme + "'");
        return false;
    }
    if (HasControlOrSpace(url)) {
        Eng::Log::Warning("DesktopOs: refusing to open a link with spaces or control characters");
        return false;
    }
    const std::vector<std::string> arguments{m_Settings.OpenerProgram, url};
    // Called without m_Mutex held, because SpawnDetached locks it itself and the mutex is not
    // recursive.
    const bool started = m_Settings.Spawn ? m_Settings.Spawn(arguments) : SpawnDetached(arguments);
    if (!started)
        Eng::Log::Warning("DesktopOs: cannot start " + m_Settings.OpenerProgram);
    return started;
}

bool DesktopOs::SpawnDetached(const std::vector<std::string>& arguments)
{
    // The pointers refer to the strings in arguments, which outlive the spawn call. The array must
    // end with a null pointer, hence the one extra slot reserved.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    std::lock_guard lock(m_Mutex);
    // Collecting finished children at each new start keeps them from piling up as zombies while
    // the program runs.
    ReapFinishedOpeners();
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    m_Openers.push_back(child);
    return true;
}

// Needs m_Mutex held by the caller. With WNOHANG, waitpid returns 0 for a child still running,
// which stays listed; ECHILD means there is no such child left to wait for, so its entry goes too.
void DesktopOs::ReapFinishedOpeners()
{
    std::erase_if(m_Openers, [](pid_t child) {
        int status = 0;
        const pid_t result = ::waitpid(child, &status, WNOHANG);
        return result == child || (result < 0 && errno == ECHILD);
    });
}

void DesktopOs::WaitForOpeners()
{
    std::lock_guard lock(m_Mutex);
    for (pid_t child : m_Openers) {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again; any other error ends the wait for
        // this child. The mutex stays held throughout, so DeviceId and new opener starts block
        // until the last child has exited.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_Openers.clear();
}

} // namespace Vendors
