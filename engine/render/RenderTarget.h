// A colour texture with a frame buffer that draws into it: a picture drawn once and put on the screen many times, or
// the screen's picture kept aside while something else is drawn where it was.
#pragma once
#include <glm/glm.hpp>

namespace engine::render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Drop(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Directs drawing into an RGBA8 texture of `size` pixels (made, or made again at a new size), cleared to
    /// transparent black; false, with drawing left where it was, when the GL cannot make one.
    bool Begin(glm::ivec2 size);
    /// Directs drawing back to the frame buffer that was bound at Begin.
    void End();
    /// Copies the picture of the frame buffer bound for drawing (`size` pixels) into the texture, made or made
    /// again at that size; false when the GL cannot make one.
    bool Take(glm::ivec2 size);
    /// Copies the texture's picture back onto the frame buffer bound for drawing.
    void Put();
    /// Frees the texture and its frame buffer.
    void Drop();
    /// The texture, 0 before a Begin succeeded; its texels are in the frame buffer's pixel order (bottom row first).
    unsigned texture() const { return texture_; }
    glm::ivec2 size() const { return size_; }
    unsigned framebuffer() const { return fbo; }

private:
    /// Makes the texture and its frame buffer at `size` unless they are that size already.
    bool Make(glm::ivec2 size);

    unsigned fbo = 0, texture_ = 0;
    glm::ivec2 size_{0};
    int previous = 0;  ///< The frame buffer bound at Begin (not always 0: some platforms draw the screen into their own).
};

}  // namespace engine::render
