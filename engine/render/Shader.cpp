// Shader compilation.
#include "engine/render/Shader.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine::render {

namespace {
// Returns 0 after logging when compilation fails, with the shader object already deleted, so the
// caller has nothing to clean up for that stage.
GLuint Compile(const char* name, GLenum stage, const char* source) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so data() is a valid empty string even when the driver reports
        // no log.
        std::vector<char> log(len > 0 ? len : 1);
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::Error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Tested after both compilations, so errors in both stages are logged in one run. The stage
    // that did compile is freed here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps an attached shader until its program is deleted, so dropping these references early
    // leaves just the program to manage.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::render
