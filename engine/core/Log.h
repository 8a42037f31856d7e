#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumName.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };
std::span<const EnumName> NamesOf(LogLevel);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    // Stamped from the running world, so a transcript never carries wall-clock times.
    int64_t frame = 0;
    double time = 0;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// The engine log: a list of sinks. Console in the runner, captured in tests.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    // Errors written since start-up; the runner's --strict mode reads it.
    static int64_t errorCount();

    using StampFn = void (*)(int64_t& frame, double& time);
    static void SetStamp(StampFn fn);
};

// The warnings a holder has given: a wrong name met every frame warns once per holder (a relay, a
// controller, the input or audio world), not once a frame.
class WarnOnce {
public:
    // True the first time a key comes; a caller that pays to word the warning asks this first.
    bool First(std::string_view key);
    // Logs the warning the first time its key comes; true when it did.
    bool Warn(std::string_view key, std::string_view message);
    bool Warn(std::string_view message) { return Warn(message, message); }
    void Clear() { keys_.clear(); }

private:
    std::vector<std::string> keys_; // sorted
};

// Collects entries while it lives; used by tests and by the content checker.
class CapturedLog : public LogSink {
public:
    CapturedLog();
    ~CapturedLog() override;
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    std::string Text() const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

// Prints to stderr with a frame and game-time prefix.
class ConsoleLog : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

const char* ToString(LogLevel level);

} // namespace engine
