/*
 * Logs whether the dialog would appear, then counts the request; counting first would make even
 * the first one read as already shown.
 */
#include "engine/platform/HeadlessReviewPrompt.h"

#include "engine/core/Log.h"

#include <climits>

namespace engine {

void HeadlessReviewPrompt::RequestReview() {
    Log::Info(alreadyShown() ? "Review prompt: requested; already shown this run, so nothing appears"
                             : "Review prompt: requested and shown");
    if (requestCount < INT_MAX) ++requestCount;
}

} // namespace engine
