#pragma once

namespace engine {

// The fixed-function state and program of a GL context, as our drawing uses it, kept on our side
// so that a draw sets only what differs from the last one. Blending is always by the source's
// alpha, depth passes at equal depth, and culling drops back faces: the engine's axes are
// left-handed, so outward faces wind clockwise on the screen. One per context, shared by
// everything that draws into it: a second one would trust a state the first has changed.
class Pipeline {
public:
    struct State {
        bool depthTest = false;
        bool depthWrite = true;
        bool blend = false;
        bool cull = false;
        bool scissor = false;
        unsigned program = 0;
        bool operator==(const State&) const = default;
    };

    // Sets what differs from the current state; the first call after Forget sets it all.
    // Returns the number of GL calls it made.
    int Apply(const State& next);
    // Something else drew with its own state: the next Apply sets everything again.
    void Forget() { known_ = false; }
    const State& current() const { return current_; }
    // The current state with what a clear heeds set: the scissor as asked and the depth buffer
    // writable; the rest stays as it is, as a clear ignores it.
    State Clearing(bool scissor) const {
        State s = current_;
        s.scissor = scissor;
        s.depthWrite = true;
        return s;
    }

private:
    State current_;
    bool known_ = false;
};

} // namespace engine
