#pragma once

#include <string>

namespace engine {

// A linked vertex + fragment program. A program that does not compile or link throws
// std::runtime_error with the driver's log: the shaders are ours, so that is a bug, not content.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned id() const { return program_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program_ = 0;
};

} // namespace engine
