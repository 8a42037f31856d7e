/*
 * Stamps each message, counts it if it is an error, then hands the same entry to the registered
 * sinks in the order they were added. Sinks, error count and stamp function sit in one state
 * shared by the whole process. Sinks are held as raw pointers, so each must be removed before it
 * is destroyed, as CapturedLog does in its destructor.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<LogSink*> sinks;
    int64_t errors = 0;
    Log::StampFn stamp = nullptr;
};
// Built on first use, so a static object in another source file can already log or add a sink
// during start-up.
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

std::span<const EnumName> NamesOf(LogLevel) {
    static constexpr auto names = NumberedNames({"info", "warning", "error"});
    return names;
}

const char* ToString(LogLevel level) {
    return NameOf(level, "info");
}

bool WarnOnce::First(std::string_view key) {
    // The lower bound is either the key itself or the place that keeps the order: with "a" and "c"
    // stored, "b" goes in before "c".
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (it != keys_.end() && *it == key) return false;
    keys_.emplace(it, key);
    return true;
}

bool WarnOnce::Warn(std::string_view key, std::string_view message) {
    if (!First(key)) return false;
    Log::Warning(message);
    return true;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    LogEntry entry{level, std::string(message), 0, 0};
    // With no stamp function set, frame and time stay 0.
    if (s.stamp) s.stamp(entry.frame, entry.time);
    if (level == LogLevel::Error) ++s.errors;
    // A sink may remove itself while being written to; walk a copy.
    auto sinks = s.sinks;
    // A sink added during this loop first gets the next message; one removed before its turn is
    // still called, so it must outlive the loop.
    for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

int64_t Log::errorCount() {
    return State().errors;
}

void Log::SetStamp(StampFn fn) {
    State().stamp = fn;
}

CapturedLog::CapturedLog() {
    Log::AddSink(this);
}
CapturedLog::~CapturedLog() {
    Log::RemoveSink(this);
}

bool CapturedLog::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool CapturedLog::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Case-sensitive and counts entries, not occurrences; an empty text matches every entry.
int CapturedLog::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}

int CapturedLog::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::string CapturedLog::Text() const {
    std::string out;
    for (const auto& e : entries) {
        out += ToString(e.level);
        out += ": ";
        out += e.message;
        out += '\n';
    }
    return out;
}

void ConsoleLog::Write(const LogEntry& entry) {
    const char* level =
        entry.level == LogLevel::Info ? "" : (entry.level == LogLevel::Warning ? "warning: " : "error: ");
    // Frame 42 at time 1.5 gives "[    42     1.500] ", so messages line up until a number
    // outgrows its width.
    std::fprintf(stdout, "[%6lld %9.3f] %s%.*s\n", static_cast<long long>(entry.frame), entry.time, level,
                 static_cast<int>(entry.message.size()), entry.message.data());
}

} // namespace engine
