#pragma once

namespace engine {

// The platform's own rate-the-game dialog. The platform decides whether it appears (it limits
// how often) and tells the game nothing back, so callers may ask whenever it suits them.
class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void RequestReview() = 0;
};

} // namespace engine
