#pragma once

#include "engine/platform/ReviewPrompt.h"

namespace engine {

// Counts requests and logs each one. Like the platforms' quotas, only the first request of a run
// shows the dialog; later ones are recorded as showing nothing.
class HeadlessReviewPrompt : public ReviewPrompt {
public:
    void RequestReview() override;

    int requests() const { return requestCount; }
    bool alreadyShown() const { return requestCount > 0; }

private:
    int requestCount = 0;
};

} // namespace engine
