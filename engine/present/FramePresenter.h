#pragma once

namespace engine {

class World;

// Something that shows a frame once the world has finished it: a window, a sound output.
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void Present(World& world) = 0;
};

} // namespace engine
