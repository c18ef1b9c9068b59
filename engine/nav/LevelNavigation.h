// The navigation of a level: the city's baked mesh loaded when the level is created (rebuilt from the city's
// boxes only when the baked file is missing or stale), and the street points the level's people walk between.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBake.h"

namespace engine {

class LevelNavigation : public Component {
public:
    /// Template whose NavMeshSource boxes the mesh is made from, as instantiated at the origin
    /// ("Environments/PortCalder"). The level holds an instance of it at the origin.
    std::string source;
    /// Resource path of the baked mesh without extension ("NavMeshes/PortCalder" ->
    /// Resources/NavMeshes/PortCalder.navmesh).
    std::string baked;
    /// Name of a descendant whose street points the level replaces with its own ("StreetPoints" of a city);
    /// it is deactivated, so tag searches no longer find its points. Empty keeps every point.
    std::string replacedPoints;

    /// How the last Awake came by its mesh: Loaded from the baked file, or the reason it had to rebuild.
    BakedNavMeshStatus status = BakedNavMeshStatus::Missing;
    bool rebuilt = false;

    void Awake() override;

    static void Register(TypeBuilder<LevelNavigation>& t);
};

}  // namespace engine
