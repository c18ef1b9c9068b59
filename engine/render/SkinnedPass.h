// Drawing of skinned bodies for the 3D pass: each rig's body is uploaded once as indexed triangles at three levels
// of detail (the lower two baked into its file, or simplified on load for a file without them); every frame only the
// people some camera sees are posed, those small on screen with a simpler body and fewer pose updates, and skinned
// on the GPU from their joint matrices (up to four weights per vertex, one for a rigid body), with the inside faces
// of closed bodies culled, lit and fogged per vertex like the scenery, each face with vertices and a normal of its own.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/BodyDetail.h"
#include "engine/core/Object.h"
#include "engine/render/SceneShading.h"

namespace engine {
struct Rig;
}

namespace engine::render {

class FrameSignature;
class SkinnedMeshRenderer;
class StaticBatch;

class SkinnedPass {
public:
    /// Levels of detail by the body's height on screen: at least kNearPixels draws the full body posed every
    /// frame, at least kMidPixels the middle one posed every second frame, else the lowest posed every fourth.
    static constexpr float kNearPixels = 90.0f, kMidPixels = 32.0f;
    static constexpr int kLevels = BodyDetail::kLevels;

    SkinnedPass();
    ~SkinnedPass();
    SkinnedPass(const SkinnedPass&) = delete;
    SkinnedPass& operator=(const SkinnedPass&) = delete;

    struct ViewInfo {
        glm::mat4 viewProj;  ///< Of the part of the picture that can be seen: for culling.
        glm::vec3 eye;
        float pixelsPerUnit;  ///< Screen pixels of one unit of height at one unit of distance.
        int cullingMask = ~0;  ///< The layers the view draws (Camera::cullingMask).
    };

    bool Ready() const { return programs[0][0].id && programs[0][1].id && programs[1][0].id && programs[1][1].id; }
    /// Finds the people the views see, picks their detail and poses those due. With a `sun` (the direction its light
    /// travels; zero without shadows) also those out of every view whose shadow may fall in one, for the shadow map
    /// alone, at the coarsest detail.
    /// With `baked` (without the shadow map) each person takes the baked sun's share at their feet from it.
    void Prepare(const std::vector<ViewInfo>& views, FrameSignature& signature, const glm::vec3& sun,
                 const StaticBatch* baked = nullptr);
    /// How far along the sun a shadow is looked for from a person out of view. [Limit: > 0]
    static constexpr float kShadowReach = 40.0f;
    /// Draws the people view `view` sees; leaves its own program bound. Returns the draw calls.
    int Draw(int view, const SceneLighting& lighting, const ShadowSampling& shadow, bool shadows, const glm::mat4& viewProj,
             const glm::vec3& camera);
    /// Draws every posed person into the bound shadow map (only for a picture without alpha, where no flat shadow
    /// can be laid), one instanced call per kind at the coarsest detail,
    /// growing `lo`..`hi` over where they fell in the sun's clip space (x, y). Returns the draw calls.
    int DrawShadow(const glm::mat4& lightViewProj, glm::vec2& lo, glm::vec2& hi);
    /// At either quality: every posed person's shadow, the coarsest body laid flat along `sun` (the direction
    /// its light travels) onto the ground the person stands on (a blob as long, for a person drawn at less than
    /// full detail), darkening the picture seen through `viewProj` by
    /// the share of light its alpha holds (see ScenePass). Returns the draw calls.
    int DrawFlatShadows(const glm::mat4& viewProj, const glm::vec3& sun);
    /// People posed by the last Prepare, and how many at each level.
    int Posed() const { return posed; }
    const int* AtLevel() const { return atLevel; }
    /// The triangles of each level of detail the rig's body is drawn with (uploading it if it is new); zeros
    /// without a GL context.
    std::array<int, kLevels> LevelTriangles(const Rig& rig);

private:
    struct Body;
    struct Person {
        SkinnedMeshRenderer* renderer;
        const Body* body;
        int level;
        std::uint32_t views;  ///< Bit per view that sees it.
        glm::mat4 world;
        glm::vec4 colors[5];
        bool lit;
        const std::vector<glm::mat4>* joints;
        float sun;  ///< The baked sun's share at their feet (1 without a light map).
        float scale;  ///< The largest of the world transform's axes.
    };
    struct Pose {
        std::vector<glm::mat4> joints;
        std::int64_t frame = -1000;
        std::int64_t used = 0;
    };
    const Body* BodyOf(const Rig& rig);
    struct Program {
        unsigned id = 0;
        int uViewProj = -1, uFirst = -1;
        ShadingUniforms shading;
    };
    /// People of one view drawn in one call: rows [first, first + count) of the people texture.
    struct Batch {
        int view;
        const Body* body;
        int level;
        bool lit, mirrored;
        int first, count;
        bool blob = false;  ///< Shadow rows of people drawn at less than full detail: a flat shadow lays a blob for them.
    };
    /// One batch's level of detail, its rows instanced; the caller has bound the program and its rows' start.
    static void DrawInstances(const Batch& b);
    /// Writes the people texture and the batches for every view of the frame, and with `sunRows` for the sun's
    /// shadow map (batches of view kShadowView).
    void Upload(bool sunRows);
    static constexpr int kShadowView = 32;
    /// The texture unit of the people texture (the shadow map has 1).
    static constexpr int kPeopleUnit = 2;
    /// Rows of the people texture, one per person and view, and one per person casting a shadow. [Limit: <= 2048,
    /// the least GL_MAX_TEXTURE_SIZE GLES 3 allows; beyond it shadows go first, then the farthest people]
    static constexpr int kMaxRows = 2048;
    Program programs[2][2];  ///< [rigid][shadows]
    unsigned peopleTexture = 0;
    int rowsAllocated = 0;
    std::vector<Batch> batches;
    std::vector<glm::vec3> eyes;  ///< Of the views of the last Prepare.
    std::int64_t uploaded = -1;   ///< The frame the texture holds.
    bool uploadedSunRows = false;
    bool overflowReported = false;
    struct DepthProgram {
        unsigned id = 0;
        int uViewProj = -1, uFirst = -1;
    };
    DepthProgram depthPrograms[2];  ///< [rigid]
    struct FlatProgram {
        unsigned id = 0;
        int uViewProj = -1, uFirst = -1, uSunTravel = -1;
    };
    FlatProgram flatProgram, blobProgram;
    unsigned blobVao = 0, blobVbo = 0;
    std::map<const Rig*, std::unique_ptr<Body>> bodies;
    std::unordered_map<std::uint64_t, Pose> poses;  ///< By renderer id.
    std::vector<Person> people;
    std::int64_t frame = 0;
    int posed = 0;
    int atLevel[kLevels] = {0, 0, 0};
};

}  // namespace engine::render
