// Builds the active mission's street when the play scene opens: the level, the shooter at the vantage point,
// a person for every target, the first civilians, and one more civilian every 5 s of game time.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

namespace game {

class GameController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> InitialSpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPos;
    std::vector<engine::render::MaterialRef> Materials;  ///< The body material pool, set in the scene.
    std::vector<engine::render::MaterialRef> CitizenMaterials;

    void CreateCitizen(glm::vec3 pos);
    void Spawn();

    static void Register(engine::TypeBuilder<GameController>& t);
};

}  // namespace game
