// Scene components of the 3D picture and their scene-file fields.
#include "engine/render/SceneComponents.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/LoadContext.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Streak.h"

namespace engine::render {

// Turns camera fields into the matrices ScenePass multiplies into each view's viewProj, and ties
// the scene components' members to the field and type names a scene file uses. Most fields are
// bound straight to a member; the camera's culling mask has its own reader, because it may be a
// number or a list of layer names. RegisterRenderTypes enters the types in the TypeRegistry.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // At 0 or 180 degrees the projection's tangent would be zero or unbounded. ScenePass::Prepare
    // clamps to the same range for its pixels per radian, so the two must change together.
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    float nearPlane = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    // Checked against the corrected near plane, since equal planes would divide by zero: near 0
    // and far 0 give 0.01 and 1.01.
    float farPlane = farClipPlane > nearPlane ? farClipPlane : nearPlane + 1.0f;
    // Left-handed: +Z is forward in view space as in the world.
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = gameObject().transform();
    // With the scale left out, view space keeps world units, so the clip plane distances mean the
    // same on a scaled object.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

void Camera::Register(TypeBuilder<Camera>& t) {
    t.Field("depth", &Camera::depth);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("rect", &Camera::rect);
    t.Field("visibleRect", &Camera::visibleRect);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", [](Camera& c, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_number_integer()) return void(c.cullingMask = j.get<int>());
        if (!j.is_array()) return ctx.Error("cullingMask: a number or a list of layer names");
        // Entries apply in order from an empty mask, so a list of nothing but "-Name" entries, or
        // an empty one, draws no layer.
        int mask = 0;
        for (const auto& entry : j) {
            std::string name = entry.is_string() ? entry.get<std::string>() : "";
            bool remove = !name.empty() && name[0] == '-';
            if (remove) name.erase(0, 1);
            // -2 marks "Everything", kept apart from -1, which means the name is unknown.
            int layer = name == "Everything" ? -2 : Layers::NameToLayer(name);
            if (layer == -1) return ctx.Error("cullingMask: no layer named \"" + name + "\"");
            int bits = layer == -2 ? LayerMask::kEverything : 1 << layer;
            // With a layer "Weapon" at index 8, ["Everything", "-Weapon"] sets all bits and then
            // clears 256; the other way round, "Everything" would set that bit again.
            mask = remove ? mask & ~bits : mask | bits;
        }
        // Stored only once the whole list is read, so an unknown name leaves the camera's mask as
        // it was.
        c.cullingMask = mask;
    });
}

void Light::Register(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
}

void MeshRenderer::Register(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("color", &MeshRenderer::color);
    t.Field("lit", &MeshRenderer::lit);
}

void RenderSettings::Register(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("groundLight", &RenderSettings::groundLight);
    t.Field("skyColor", &RenderSettings::skyColor);
    t.Field("sunSize", &RenderSettings::sunSize);
    t.Field("shadows", &RenderSettings::shadows);
    t.Field("shadowStrength", &RenderSettings::shadowStrength);
    t.Field("shadowDistance", &RenderSettings::shadowDistance);
}

void StaticGeometry::Register(TypeBuilder<StaticGeometry>& t) {
    t.Field("cellSize", &StaticGeometry::cellSize);
    t.Field("baked", &StaticGeometry::baked);
}

// The strings are separate from the C++ class names, so renaming a class need not change the name
// it is registered under.
void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<RenderSettings>("RenderSettings");
    TypeRegistry::Register<StaticGeometry>("StaticGeometry");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::Register<Streak>("Streak");
}

}  // namespace engine::render
