#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// A linked vertex + fragment program and the locations of the uniforms it is made with, looked
// up once at link so that a frame asks the driver for none. A program that does not compile or
// link, or lacks one of those uniforms, throws std::runtime_error with the driver's log: the
// shaders are ours, so that is a bug, not content.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                  std::initializer_list<const char*> uniforms);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    // The location of the uniform at that place in the list the program was made with.
    int Uniform(int index) const { return uniforms_[static_cast<size_t>(index)]; }

private:
    unsigned program_ = 0;
    std::vector<int> uniforms_;
};

} // namespace engine
