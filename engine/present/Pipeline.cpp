/*
 * Turns a wanted state into the GL calls that reach it, comparing each field with the copy kept
 * from the last call.
 */
#include "engine/present/Pipeline.h"

#include "engine/present/Gl.h"

namespace engine {

namespace {
int Toggle(GLenum capability, bool on, bool was, bool known) {
    if (known && on == was) return 0;
    on ? glEnable(capability) : glDisable(capability);
    return 1;
}
} // namespace

// With nothing known it makes 4 + 4 + 1 + 1 = 10 calls; the same state again makes none.
int Pipeline::Apply(const State& next) {
    int calls = 0;
    if (!known_) {
        // What never changes between our draws.
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        calls += 4;
    }
    calls += Toggle(GL_DEPTH_TEST, next.depthTest, current_.depthTest, known_);
    calls += Toggle(GL_BLEND, next.blend, current_.blend, known_);
    calls += Toggle(GL_CULL_FACE, next.cull, current_.cull, known_);
    calls += Toggle(GL_SCISSOR_TEST, next.scissor, current_.scissor, known_);
    if (!known_ || next.depthWrite != current_.depthWrite) {
        glDepthMask(next.depthWrite ? GL_TRUE : GL_FALSE);
        ++calls;
    }
    if (!known_ || next.program != current_.program) {
        glUseProgram(next.program);
        ++calls;
    }
    // The copy must match the context, or a later call would skip a change it needs.
    current_ = next;
    known_ = true;
    return calls;
}

} // namespace engine
