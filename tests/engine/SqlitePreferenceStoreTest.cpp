// The SQLite store on disk: what survives closing and killing, and which files it refuses to open.
// Behaviour shared with the in-memory store is pinned down in PreferenceStoreContractTest.cpp.

#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Eng::SqlitePreferenceStore;
namespace fs = std::filesystem;

// Runs the SQLite store against real files in temporary folders. The round-trip tests write, let
// the store go out of scope and open the same path again, so what they read has to come from disk.
// The refusal tests build one unusable path per case and compare it before and after the failed
// open. The durability tests fork a child that does the risky part, being killed or hitting a file
// size limit, and the parent then reopens the file. The data directory test needs no store: it
// sets environment variables and compares the resulting path.
std::unique_ptr<SqlitePreferenceStore> OpenOrFail(const fs::path& file)
{
    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);
    // EXPECT, because gtest's ASSERT macros need a function returning void. A failed open
    // therefore still returns null, and the tests follow the call with their own ASSERT_NE before
    // using the pointer.
    EXPECT_NE(store, nullptr) << error;
    return store;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed
    // and the file closed before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A closed store of a few pages, to damage.
void WriteValidStore(const fs::path& file)
{
    auto store = OpenOrFail(file);
    // 200 values of 300 characters make 60,000 bytes of text, so the file runs well past byte
    // 4096, where the GarbledPages case starts its damage.
    for (int i = 0; i < 200; ++i)
        store->SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
}

TEST(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopening)
{
    KavTest::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        // The inner scope matters: the first store must be destroyed before the second opens, or
        // the reads below could be served without the file having been closed.
        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("Gold_1", 2147483647);
        // 2147483648 does not fit a 32-bit int, so the smallest value is reached by subtraction
        // instead of a negated literal.
        store->SetInt("Negative_1", -2147483647 - 1);
        store->SetFloat("Volume_1", 0.3f);
        // Two UTF-8 bytes forming one character and both kinds of quote: text that would be
        // damaged by a wrong encoding or by pasting values into SQL.
        store->SetString("Name_1", "Tower \xc3\xa9 \"quoted\" 'single'");
        store->SetInt("Changed_1", 5);
        // The same key is written again with another type. The later write must replace the
        // earlier one, so after reopening GetInt falls back to its default of 9 while GetString
        // finds the text.
        store->SetString("Changed_1", "now a string");
        store->SetInt("Removed_1", 1);
        store->DeleteKey("Removed_1");
    }
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Gold_1"), 2147483647);
    EXPECT_EQ(store->GetInt("Negative_1"), -2147483647 - 1);
    // An exact comparison is meant: 0.3f has no exact binary form, but widening it to double and
    // back gives the same float, so any difference shows a lossy way of storing it.
    EXPECT_EQ(store->GetFloat("Volume_1"), 0.3f);
    EXPECT_EQ(store->GetString("Name_1"), "Tower \xc3\xa9 \"quoted\" 'single'");
    // The stored type survives too: a key read as another type gives the default.
    EXPECT_EQ(store->GetFloat("Gold_1", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("Volume_1", "default"), "default");
    EXPECT_EQ(store->GetInt("Changed_1", 9), 9);
    EXPECT_EQ(store->GetString("Changed_1"), "now a string");
    EXPECT_FALSE(store->HasKey("Removed_1"));
}

TEST(SqlitePreferenceStoreTest, DeleteAllSurvivesReopeningAndTheStoreStaysUsable)
{
    KavTest::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    {
        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("A_1", 1);
        store->SetString("B_1", "b");
        store->DeleteAll();
        // Written after DeleteAll, so it must be present on reopening while the two earlier keys
        // are gone.
        store->SetInt("C_1", 3);
    }
    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("A_1"));
    EXPECT_FALSE(store->HasKey("B_1"));
    EXPECT_EQ(store->GetInt("C_1"), 3);
}

