// Builds the active mission's street when the play scene opens: the level, the shooter at the vantage point,
// a person for every target, the first civilians, and one more civilian every 5 s of game time.
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace game {

/// What is wrong with handing each target the pool slot its MaterialIndex names and the rest to civilians:
/// one line per fault (an index out of range, shared or naming an empty slot, or nothing left for civilians).
std::vector<std::string> MaterialProblems(const std::vector<engine::render::MaterialRef>& pool,
                                          const std::vector<int>& targetIndices);

/// The filled slots of `pool`, in order: the civilians' share once every target has emptied its own.
std::vector<engine::render::MaterialRef> MaterialsLeft(const std::vector<engine::render::MaterialRef>& pool);

class GameController : public engine::Component {
public:
    /// Seconds of game time between two civilians, and before the first periodic one.
    static constexpr float kSpawnInterval = 5.0f;

    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> InitialSpawnPoints;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerPos;
    std::vector<engine::render::MaterialRef> Materials;  ///< The body material pool, set in the scene.
    std::vector<engine::render::MaterialRef> CitizenMaterials;
    /// Civilians created since the scene opened, those gone included.
    int CitizensCreated = 0;

    void CreateCitizen(glm::vec3 pos);
    /// A uniform index in [0, count) from the street's dice; 0 when count is 0.
    std::size_t RandomIndex(std::size_t count) { return engine::Random::Index(street, count); }
    void Spawn();
    /// False once the set-up gave up on broken content (and sent the player back to the mission screen).
    bool IsReady() const { return !abandoned; }

    void Awake() override;
    void Start() override;

    static void Register(engine::TypeBuilder<GameController>& t);

private:
    void BindTargets();
    /// Logs why, gives back the energy the start cost and returns to the mission screen; once.
    void Abandon(const std::string& why);

    std::shared_ptr<const engine::Template> person;
    engine::Ref<engine::GameObject> level;
    bool abandoned = false;
    /// Every chance of the street (spawn points, materials, where civilians walk) is drawn from these dice, made
    /// for this mission when the scene opens, so one mission with one seed plays out alike whatever came before.
    std::mt19937 street = engine::Random::Generator("street");
};

}  // namespace game
