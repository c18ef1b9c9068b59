// Scene files by name: read through the asset seam, parsed with the bounded JSON reader and built by a
// SceneBuilder. The world starts one through BeginSceneLoad (engine/core/SceneLoad.h).
#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/SceneBuilder.h"
#include "engine/core/SceneLoad.h"

namespace engine {

class SceneLoader : public SceneLoad {
public:
    /// Reads Scenes/NAME.json; nullopt (logged, naming the file) when missing or not a JSON object.
    static std::optional<nlohmann::json> ReadSceneFile(const std::string& name);

    SceneLoader(Scene& scene, const std::string& name, nlohmann::json document);

    bool Step(int maxObjects) override { return builder.Step(maxObjects); }
    int Built() const override { return builder.Built(); }
    int Total() const override { return builder.Total(); }
    void Finish() override { builder.Finish(); }

private:
    nlohmann::json document;  ///< The builder works from pointers into it.
    SceneBuilder builder;
};

}  // namespace engine