TEST(SqlitePreferenceStoreTest, OpeningCreatesTheMissingParentFolders)
{
    KavTest::TempDir dir;
    // None of the three folders exists yet, so Open has to create the whole chain and not just the
    // last level.
    const auto file = dir / "data" / "home" / "kav" / "prefs.sqlite3";
    {
        auto store = OpenOrFail(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("Level_1", 12);
        EXPECT_EQ(store->File(), file);
    }
    EXPECT_TRUE(fs::is_regular_file(file));
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Level_1"), 12);
}

// A file the store must refuse. Prepare builds it below dir and returns the path to open; the file
// (or folder) at that path must be the same after the refused open.
struct BadFileCase {
    // Doubles as the test name suffix, so it must be unique and made of characters gtest accepts
    // in names.
    const char* Name;
    std::function<fs::path(const KavTest::TempDir& dir)> Prepare;
};

// gtest prints a parameter with this operator when a case fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const BadFileCase& badFile) { return out << badFile.Name; }

const BadFileCase BAD_FILE_CASES[] = {
    {"RandomBytes",
     [](const KavTest::TempDir& dir) {
         // A fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(42);
         std::string bytes(8192, '\0');
         for (char& byte : bytes)
             byte = static_cast<char>(random());
         return dir.WriteFile("prefs.sqlite3", bytes);
     }},
    {"TextFile", [](const KavTest::TempDir& dir) { return dir.WriteFile("prefs.sqlite3", "Gold_1=100\n"); }},
    {"TruncatedDatabase",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         WriteValidStore(file);
         // The remaining half still begins with the intact header, so looking at the first bytes
         // alone would not reveal the damage.
         fs::resize_file(file, fs::file_size(file) / 2);
         return file;
     }},
    {"GarbledPages",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         WriteValidStore(file);
         std::string bytes = ReadBytes(file);
         // Bytes 4096, 4103, 4110 and so on are changed, while the header before them stays valid.
         // XOR with a non-zero constant alters each byte it touches, so the damage never depends
         // on the old content.
         for (std::size_t i = 4096; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
         WriteBytes(file, bytes);
         return file;
     }},
    {"GarbledHeader",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         WriteValidStore(file);
         std::string bytes = ReadBytes(file);
         // Exactly 16 characters replace the 16-byte SQLite signature, so the rest of the file
         // keeps its offsets and the signature is the one thing wrong.
         bytes.replace(0, 16, "Not a database!!");
         WriteBytes(file, bytes);
         return file;
     }},
    {"AnotherProgramsDatabase",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         // A copy is opened, so the checked-in database stays as it is even if the store were to
         // write to it.
         fs::copy_file(fs::path(KAV_TEST_DATA_DIR) / "engine" / "foreign.sqlite3", file);
         return file;
     }},
    {"FolderInPlaceOfTheFile",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         fs::create_directory(file);
         return file;
     }},
    {"PathBelowARegularFile",
     [](const KavTest::TempDir& dir) { return dir.WriteFile("kav", "a file, not a folder") / "prefs.sqlite3"; }},
    {"ReadOnlyFile",
     [](const KavTest::TempDir& dir) {
         const auto file = dir / "prefs.sqlite3";
         WriteValidStore(file);
         // Permission bits do not bind root, so this case and ReadOnlyFolder rely on the tests
         // running as an ordinary user.
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         return file;
     }},
    {"ReadOnlyFolder",
     [](const KavTest::TempDir& dir) {
         const auto folder = dir / "locked";
         fs::create_directory(folder);
         // Read and execute without write: the folder can be listed and entered, but no file can
         // be created in it. The path returned does not exist, so the test expects it to be absent
         // afterwards too.
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return folder / "prefs.sqlite3";
     }},
};

class SqlitePreferenceStoreBadFileTest : public testing::TestWithParam<BadFileCase> {};

TEST_P(SqlitePreferenceStoreBadFileTest, IsRefusedWithALineNamingTheFileAndLeftUntouched)
{
    KavTest::TempDir dir;
    const fs::path file = GetParam().Prepare(dir);
    const bool wasFolder = fs::is_directory(file);
    const bool existed = fs::exists(file);
    // Taken after Prepare and before Open. A folder or an absent path has no bytes to compare, so
    // for those the later checks of existence and kind stand alone.
    const std::string before = existed && !wasFolder ? ReadBytes(file) : std::string();

    std::string error;
    auto store = SqlitePreferenceStore::Open(file, error);

    // EXPECT throughout, because a failed ASSERT would return early and skip the loop at the end
    // that gives the permissions back.
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(fs::exists(file), existed);
    EXPECT_EQ(fs::is_directory(file), wasFolder);
    if (existed && !wasFolder) {
        // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of binary bytes,
        // as EXPECT_EQ would.
        EXPECT_TRUE(ReadBytes(file) == before) << "the refused file was changed";
    }
    // Let TempDir clean up the locked cases.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir.Path(), ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
}

