#pragma once

#include "engine/platform/HapticsService.h"

#include <vector>

namespace engine {

// Haptics without a device: every request is kept with its verdict and logged as one line
// ("Haptics: played Success"), so headless runs and tests see what would have been felt.
class HeadlessHaptics : public HapticsService {
public:
    bool supportsContinuous() const override { return continuous; }
    // Pretend to be a device with or without continuous haptics.
    void SetSupportsContinuous(bool supported) { continuous = supported; }

    const std::vector<HapticRequest>& requests() const { return recorded; }
    // The requests that were felt, in order.
    std::vector<HapticRequest> Played() const;
    void Clear() { recorded.clear(); }

protected:
    void Perform(const HapticRequest& request) override;
    void ActiveChanged(bool active) override;

private:
    bool continuous = true;
    std::vector<HapticRequest> recorded;
};

} // namespace engine
