// The 3D pass: each enabled camera in depth order clears its viewport and draws every mesh, lit by the
// directional light and the ambient light, fading into the fog with distance.
#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Model.h"
#include "engine/render/SceneShading.h"
#include "engine/render/SkinnedPass.h"

namespace engine::render {

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Ready() const { return program != 0; }
    /// Gathers what the cameras see for a screen of `screenSize` pixels; returns a signature of the picture (the
    /// same picture, the same signature).
    std::uint64_t Prepare(glm::vec2 screenSize);
    /// Draws what the last Prepare gathered. Returns the number of cameras that drew.
    int Submit(glm::vec2 screenSize);
    /// Mesh parts drawn by the last Draw, over all cameras.
    int DrawCount() const { return draws; }

private:
    unsigned program = 0;
    int uModel = -1, uNormal = -1, uViewProj = -1, uColor = -1, uTextured = -1, uTexture = -1;
    ShadingUniforms shading;
    ModelCache models;
    std::unique_ptr<SkinnedPass> skinned;
    int draws = 0;
};

}  // namespace engine::render