INSTANTIATE_TEST_SUITE_P(, SqlitePreferenceStoreBadFileTest, testing::ValuesIn(BAD_FILE_CASES),
                         [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.Name; });

// Runs body in a child process and returns its exit code (or -signal). The child leaves with
// _exit so that it never runs the test framework's or the sanitizers' exit handlers.
int RunInChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Stays 100 if body throws: the exception is swallowed here so that it cannot unwind into
        // the child's copy of the test framework.
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    if (child < 0)
        return -1000;
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit codes are 0 to 255 and signals come back negated, so the two cannot be confused; -1000
    // above stands for a failed fork.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string DurabilityKey(int32_t index) { return "Key" + std::to_string(index) + "_1"; }

// Every third key holds each of the three types.
void WriteDurabilityValue(Platform::IPreferenceStore& store, int32_t index)
{
    // Index 6 stores the int 42, index 4 the float 1.0 and index 5 the string "value 5".
    // HasDurabilityValue must keep the same mapping.
    switch (index % 3) {
    case 0: store.SetInt(DurabilityKey(index), index * 7); break;
    case 1: store.SetFloat(DurabilityKey(index), static_cast<float>(index) * 0.25f); break;
    default: store.SetString(DurabilityKey(index), "value " + std::to_string(index)); break;
    }
    // Written after the value itself, so a kill between the two calls leaves this key one behind
    // and never ahead.
    store.SetInt("LastWritten_1", index);
}

bool HasDurabilityValue(const Platform::IPreferenceStore& store, int32_t index)
{
    switch (index % 3) {
    // Indices start at 0, so the expected numbers are never negative and the default of -1 makes a
    // missing key count as a mismatch.
    case 0: return store.GetInt(DurabilityKey(index), -1) == index * 7;
    case 1: return store.GetFloat(DurabilityKey(index), -1.0f) == static_cast<float>(index) * 0.25f;
    default: return store.GetString(DurabilityKey(index)) == "value " + std::to_string(index);
    }
}

