#pragma once

#include "engine/platform/AnalyticsService.h"

namespace engine {

// Analytics that sends nothing: it keeps what it was told and logs one line per call.
class HeadlessAnalytics : public AnalyticsService {
public:
    void Initialize(const std::string& appKey) override;
    bool initialized() const override { return isInitialized; }
    void SetCustomUserId(const std::string& userId) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;

    // For tests; held in memory only.
    const std::string& appKey() const { return key; }
    // The latest id set; empty if none was.
    const std::string& customUserId() const { return userId; }
    const std::vector<AnalyticsEvent>& events() const { return logged; }

private:
    bool isInitialized = false;
    std::string key;
    std::string userId;
    std::vector<AnalyticsEvent> logged;
};

} // namespace engine
