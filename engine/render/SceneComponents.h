// What a scene says about its 3D picture: cameras, the directional light, meshes with their materials, and the
// ambient light and fog. Data only; the renderer reads them each frame.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFields.h"

namespace engine::render {

enum class CameraClearFlags { SolidColor, Depth };

/// Looks along its object's forward axis (+Z). Enabled cameras draw in increasing depth; a later one with a
/// smaller rectangle is a picture-in-picture over the earlier ones.
class Camera : public Component {
public:
    int depth = 0;                 ///< Lower draws first.
    float fieldOfView = 60.0f;     ///< Vertical, degrees. [Limit: 1..179] Others are clamped.
    float nearClipPlane = 0.3f;    ///< World units. [Limit: > 0]
    float farClipPlane = 1000.0f;  ///< World units. [Limit: > nearClipPlane]
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< Viewport x, y, width, height as fractions of the screen, from the bottom-left.
    /// The part of its picture that can be seen, as x, y, width, height in fractions of `rect`: the rest lies under
    /// something opaque in front (a scope's mask), so it is neither drawn nor culled for. The projection is `rect`'s.
    glm::vec4 visibleRect{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// The layers it draws, one bit per layer (LayerMask): a scope's camera leaves out the rifle in the shooter's
    /// hands. In a scene file a number, or layer names in order where "Everything" adds all and "-Name" takes one
    /// away: ["Everything", "-Weapon"]. [Limit: the merged static scenery is drawn by every camera]
    int cullingMask = ~0;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    /// The projection for a viewport of `aspect` (width / height).
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// World to camera space (scale of the object ignored).
    glm::mat4 ViewMatrix() const;

    static void Register(TypeBuilder<Camera>& t);
};

/// A directional light shining along its object's forward axis.
class Light : public Component {
public:
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;  ///< [Limit: >= 0]

    static void Register(TypeBuilder<Light>& t);
};

/// Draws a mesh at its object's transform: a built-in primitive in a plain colour, or a glTF model with its own
/// materials tinted by `color`.
class MeshRenderer : public Component {
public:
    /// "Cube" (1 unit), "Plane" (10 x 10 units, facing +Y), or a .glb / .gltf file under assets/ such as
    /// "Models/crate.glb", or one node of such a file, "Models/rifle-svd.glb#Scope".
    std::string mesh = "Cube";
    glm::vec4 color{1.0f};  ///< Multiplies the material's base colour.
    bool lit = true;  ///< Unlit meshes show their colour as it is (fog still applies); so do unlit glTF materials.

    static void Register(TypeBuilder<MeshRenderer>& t);
};

/// The scene's ambient light, distance fog, sky and sun shadows; the first enabled one counts, defaults without one.
class RenderSettings : public Component {
public:
    glm::vec4 ambientLight{0.35f, 0.37f, 0.42f, 1.0f};  ///< From the sky: what faces up gets all of it.
    /// From the ground: what faces down gets all of it, sides get half of each. Alpha 0 (the default) takes
    /// ambientLight, so the ambient light is even.
    glm::vec4 groundLight{0.0f};
    bool fog = false;
    glm::vec4 fogColor{0.6f, 0.65f, 0.7f, 1.0f};  ///< Also the sky at the horizon.
    float fogStartDistance = 20.0f;  ///< World units from the camera where fog begins.
    float fogEndDistance = 300.0f;   ///< Where it hides everything. [Limit: > fogStartDistance]
    /// The sky straight up; a camera that clears to a solid colour shows a gradient from the fog colour at the
    /// horizon to this, with the sun's disc. Alpha 0 (the default): no sky, the camera's background colour.
    glm::vec4 skyColor{0.0f};
    float sunSize = 1.2f;           ///< Angular radius of the sun's disc, degrees. [Limit: 0..10]
    bool shadows = false;           ///< The sun casts shadows over what the active camera sees.
    float shadowStrength = 0.6f;    ///< 0: shadows invisible, 1: no sunlight at all in them. [Limit: 0..1]
    float shadowDistance = 160.0f;  ///< World units from the camera that the shadow map covers. [Limit: > 0]

    static void Register(TypeBuilder<RenderSettings>& t);
};

/// Marks its object and everything under it as scenery that never moves: their meshes are merged per material
/// into a few large buffers, split into cells that are skipped when out of view. The batch follows meshes that
/// are added, removed, enabled or disabled under it, not ones that move.
class StaticGeometry : public Component {
public:
    float cellSize = 40.0f;  ///< Side of a cell on the ground, world units. [Limit: >= 4] Smaller are raised.
    /// Resource path of the merge baked ahead of time, without extension ("StaticBatches/PortCalder" ->
    /// Resources/StaticBatches/PortCalder.batch); used while it fits the scenery. Empty: merged as the scene loads.
    std::string baked;

    static void Register(TypeBuilder<StaticGeometry>& t);
};

/// Registers Camera, Light, MeshRenderer, RenderSettings, StaticGeometry and SkinnedMeshRenderer under those names.
/// Safe to call more than once.
void RegisterRenderTypes();

}  // namespace engine::render

LONGSHOT_UI_ENUM_FIELD(engine::render::CameraClearFlags, "SolidColor", "Depth");
