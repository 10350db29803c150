/*
 * Sends each log line to one process-wide sink and implements the sinks for stderr, a file and
 * memory. The level helpers go through Log::Write, which holds g_SinkMutex across the sink's
 * Write, so lines from several threads arrive one at a time and SetSink cannot swap a sink out in
 * mid-line.
 */
#include "engine/Log.h"

#include <iostream>

namespace Eng {

namespace {

// Not recursive: a sink's Write must not log or call SetSink, or it would lock this mutex twice.
std::mutex g_SinkMutex;
StderrLogSink g_StderrSink;
// Never null, so Log::Write needs no check.
ILogSink* g_Sink = &g_StderrSink;

} // namespace

const char* ToString(e_LogLevel level)
{
    switch (level) {
    case e_LogLevel::Info: return "info";
    case e_LogLevel::Warning: return "warning";
    case e_LogLevel::Error: return "error";
    case e_LogLevel::Exception: return "exception";
    }
    return "unknown";
}

void StderrLogSink::Write(e_LogLevel, std::string_view line)
{
    std::cerr << line << '\n';
}

FileLogSink::FileLogSink(const std::string& path) : m_File(path, std::ios::app) {}

void FileLogSink::Write(e_LogLevel, std::string_view line)
{
    m_File << line << '\n';
    m_File.flush();
}

void CaptureLogSink::Write(e_LogLevel level, std::string_view line)
{
    std::lock_guard lock(m_Mutex);
    // The view need not outlive the call, so the text is copied.
    m_Entries.push_back({level, std::string(line)});
}

std::vector<LogEntry> CaptureLogSink::Entries() const
{
    // The lock covers the copy, so the caller gets a snapshot that later writes don't touch.
    std::lock_guard lock(m_Mutex);
    return m_Entries;
}

std::vector<std::string> CaptureLogSink::Lines(e_LogLevel level) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> lines;
    for (const auto& entry : m_Entries)
        if (entry.Level == level)
            lines.push_back(entry.Line);
    return lines;
}

bool CaptureLogSink::Contains(e_LogLevel level, std::string_view text) const
{
    std::lock_guard lock(m_Mutex);
    for (const auto& entry : m_Entries)
        if (entry.Level == level && entry.Line.find(text) != std::string::npos)
            return true;
    return false;
}

std::size_t CaptureLogSink::Count(e_LogLevel level) const
{
    std::lock_guard lock(m_Mutex);
    std::size_t count = 0;
    for (const auto& entry : m_Entries)
        if (entry.Level == level)
            ++count;
    return count;
}

void CaptureLogSink::Clear()
{
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

void Log::Info(std::string_view line) { Write(e_LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(e_LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(e_LogLevel::Error, line); }
void Log::Exception(std::string_view line) { Write(e_LogLevel::Exception, line); }

void Log::Write(e_LogLevel level, std::string_view line)
{
    std::lock_guard lock(g_SinkMutex);
    g_Sink->Write(level, line);
}

ILogSink* Log::SetSink(ILogSink* sink)
{
    std::lock_guard lock(g_SinkMutex);
    ILogSink* previous = g_Sink;
    g_Sink = sink ? sink : &g_StderrSink;
    // The built-in sink is reported as nullptr, so handing the result back to SetSink restores it:
    // SetSink(&a) on the default gives nullptr, and SetSink(nullptr) then gives &a.
    return previous == &g_StderrSink ? nullptr : previous;
}

} // namespace Eng