bool ReadIndex(int fd, int32_t& index)
{
    auto* bytes = reinterpret_cast<char*>(&index);
    std::size_t got = 0;
    // A read may deliver fewer bytes than asked for, so the parts are gathered until the index is
    // whole. End of pipe or an error gives false, and index is then not to be used.
    while (got < sizeof index) {
        const ssize_t n = ::read(fd, bytes + got, sizeof index - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(SqlitePreferenceStoreDurabilityTest, AKilledWriterKeepsEveryWriteThatHadReturned)
{
    constexpr int32_t KILL_AFTER_COUNT = 300;
    // Far above the kill count, so the child should still be writing when the signal arrives, yet
    // its loop ends even if no signal comes.
    constexpr int32_t WRITE_LIMIT_COUNT = 10'000'000;
    KavTest::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);

    // The fork comes before any store is opened, since an SQLite connection must not be carried
    // across a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string error;
        auto store = SqlitePreferenceStore::Open(file, error);
        if (!store)
            ::_exit(2);
        for (int32_t index = 0; index < WRITE_LIMIT_COUNT; ++index) {
            WriteDurabilityValue(*store, index);
            // The index is sent once both writes have returned, so each index the parent reads
            // stands for data that must survive. Writes this small to a pipe are atomic, so the
            // kill cannot leave half an index.
            if (::write(pipeEnds[1], &index, sizeof index) != static_cast<ssize_t>(sizeof index))
                ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int32_t lastCommitted = -1;
    // Stops at the first index of 300 or more, or when the pipe ends. The draining loop after the
    // kill ends because the parent has closed its own write end, leaving none open once the child
    // is dead.
    for (int32_t index = 0; lastCommitted < KILL_AFTER_COUNT && ReadIndex(pipeEnds[0], index);)
        lastCommitted = index;
    ::kill(child, SIGKILL);
    // Indices written before the kill landed are committed too.
    for (int32_t index = 0; ReadIndex(pipeEnds[0], index);)
        lastCommitted = index;
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Tells the intended kill from a child that left by itself, with 2 for a failed open or 3 for
    // a failed pipe write.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
    ASSERT_GE(lastCommitted, KILL_AFTER_COUNT);

    auto store = OpenOrFail(file);
    ASSERT_NE(store, nullptr);
    int32_t missing = 0;
    for (int32_t index = 0; index <= lastCommitted; ++index)
        if (!HasDurabilityValue(*store, index))
            ++missing;
    EXPECT_EQ(missing, 0) << "of " << lastCommitted + 1 << " committed keys";
    // At least, not equal: the child may have finished the next index and died before reporting
    // it.
    EXPECT_GE(store->GetInt("LastWritten_1", -1), lastCommitted);
    // The writer may have committed one more than it reported, never two.
    EXPECT_FALSE(store->HasKey(DurabilityKey(lastCommitted + 2)));
}

TEST(SqlitePreferenceStoreDurabilityTest, AFailedWriteIsLoggedAndTheStoreCarriesOn)
{
    KavTest::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    // The child reports what went wrong as bits of its exit code.
    const int result = RunInChild([&] {
        // The log, the ignored signal and the size limit all live in the child process, so nothing
        // has to be undone in the test runner.
        Eng::CaptureLogSink log;
        Eng::ScopedLogSink scoped(log);
        std::string error;
        auto store = SqlitePreferenceStore::Open(file, error);
        if (!store)
            return 64;
        store->SetString("Kept_1", "kept");
        // A full disk, as far as this process can tell.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft limit to 256 KiB and keeps the hard one, so the process may raise it
        // again afterwards. With SIGXFSZ ignored, a write beyond the limit returns an error
        // instead of ending the process.
        const rlimit full{256 * 1024, limit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &full);
        // 4 MiB is sixteen times the limit, so this value cannot fit.
        store->SetString("Big_1", std::string(4 * 1024 * 1024, 'x'));
        int code = 0;
        if (!log.Contains(Eng::e_LogLevel::Error, file.string()) || !log.Contains(Eng::e_LogLevel::Error, "Big_1"))
            code |= 1;
        // The failed value must not be readable from the running store either, and the earlier one
        // must be unharmed.
        if (store->HasKey("Big_1") || store->GetString("Kept_1") != "kept")
            code |= 2;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store->SetInt("After_1", 7);
        if (store->GetInt("After_1") != 7)
            code |= 4;
        return code;
    });
    EXPECT_EQ(result, 0) << "1: no error logged, 2: wrong values after the failure, 4: no longer writes";
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("Kept_1"), "kept");
}

// Sets or clears environment variables for a test and restores them after.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_Saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string before the change, as setenv may invalidate the
        // pointer getenv returned. An empty optional means the variable was unset, which differs
        // from set but empty.
        m_Saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

struct DataDirectoryCase {
    const char* Name;
    // Null leaves the variable unset, while "" sets it to an empty string; the table expects the
    // same fallback below Home for both.
    const char* DataHome;
    const char* Home;
    const char* Expected;
};

const DataDirectoryCase DATA_DIRECTORY_CASES[] = {
    {"DataHomeWins", "/data/home", "/home/player", "/data/home/kav"},
    {"NoDataHome", nullptr, "/home/player", "/home/player/.local/share/kav"},
    {"EmptyDataHome", "", "/home/player", "/home/player/.local/share/kav"},
    {"RelativeDataHomeIsIgnored", "data", "/home/player", "/home/player/.local/share/kav"},
};

TEST(DataDirectoryTest, FollowsTheUsersDataHome)
{
    for (const auto& item : DATA_DIRECTORY_CASES) {
        // Declared inside the loop, so each case restores the environment before the next one
        // starts.
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", item.DataHome);
        environment.Set("HOME", item.Home);
        EXPECT_EQ(Eng::DefaultDataDirectory(), fs::path(item.Expected)) << item.Name;
    }
}

} // namespace
