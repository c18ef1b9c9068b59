// The crowd test scene's driver: a city, its navigation mesh and people walking between random points.
#include "game/sandbox/CrowdTestController.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

namespace {
// Builds a test city and keeps a crowd walking in it. Rebuild is the central path: it clears the
// old world, instantiates the environment, measures its bounds, builds the navigation mesh, then
// spawns people and places the camera. That order matters, because spawning draws points from the
// bounds and the mesh. The setters store their value and redo only the part it affects, and before
// Start the environment, people and radius setters just store. Update gives a new destination to
// each agent that has no path.
constexpr float kEyeHeight = 1.7f;
constexpr float kVantageFieldOfView = 45.0f;
constexpr float kStreetFieldOfView = 65.0f;
// Bounds the search in RandomPointOnMesh, so an area with hardly any walkable ground cannot stall
// a frame.
constexpr int kPointTries = 40;

// Walks depth first and tests the object itself before its children, so the result follows
// hierarchy order, which is what VantageIndex counts in.
void Collect(engine::GameObject& object, std::string_view name, std::vector<engine::GameObject*>& out) {
    if (object.name == name) out.push_back(&object);
    for (const auto& child : object.children()) Collect(*child, name, out);
}
}  // namespace

void CrowdTestController::Start() {
    // Seeded once: a later rebuild or respawn continues the sequence rather than repeating the
    // first crowd.
    random = engine::Random::Generator("crowd test " + std::to_string(Seed));
    started = true;
    Rebuild();
}

void CrowdTestController::SetEnvironment(std::string path) {
    Environment = std::move(path);
    if (started) Rebuild();
}

void CrowdTestController::SetPeople(int count) {
    People = std::max(0, count);
    // With no city yet the count is only stored, and SpawnCrowd reads it when Rebuild gets that
    // far.
    if (!started || !env) return;
    for (auto& person : people)
        if (engine::GameObject* p = person.Get()) {
            p->SetActive(false);
            engine::Object::Destroy(p);
        }
    people.clear();
    SpawnCrowd();
}

void CrowdTestController::SetRadius(float radius) {
    Radius = std::max(0.0f, radius);
    // Radius matters only when points are drawn, so the whole crowd is respawned to apply it. A
    // radius of 0 lifts the limit.
    SetPeople(People);
}

void CrowdTestController::UseVantageCamera() {
    View = "Vantage";
    PlaceCamera();
}

void CrowdTestController::UseVantage(int index) {
    // Any index is accepted, negative ones too, because PlaceCamera wraps it.
    VantageIndex = index;
    UseVantageCamera();
}

void CrowdTestController::UseStreetCamera() {
    View = "Street";
    PlaceCamera();
}

std::vector<engine::GameObject*> CrowdTestController::Vantages() const {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* e = env.Get()) Collect(*e, "Vantage", out);
    return out;
}

void CrowdTestController::Clear() {
    // Taken out of the world at once: the navigation mesh built next must not see the old city, which is only
    // destroyed at the end of the frame.
    for (auto& person : people)
        if (engine::GameObject* p = person.Get()) {
            p->SetActive(false);
            engine::Object::Destroy(p);
        }
    people.clear();
    if (engine::GameObject* e = env.Get()) {
        e->SetActive(false);
        engine::Object::Destroy(e);
    }
    // Dropped at once so that, if the next template fails to load, SetPeople, Vantages and
    // PlaceCamera see that there is no city.
    env = nullptr;
    engine::NavMesh::Clear();
}

