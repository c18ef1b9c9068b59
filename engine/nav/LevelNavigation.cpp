// Loading a level's navigation mesh from its baked file, and falling back to a build when that file does not fit.
#include "engine/nav/LevelNavigation.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

namespace {
GameObject* FindByName(GameObject& object, const std::string& name) {
    for (const auto& child : object.children()) {
        if (child->name == name) return child.get();
        if (GameObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void LevelNavigation::Awake() {
    // Points first: they are found by tag as soon as the level exists, whatever happens to the mesh.
    if (!replacedPoints.empty()) {
        if (GameObject* points = FindByName(gameObject(), replacedPoints)) points->SetActive(false);
        else Log::Warning("LevelNavigation: " + gameObject().Path() + " has no \"" + replacedPoints + "\" to replace");
    }
    rebuilt = false;
    auto asset = Resources::LoadTemplate(source);
    if (!asset) {
        Log::Error("LevelNavigation: " + gameObject().Path() + ": no source template \"" + source +
                   "\"; the mesh is built from the scene");
        status = BakedNavMeshStatus::Missing;
        rebuilt = true;
        NavMesh::BuildFromScene();
        return;
    }
    NavMeshGeometry geometry = NavMeshGeometryOfTemplate(*asset);
    std::uint64_t hash = NavMeshSourceHash(geometry);
    std::filesystem::path file = BakedNavMeshFile(baked);
    status = file.empty() ? BakedNavMeshStatus::Missing : LoadNavMesh(file, hash);
    if (status == BakedNavMeshStatus::Loaded) return;
    // Slower, but the people still get their streets; longshot-navbake writes a fresh file.
    Log::Warning("LevelNavigation: the baked navigation mesh \"" + baked + "\" is " + ToString(status) + "; building it from " +
                 source);
    rebuilt = true;
    NavMesh::Build(geometry);
}

void LevelNavigation::Register(TypeBuilder<LevelNavigation>& t) {
    t.Field("source", &LevelNavigation::source);
    t.Field("baked", &LevelNavigation::baked);
    t.Field("replacedPoints", &LevelNavigation::replacedPoints);
}

}  // namespace engine
