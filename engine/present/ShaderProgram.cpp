/*
 * Builds a GL program in one pass: compile both stages, link them, then look up each named uniform
 * in the order given, which is the index Uniform takes. A failed step leaves the constructor as an
 * exception, so an object that exists has a linked program and valid locations.
 */
#include "engine/present/ShaderProgram.h"

#include <stdexcept>

#include "engine/present/Gl.h"

namespace engine {

namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // Room for at least one byte, as a driver may report length 0 for an empty log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint Compile(GLenum kind, const char* source, const char* name) {
    GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // WebGL2 reads OpenGL ES 3.0 shaders: the same language as ours, but for its first line.
    std::string text = source;
    // Everything before the first newline is replaced, so the source must start with its #version
    // line. ES fragment shaders have no default float precision, hence the precision lines.
    text.replace(0, text.find('\n'), "#version 300 es\nprecision highp float;\nprecision highp int;");
    source = text.c_str();
#endif
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(s, false);
        glDeleteShader(s);
        throw std::runtime_error(std::string("the ") + name + " shader does not compile: " + log);
    }
    return s;
}
} // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource, const char* name,
                             std::initializer_list<const char*> uniforms) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Only marks them for deletion: attached shaders live as long as the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // The destructor does not run when a constructor throws, so the program is deleted here.
    auto fail = [&](const std::string& problem) {
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error(std::string("the ") + name + " shader " + problem);
    };
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) fail("does not link: " + InfoLog(program_, true));
    for (const char* uniform : uniforms) {
        uniforms_.push_back(glGetUniformLocation(program_, uniform));
        // A uniform that is declared but unused is normally dropped at link, and then gives -1 as
        // well.
        if (uniforms_.back() < 0) fail(std::string("has no uniform ") + uniform);
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

} // namespace engine