void CrowdTestController::Rebuild() {
    Clear();
    auto asset = engine::Resources::LoadTemplate(Environment);
    if (!asset) {
        engine::Log::Error("CrowdTest: no environment template " + Environment);
        return;
    }
    env = engine::Instantiate(*asset);
    if (!env) return;
    env->SetActive(true);

    // The box starts inside out, so the first source replaces both corners. With no sources it
    // stays that way, and RandomPointOnMesh returns false.
    boundsMin = glm::vec3(std::numeric_limits<float>::max());
    boundsMax = -boundsMin;
    for (auto* source : env->GetComponentsInChildren<engine::NavMeshSource>()) {
        glm::vec3 c = source->transform().TransformPoint(source->center);
        // Half the scaled size. The absolute value keeps a mirrored source's extents positive:
        // size 10 at scale -2 gives 10, not -10.
        glm::vec3 h = glm::abs(source->transform().lossyScale() * source->size) * 0.5f;
        boundsMin = glm::min(boundsMin, c - h);
        boundsMax = glm::max(boundsMax, c + h);
    }
    if (!engine::NavMesh::BuildFromScene()) {
        engine::Log::Error("CrowdTest: " + Environment + " gave no navigation mesh");
        // The city stays in place without a crowd, and the camera is not moved.
        return;
    }
    engine::Log::Info("CrowdTest: " + Environment + " has " + std::to_string(engine::NavMesh::PolygonCount()) +
                      " navigation polygons");
    SpawnCrowd();
    PlaceCamera();
}

bool CrowdTestController::RandomPointOnMesh(glm::vec3& out) {
    glm::vec3 lo = boundsMin, hi = boundsMax;
    glm::vec3 centre = env ? env->transform().position() : glm::vec3(0.0f);
    if (Radius > 0) {
        // Narrows the box to the square around the radius: bounds of -100 to 100 with radius 20
        // about 0 become -20 to 20.
        lo = glm::max(lo, centre - glm::vec3(Radius));
        hi = glm::min(hi, centre + glm::vec3(Radius));
    }
    // Covers both a city without sources and a radius square that misses the bounds. The
    // distributions below need their lower end not above the upper.
    if (lo.x > hi.x || lo.z > hi.z) return false;
    std::uniform_real_distribution<float> x(lo.x, hi.x), z(lo.z, hi.z);
    // Sampled close to street level only, so roofs and container tops are never chosen: a city's root stands
    // on its walking ground.
    for (int i = 0; i < kPointTries; ++i) {
        glm::vec3 at(x(random), centre.y, z(random));
        // Cuts the square's corners down to a circle: with radius 20 about the origin, (18, 18)
        // lies about 25.5 away and is drawn again. Height is left out of the distance.
        if (Radius > 0 && glm::distance(glm::vec2(at.x, at.z), glm::vec2(centre.x, centre.z)) > Radius) continue;
        if (engine::NavMesh::SamplePosition(at, out, 0.8f)) return true;
    }
    return false;
}

void CrowdTestController::SpawnCrowd() {
    // SetPeople can get here after a failed mesh build, since env is set by then, so the mesh is
    // checked again.
    if (People <= 0 || !engine::NavMesh::HasMesh()) return;
    if (!engine::AssetFiles::Exists("Resources/" + PersonTemplate + ".json")) {
        engine::Log::Warning("CrowdTest: the person template " + PersonTemplate +
                             " does not exist yet; the streets stay empty");
        return;
    }
    auto person = engine::Resources::LoadTemplate(PersonTemplate);
    if (!person) return;
    std::uniform_real_distribution<float> turn(0.0f, 360.0f);
    std::vector<engine::render::MaterialRef> bodies;
    // Materials that fail to load are left out. If none load, people keep the material of their
    // template.
    for (const auto& path : Materials)
        if (auto m = engine::render::Material::Load(path)) bodies.push_back(std::move(m));
    // For an empty list size() - 1 would wrap round to a huge index, so the range becomes 0 to 0,
    // and the draw below is skipped.
    std::uniform_int_distribution<std::size_t> body(0, bodies.empty() ? 0 : bodies.size() - 1);
    for (int i = 0; i < People; ++i) {
        glm::vec3 at;
        // A failed draw ends the spawning, so the crowd can be smaller than People.
        if (!RandomPointOnMesh(at)) break;
        engine::GameObject* p =
            engine::Instantiate(*person, at, engine::Transform::QuatFromEuler({0.0f, turn(random), 0.0f}));
        if (!p) break;
        p->SetActive(true);
        people.emplace_back(p);
        if (auto* animator = p->GetComponentInChildren<engine::Animator>()) animator->SetBool("Walk", true);
        if (auto* skin = p->GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true); skin && !bodies.empty())
            skin->SetMaterial(bodies[body(random)]);
        glm::vec3 to;
        // If no destination is found the person stays without a path, and Update tries again.
        if (auto* agent = p->GetComponent<engine::NavMeshAgent>(); agent && RandomPointOnMesh(to))
            agent->SetDestination(to);
    }
}

