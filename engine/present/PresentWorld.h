#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class FramePresenter;

// The last phase of every frame: each attached presenter, in the order attached, shows what the
// frame left. Headless, nothing is attached and the phase does nothing.
class PresentWorld final : public WorldSystem {
public:
    explicit PresentWorld(World& world) { (void)world; }
    static PresentWorld& For(World& world);

    void Attach(FramePresenter& presenter);
    void Detach(FramePresenter& presenter);

    static constexpr SystemId kId = SystemId::Present;
    static constexpr PhaseSet kPhases = PhaseBit(FramePhase::Present);
    void Run(FramePhase phase, World& world) override;

private:
    std::vector<FramePresenter*> presenters_;
};

} // namespace engine
