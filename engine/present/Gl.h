#pragma once

#ifdef __EMSCRIPTEN__
// In the browser: WebGL2, whose calls are OpenGL ES 3.0's.
#include <GLES3/gl3.h>

inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
#else
// OpenGL 3.3 core entry points, linked straight from the system's libGL (glvnd exports them all).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
