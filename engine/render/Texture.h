// Image files under assets/ as GL textures, loaded once by path with stb_image.
#pragma once
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace engine::render {

struct Texture {
    unsigned id = 0;
    glm::ivec2 size{0};
};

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
