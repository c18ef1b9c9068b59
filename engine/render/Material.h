// Body materials: text resources (assets/Resources/Materials/NAME.json) giving the colours a skinned person is
// painted with, shared by path so a pool of them can be handed out to many people.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodecFwd.h"

namespace engine::render {

/// JSON form: { "color": [r, g, b], "lowerColor": [r, g, b], "skinColor": [r, g, b], "hairColor": [r, g, b],
/// "shoeColor": [r, g, b] }, alpha optional. `color` is required; the others fall back to the defaults below.
/// A skinned body is painted by the name of the joint that moves each vertex most: "Hair" takes `hairColor`,
/// head, neck and hands `skinColor`, legs `lowerColor`, feet `shoeColor`, everything else `color`.
struct Material {
    std::string path;  ///< Resource path it was loaded from ("" for one made in code).
    glm::vec4 color{1.0f};
    glm::vec4 lowerColor{0.22f, 0.24f, 0.3f, 1.0f};
    glm::vec4 skinColor{0.87f, 0.68f, 0.55f, 1.0f};
    glm::vec4 hairColor{0.2f, 0.13f, 0.08f, 1.0f};
    glm::vec4 shoeColor{0.12f, 0.1f, 0.09f, 1.0f};

    /// Parses the JSON form; nullptr (logged with `source`) when it is not an object with a usable colour.
    static std::shared_ptr<const Material> FromJson(const nlohmann::json& json, std::string_view source);
    /// A text resource by path ("Materials/body-00"), loaded once; nullptr (logged) when missing or broken.
    static std::shared_ptr<const Material> Load(std::string_view path);
};

using MaterialRef = std::shared_ptr<const Material>;

}  // namespace engine::render

namespace engine {
/// A scene-file field naming a material resource by path; null leaves it empty.
template <>
struct FieldCodec<render::MaterialRef> {
    static void Read(const nlohmann::json& j, render::MaterialRef& out, LoadContext& ctx);
};
}  // namespace engine
