// Scene files and templates, built as the game builds them (every game component type registered): a document
// with "objects" is a scene, any other object a template root.
#include "engine/content/SceneBuilder.h"
#include "engine/core/Scene.h"
#include "engine/reflect/JsonText.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static const bool registered = (game::RegisterGameTypes(), true);
    (void)registered;
    std::string error;
    auto document = engine::ParseJson(fuzz::Text(data, size), error);
    if (!document || !document->is_object()) return 0;
    engine::Scene scene("fuzz");
    engine::SceneBuilder builder(scene, "fuzz.json");
    if (document->contains("objects")) builder.AddScene(*document);
    else builder.AddObject(*document, nullptr);
    builder.Step(1 << 20);
    builder.Finish();
    return 0;
}
