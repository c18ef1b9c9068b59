// Making, sizing and freeing the render target's texture and frame buffer.
#include "engine/render/RenderTarget.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine::render {

bool RenderTarget::Begin(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return false;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (size != size_ || !fbo) {
        Drop();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            static bool told = false;
            if (!std::exchange(told, true)) Log::Warning("render target: the GL cannot draw into a colour texture");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
            Drop();
            return false;
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void RenderTarget::End() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)); }

void RenderTarget::Drop() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo = texture_ = 0;
    size_ = {0, 0};
}

}  // namespace engine::render
