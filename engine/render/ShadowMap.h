// The sun's shadow map: one depth picture from the sun over the part of the active camera's view that shadows are
// drawn in, sampled with a filtered comparison for soft edges. The scenery does not move, so its depth is drawn whole
// only when the view leaves the region it was drawn for; each frame the scenery is drawn again only where moving
// casters were drawn the frame before, then what moves is drawn over it.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/SceneShading.h"

namespace engine::render {

class Camera;

class ShadowMap {
public:
    static constexpr int kSize = 2048;  ///< Texels on a side. [Limit: what the GL's depth textures allow]
    /// The region drawn is this much wider (each way) than the view needs, so a camera turning a little keeps it.
    /// [Limit: > 1]
    static constexpr float kMargin = 1.4f;
    /// The region is drawn again once it is this many times wider than the view needs (a zoomed view wants finer
    /// texels). [Limit: > kMargin]
    static constexpr float kSlack = 2.0f;

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    bool Ready() const { return fbo != 0 && program != 0; }

    /// Fits the sun's view (shining along `lightDir`) around the camera's view out to `distance` (further for a
    /// narrow view, which sees far), for a viewport of `aspect`, keeping the last region while it still serves. The
    /// scenery's box (`sceneLo`..`sceneHi`) keeps every caster of it in the depth range; a new `generation` of the
    /// scenery draws it again.
    void Fit(const Camera& camera, float aspect, const glm::vec3& lightDir, float distance, const glm::vec3& sceneLo,
             const glm::vec3& sceneHi, std::uint64_t generation);
    /// The scenery's depth has to be drawn again whole (BeginStatic..EndStatic) before the moving casters.
    bool Stale() const { return stale; }
    /// What the sun sees: for culling and drawing the casters.
    const glm::mat4& LightViewProj() const { return lightViewProj; }
    /// Clears the map and binds it with the depth-only program in use; the caller draws the static casters with
    /// SetModel and then calls EndStatic.
    void BeginStatic();
    void EndStatic();
    /// Binds the map with the depth-only program in use. Where moving casters were drawn last frame it is cleared, and
    /// true is returned with `area`, a view-projection whose clip volume is that part of the sun's view (for culling):
    /// the caller draws the static casters there again and calls EndRestore. Then the moving casters (telling Cover
    /// where), then End.
    bool BeginMoving(glm::mat4& area);
    void EndRestore();
    /// Marks the box `lo`..`hi` in the sun's clip space (x, y) as drawn over this frame.
    void Cover(const glm::vec2& lo, const glm::vec2& hi);
    void SetModel(const glm::mat4& model) const;
    void End();
    /// The lookup moves three texels off a surface: low steps (a fountain's rim) then cast no thin, stair-stepped
    /// line of shadow along their foot.
    ShadowSampling Sampling() const { return {texture, bias * lightViewProj, 1.0f / kSize, texelWorld * 3.0f}; }
    /// Times the scenery's depth was drawn (for tests and benchmarks).
    int StaticDraws() const { return staticDraws; }

private:
    void Bind() const;

    unsigned fbo = 0, texture = 0, program = 0;
    int uModel = -1, uViewProj = -1;
    glm::mat4 lightViewProj{1.0f}, bias{1.0f};
    float texelWorld = 0.0f;  ///< World units of one texel.
    // The region the scenery was drawn for, in the sun's view space (x, y across, z along the light).
    glm::vec3 regionLo{0.0f}, regionHi{0.0f}, lightDirDrawn{0.0f};
    std::uint64_t generationDrawn = 0;
    bool stale = true;
    int staticDraws = 0;
    /// Texels of the map holding moving casters: drawn last frame (the scenery drawn again there next) and this frame.
    glm::ivec4 dirty{0, 0, 0, 0}, covered{0, 0, 0, 0};  ///< x0, y0, x1, y1; empty when x1 <= x0.
};

}  // namespace engine::render