void CrowdTestController::Update() {
    for (auto& person : people) {
        engine::GameObject* p = person.Get();
        auto* agent = p ? p->GetComponent<engine::NavMeshAgent>() : nullptr;
        // A pending path is left alone; otherwise a new request would replace it every frame
        // before it could finish.
        if (!agent || !agent->isActiveAndEnabled() || agent->pathPending() || agent->hasPath()) continue;
        // Arrived (or never had a way): off somewhere else.
        glm::vec3 to;
        if (RandomPointOnMesh(to)) agent->SetDestination(to);
    }
}

void CrowdTestController::PlaceCamera() {
    engine::GameObject* cameraObject = Camera.Get();
    // The scene is searched only when Camera refers to no object. A referenced object without a
    // camera component leaves the view unchanged.
    auto* camera = cameraObject ? cameraObject->GetComponent<engine::render::Camera>()
                                : engine::FindObjectOfType<engine::render::Camera>();
    engine::GameObject* e = env.Get();
    if (!camera || !e) return;
    if (auto* settings = e->GetComponent<engine::render::RenderSettings>(); settings && settings->fog)
        camera->backgroundColor = settings->fogColor;  // the sky meets the fog at the horizon
    engine::Transform& t = camera->transform();
    if (View == "Street") {
        // Without a StreetView child the camera keeps its position and rotation, and only the
        // field of view changes.
        if (engine::GameObject* street = e->FindChild("StreetView")) {
            t.SetPosition(street->transform().position());
            t.SetRotation(street->transform().rotation());
        }
        camera->fieldOfView = kStreetFieldOfView;
        return;
    }
    if (View != "Vantage") engine::Log::Warning("CrowdTest: unknown view " + View + ", using a vantage point");
    auto roofs = Vantages();
    if (roofs.empty()) return;
    int n = static_cast<int>(roofs.size());
    // The double remainder also wraps negative indices: with 3 roofs, -1 gives 2 and 4 gives 1.
    engine::GameObject* roof = roofs[static_cast<std::size_t>(((VantageIndex % n) + n) % n)];
    t.SetPosition(roof->transform().position() + glm::vec3(0.0f, kEyeHeight, 0.0f));
    t.SetRotation(roof->transform().rotation());
    camera->fieldOfView = kVantageFieldOfView;
}

std::vector<std::string> CrowdTestController::DefaultMaterials() {
    std::vector<std::string> paths;
    // Numbers are padded to two digits, giving body-00 to body-11.
    for (int i = 0; i < 12; ++i) paths.push_back((i < 10 ? "Materials/body-0" : "Materials/body-") + std::to_string(i));
    return paths;
}

void CrowdTestController::Register(engine::TypeBuilder<CrowdTestController>& t) {
    t.Field("Environment", &CrowdTestController::Environment);
    t.Field("People", &CrowdTestController::People);
    t.Field("PersonTemplate", &CrowdTestController::PersonTemplate);
    t.Field("View", &CrowdTestController::View);
    t.Field("VantageIndex", &CrowdTestController::VantageIndex);
    t.Field("Radius", &CrowdTestController::Radius);
    t.Field("Seed", &CrowdTestController::Seed);
    t.Field("Materials", &CrowdTestController::Materials);
    t.Field("Camera", &CrowdTestController::Camera);
    t.Method("SetEnvironment", &CrowdTestController::SetEnvironment);
    t.Method("SetPeople", &CrowdTestController::SetPeople);
    t.Method("SetRadius", &CrowdTestController::SetRadius);
    t.Method("UseVantageCamera", &CrowdTestController::UseVantageCamera);
    t.Method("UseVantage", &CrowdTestController::UseVantage);
    t.Method("UseStreetCamera", &CrowdTestController::UseStreetCamera);
}

void RegisterSandboxTypes() { engine::TypeRegistry::Register<CrowdTestController>("CrowdTestController"); }

}  // namespace game
