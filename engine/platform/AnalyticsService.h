#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Parameter names and values in the order the caller gave them.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Usage analytics. The app key comes from configuration; no implementation writes it to the log.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Only the first call counts.
    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool initialized() const = 0;
    virtual void SetCustomUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

} // namespace engine
