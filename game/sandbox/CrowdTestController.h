// The crowd test scene's driver: puts a city environment in the scene, builds its navigation mesh and keeps a
// crowd of people walking between random points, seen from a rooftop or from the street. Not reachable by players.
#pragma once
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class CrowdTestController : public engine::Component {
public:
    std::string Environment = "Environments/PortCalder";  ///< Template path of the city.
    int People = 50;                                       ///< How many walk. [Limit: >= 0]
    std::string PersonTemplate = "Citizen/tall-l";
    std::string View = "Vantage";                          ///< "Vantage" (a rooftop) or "Street".
    int VantageIndex = 0;                                  ///< Which of the city's "Vantage" roofs.
    /// People keep within this distance of the city's origin (its square or plaza); 0 lets them roam the whole mesh.
    float Radius = 0.0f;
    int Seed = 1;                                          ///< Names the crowd's dice: with the run's seed the same crowd comes back and pictures repeat.
    /// Body materials, one drawn at random for each person; empty leaves the template's own.
    std::vector<std::string> Materials = DefaultMaterials();
    engine::Ref<engine::GameObject> Camera;

    void Start() override;
    void Update() override;

    /// Replaces the city (and its crowd) with the template at `path`.
    void SetEnvironment(std::string path);
    void SetPeople(int count);
    /// Respawns the crowd within `radius` of the city's origin (0: anywhere).
    void SetRadius(float radius);
    void UseVantageCamera();
    /// The `index`-th rooftop of the city, counted in the template's order (wraps round).
    void UseVantage(int index);
    void UseStreetCamera();

    engine::GameObject* environment() const { return env.Get(); }
    const std::vector<engine::Ref<engine::GameObject>>& crowd() const { return people; }
    /// The city's rooftops marked "Vantage".
    std::vector<engine::GameObject*> Vantages() const;

    static std::vector<std::string> DefaultMaterials();
    static void Register(engine::TypeBuilder<CrowdTestController>& t);

private:
    void Rebuild();
    void Clear();
    void SpawnCrowd();
    void PlaceCamera();
    bool RandomPointOnMesh(glm::vec3& out);

    engine::Ref<engine::GameObject> env;
    std::vector<engine::Ref<engine::GameObject>> people;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    std::mt19937 random;
    bool started = false;
};

void RegisterSandboxTypes();

}  // namespace game
