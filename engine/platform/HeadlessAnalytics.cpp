/*
 * Records the app key, user id and events in memory and mirrors the calls to the log.
 * Initialisation changes only how an event is logged, not whether it is kept.
 */
#include "engine/platform/HeadlessAnalytics.h"

#include "engine/core/Log.h"

namespace engine {

// The first key stays: a second call returns before touching it.
void HeadlessAnalytics::Initialize(const std::string& appKey) {
    if (isInitialized) {
        Log::Warning("Analytics: already initialised; the second initialisation is ignored");
        return;
    }
    isInitialized = true;
    key = appKey;
    // The key itself stays out of the log: transcripts and crash reports get passed around.
    if (appKey.empty())
        Log::Warning("Analytics: initialised without an app key");
    else
        Log::Info("Analytics: initialised");
}

void HeadlessAnalytics::SetCustomUserId(const std::string& id) {
    userId = id;
    Log::Info("Analytics: custom user id " + id);
}

void HeadlessAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (name.empty()) {
        Log::Warning("Analytics: an event without a name is ignored");
        return;
    }
    // Stored before the initialisation check, so early events are kept too.
    logged.push_back({name, parameters});
    std::string line = "Analytics: event " + name;
    // Parameters a=1 and b=2 give " (a=1, b=2)"; with none, no brackets appear.
    for (size_t i = 0; i < parameters.size(); ++i)
        line += (i == 0 ? " (" : ", ") + parameters[i].first + "=" + parameters[i].second;
    if (!parameters.empty()) line += ")";
    if (isInitialized)
        Log::Info(line);
    else
        Log::Warning(line + " before the service was initialised");
}

} // namespace engine
