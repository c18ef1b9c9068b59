// Making, sizing and freeing the render target's texture and frame buffer.
#include "engine/render/RenderTarget.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace engine::render {

// Keeps one colour texture and the frame buffer that draws into it, both built on demand by Make,
// which Begin and Take go through. Begin and End bracket drawing into the texture, while Take and
// Put blit a picture out of, and back onto, whatever frame buffer is bound for drawing. Drop
// returns to the empty state, from which Make can start again.
bool RenderTarget::Make(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return false;
    // The same size keeps the texture with its old picture, so Begin clears it and Take copies
    // over all of it.
    if (size == size_ && fbo) return true;
    Drop();
    GLint bound = 0;
    // Asked after Drop: deleting a bound frame buffer puts the binding back to 0, so the name
    // bound again below is not one just deleted.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level only; GL's default minifying filter wants mipmaps and would leave
    // it incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!complete) {
        static bool told = false;
        if (!std::exchange(told, true)) Log::Warning("render target: the GL cannot draw into a colour texture");
        Drop();
        return false;
    }
    size_ = size;
    return true;
}

bool RenderTarget::Begin(glm::ivec2 size) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (!Make(size)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool RenderTarget::Take(glm::ivec2 size) {
    if (!Make(size)) return false;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Sets the read binding as well as the draw one, so a later glReadPixels reads from the frame
    // buffer being drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return true;
}

void RenderTarget::Put() {
    if (!fbo) return;
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Only the binding comes back: the viewport and clear colour stay as Begin set them.
void RenderTarget::End() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)); }

void RenderTarget::Drop() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zeroed names make a second Drop harmless, such as the destructor's after an explicit one.
    fbo = texture_ = 0;
    size_ = {0, 0};
}

}  // namespace engine::render
