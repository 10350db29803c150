#pragma once
// The engine log: information, warning, error and exception lines as plain text without prefix.
// The host picks the sink (stderr by default, a file, or a capture that tests read).
// Thread-safe: vendor callbacks may log from their own threads.

#include <cstddef>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Eng {

enum class e_LogLevel { Info, Warning, Error, Exception };

const char* ToString(e_LogLevel level);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(e_LogLevel level, std::string_view line) = 0;
};

class StderrLogSink final : public ILogSink {
public:
    void Write(e_LogLevel level, std::string_view line) override;
};

// Appends each line to a file, flushed per line so a crash loses nothing already logged.
class FileLogSink final : public ILogSink {
public:
    explicit FileLogSink(const std::string& path);
    bool IsOpen() const { return m_File.is_open(); }
    void Write(e_LogLevel level, std::string_view line) override;

private:
    std::ofstream m_File;
};

struct LogEntry {
    e_LogLevel Level;
    std::string Line;
};

// Keeps every line in memory; tests read what was logged.
class CaptureLogSink final : public ILogSink {
public:
    void Write(e_LogLevel level, std::string_view line) override;
    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines(e_LogLevel level) const;
    // Whether any line at this level contains the text.
    bool Contains(e_LogLevel level, std::string_view text) const;
    std::size_t Count(e_LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<LogEntry> m_Entries;
};

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Exception(std::string_view line);
    static void Write(e_LogLevel level, std::string_view line);

    // The sink is not owned; nullptr restores stderr. Returns the previous sink.
    static ILogSink* SetSink(ILogSink* sink);
};

// Installs a sink for a scope and restores the previous one.
class ScopedLogSink {
public:
    explicit ScopedLogSink(ILogSink& sink) : m_Previous(Log::SetSink(&sink)) {}
    ~ScopedLogSink() { Log::SetSink(m_Previous); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    ILogSink* m_Previous;
};

} // namespace Eng
