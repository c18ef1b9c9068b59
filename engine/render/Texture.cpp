// Texture loading.
#include "engine/render/Texture.h"

#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace engine::render {

// Turns image files into mipmapped GL textures and keeps the outcome for each path. A lookup goes
// to the map first; a path seen for the first time is read, decoded to RGBA and uploaded. Its
// entry is made before loading starts, so a failure is remembered as well and is not tried again.
unsigned UploadTexture(const std::uint8_t* rgba, glm::ivec2 size, bool repeat) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

TextureCache::~TextureCache() {
    for (auto& [_, t] : textures)
        if (t.id) glDeleteTextures(1, &t.id);
}

const Texture* TextureCache::Get(const std::string& path) {
    auto it = textures.find(path);
    if (it != textures.end()) return it->second.id ? &it->second : nullptr;
    // std::map never moves its elements, so this reference and the pointers handed out earlier
    // stay valid as more paths are added.
    Texture& t = textures[path];
    std::string file = path;
    auto bytes = AssetFiles::Read(file);
    // The += changes `file` itself, so the error below names the last path tried.
    if (!bytes && !std::filesystem::path(path).has_extension()) bytes = AssetFiles::Read(file += ".png");
    int w = 0, h = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, which is what the GL_RGBA upload
    // expects.
    stbi_uc* pixels = bytes ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                                    static_cast<int>(bytes->size()), &w, &h, &channels, 4)
                            : nullptr;
    if (!pixels) {
        Log::Error("sprite \"" + path + "\": cannot read " + AssetFiles::Describe(file) + " (" +
                   (bytes ? stbi_failure_reason() : "no such file") + "); drawn as plain colour");
        return nullptr;
    }
    t.id = UploadTexture(pixels, {w, h}, false);
    stbi_image_free(pixels);
    t.size = {w, h};
    return &t;
}

}  // namespace engine::render
