// Image files under assets/ as GL textures, loaded once by path with stb_image.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace engine::render {

struct Texture {
    unsigned id = 0;
    glm::ivec2 size{0};
};

/// Uploads RGBA8 pixels (top row first) as a mipmapped texture that repeats or clamps at its edges; returns its id.
unsigned UploadTexture(const std::uint8_t* rgba, glm::ivec2 size, bool repeat);

class TextureCache {
public:
    ~TextureCache();
    /// The texture of `path` under the assets folder (".png" is tried when the path has no extension); nullptr,
    /// logged once per path, when the file is missing or not an image, so the widget draws as plain colour.
    const Texture* Get(const std::string& path);

private:
    std::map<std::string, Texture> textures;  ///< A failed path keeps id 0.
};

}  // namespace engine::render
