// The 3D pass: each enabled camera in depth order clears its viewport and draws what it can see, nearest first:
// (with shadows, the depth of the scenery first) the merged static scenery cell by cell, the other meshes, the
// people, then the sky where nothing was drawn. Lit by the sun (with a shadow map fitted to the active camera) and
// hemisphere ambient light, fading into the fog.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Model.h"
#include "engine/render/SceneShading.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SkinnedPass.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StreakPass.h"

namespace engine::render {

struct Frustum;

class Camera;
class MeshRenderer;

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Ready() const { return programs[0][0].id != 0 && skinned->Ready(); }
    /// Gathers what the cameras see for a screen of `screenSize` pixels; returns a signature of the picture (the
    /// same picture, the same signature).
    std::uint64_t Prepare(glm::vec2 screenSize);
    /// Draws what the last Prepare gathered. Returns the number of cameras that drew.
    int Submit(glm::vec2 screenSize);
    /// Draw calls of the last Submit, over all cameras and the shadow map.
    int DrawCount() const { return draws; }
    const StaticBatch& Batch() const { return batch; }
    const ShadowMap& Shadow() const { return shadow; }
    /// With checks on, GL errors are logged after the shadow map and after each camera's picture (tests).
    void CheckErrors(bool on) { checkErrors = on; }
    bool CheckingErrors() const { return checkErrors; }

private:
    struct Program {
        unsigned id = 0;
        int uModel = -1, uNormal = -1, uViewProj = -1, uColor = -1, uTexture = -1;
        ShadingUniforms shading;
        int view = -1;  ///< The view whose camera and light it holds.
    };
    struct View {
        Camera* camera = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;  ///< The part of the viewport drawn (Camera::visibleRect).
        glm::mat4 viewProj{1.0f};
        glm::vec3 eye{0.0f};
        std::vector<int> cells;             ///< Visible static cells, nearest first.
        std::vector<char> coarse;           ///< For each of `cells`: small enough on screen to draw coarse.
        /// Per visible cell: it may be in the sun's shadow (inside the map and not lost in the fog). A software
        /// renderer pays for a shadow lookup on every pixel of a program that has one, taken or not.
        std::vector<char> cellShadows;
        std::vector<MeshRenderer*> meshes;  ///< Visible other meshes, nearest first.
    };
    /// How a program takes the sun's shadow: not at all, from the shadow map (High), or (Low) not at all, or from the
    /// light map per pixel or at the corners of a face that reads one of its shared blocks. All but kPlain leave the
    /// share of light a person's flat shadow may take in the picture's alpha (kPlain becomes kMarked for that).
    enum Shade { kPlain, kShadowMap, kMarked, kLightMap, kCornerLight, kShades };
    /// The texture unit of the light map (the shadow map has 1, the people 2).
    static constexpr int kLightMapUnit = 3;
    /// The program of `shade` for view `view` (kShadowMap falls back to kPlain in a frame without the map, and
    /// kPlain is kMarked in a frame with flat shadows).
    Program& Use(bool textured, int view, Shade shade);
    void DrawShadowMap();
    /// The static casters of the shadow map that may fall inside `area` (the sun's view or a part of it).
    void DrawSceneryCasters(const Frustum& area);
    void DrawSky(const View& view);

    Program programs[2][kShades];  ///< [textured][shade]
    unsigned skyProgram = 0, opaqueProgram = 0;
    int uSkyInverse = -1, uSkyHorizon = -1, uSkyZenith = -1, uSkySun = -1, uSkySunColor = -1, uSkySunSize = -1;
    unsigned emptyVao = 0;
    ModelCache models;
    StaticBatch batch;
    ShadowMap shadow;
    std::unique_ptr<SkinnedPass> skinned;
    std::unique_ptr<StreakPass> streaks;
    SceneLighting lighting;
    ShadowSampling sampling;
    bool shadowsOn = false;
    bool pictureAlpha = false;
    bool checkErrors = false;  ///< The frame buffer has an alpha channel, which people's flat shadows need.
    std::vector<View> views;
    std::vector<MeshRenderer*> dynamic;
    std::vector<MeshRenderer*> shadowMeshes;
    int draws = 0;
};

}  // namespace engine::render
