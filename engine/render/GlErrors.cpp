// Reading and logging the GL's pending errors.
#include "engine/render/GlErrors.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine::render {

bool ReportGlErrors(const char* after) {
    bool clean = true;
    // A lost context reports its loss for ever; a handful of errors says all there is to say.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(error));
        Log::Error(std::string("GL error ") + code + " after " + after);
        clean = false;
    }
    return clean;
}

}  // namespace engine::render
