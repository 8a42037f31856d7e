/*
 * Keeps raw pointers to the attached presenters and, when its phase runs, calls Present on each
 * one that is still attached.
 */
#include "engine/present/PresentWorld.h"

#include <algorithm>

#include "engine/present/FramePresenter.h"

namespace engine {

PresentWorld& PresentWorld::For(World& world) {
    return world.EnsureSystem<PresentWorld>(world);
}

void PresentWorld::Attach(FramePresenter& presenter) {
    // Attaching the same presenter twice leaves one entry, so it presents once per run.
    if (std::find(presenters_.begin(), presenters_.end(), &presenter) == presenters_.end())
        presenters_.push_back(&presenter);
}

void PresentWorld::Detach(FramePresenter& presenter) {
    presenters_.erase(std::remove(presenters_.begin(), presenters_.end(), &presenter), presenters_.end());
}

void PresentWorld::Run(FramePhase, World& world) {
    // A presenter may detach itself (its window closed) while the list is walked.
    std::vector<FramePresenter*> now = presenters_;
    // The second lookup matters because a detached presenter may be gone already.
    for (FramePresenter* p : now)
        if (std::find(presenters_.begin(), presenters_.end(), p) != presenters_.end()) p->Present(world);
}

} // namespace engine
