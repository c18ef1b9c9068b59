// The mission set-up: the level of the active mission, the shooter at its vantage point, the targets' people in
// their own materials, the civilians in the materials left, and the periodic spawn.
#include "game/gameplay/GameController.h"

#include <set>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/LevelPath.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/PeoplePalette.h"
#include "game/gameplay/TargetScript.h"
#include "game/wallet/EnergyManager.h"

namespace game {

namespace {
// Builds the active mission's street and fills it with people. Awake loads and creates the level,
// then collects its tagged points and places the shooter. Start gives each target a body and its
// reserved material, puts a civilian at each initial point in the materials left over, and begins
// the repeating spawn. A failure that makes the mission unplayable goes through Abandon, whose
// flag stops the later steps while the mission screen loads.
constexpr const char* kPersonTemplate = "Citizen/tall-l";

std::vector<engine::Ref<engine::GameObject>> Tagged(std::string_view tag) {
    std::vector<engine::Ref<engine::GameObject>> out;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag)) out.emplace_back(o);
    return out;
}
}  // namespace

// Each target gets at most one complaint, and the range test comes first because the later tests
// rely on a valid index. An empty result means that the indices are distinct, each names a filled
// slot, and at least one material remains for civilians.
std::vector<std::string> MaterialProblems(const std::vector<engine::render::MaterialRef>& pool,
                                          const std::vector<int>& targetIndices) {
    std::vector<std::string> problems;
    std::set<int> taken;
    for (std::size_t t = 0; t < targetIndices.size(); ++t) {
        const int m = targetIndices[t];
        const std::string who = "target " + std::to_string(t) + " (MaterialIndex " + std::to_string(m) + ")";
        if (m < 0 || m >= static_cast<int>(pool.size()))
            problems.push_back(who + " is outside the pool of " + std::to_string(pool.size()) + " materials");
        else if (!taken.insert(m).second)
            problems.push_back(who + " shares its material with another target");
        else if (!pool[m])
            problems.push_back(who + " names an empty slot of the pool");
    }
    std::size_t filled = 0;
    for (const auto& m : pool) filled += m != nullptr;
    // Judged only when the targets passed, since each then uses up exactly one filled slot: 5
    // materials for 5 targets is a problem, 6 is enough. An empty pool with no targets is refused
    // too.
    if (problems.empty() && filled <= targetIndices.size())
        problems.push_back("the pool of " + std::to_string(filled) + " materials leaves none for civilians beside " +
                           std::to_string(targetIndices.size()) + " targets");
    return problems;
}

std::vector<engine::render::MaterialRef> MaterialsLeft(const std::vector<engine::render::MaterialRef>& pool) {
    std::size_t left = 0;
    for (const auto& m : pool) left += m != nullptr;
    // Sized by the slots actually filled, so the read index can never run past the pool.
    std::vector<engine::render::MaterialRef> out(left);
    // `i` counts the results and `j` walks the pool past its empty slots: {A, empty, C} gives {A,
    // C}, with `j` jumping from 1 to 2 before the second copy.
    std::size_t j = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        engine::Log::Debug("i < CitizenMaterials.Length   " + std::to_string(i));
        while (!pool[j]) {
            engine::Log::Debug(" materialIndex++; " + std::to_string(j));
            ++j;
        }
        out[i] = pool[j];
        ++j;
    }
    return out;
}

void GameController::Awake() {
    auto* levels = FindManager<LevelsManager>();
    if (!levels || !levels->ActiveCity() || !levels->ActiveMissionGroup() || !levels->ActiveMission())
        return Abandon("no active mission to build");
    const std::string path =
        LevelPath(levels->ActiveCity()->Id, levels->ActiveMissionGroup()->Id, levels->ActiveMission()->Id);
    street = engine::Random::Generator("street " + path);
    auto asset = engine::Resources::LoadTemplate(path);
    if (!asset) return Abandon("the level template " + path + " is missing or unreadable");
    // Loaded once and kept: targets and civilians are all copies of this one template.
    person = engine::Resources::LoadTemplate(kPersonTemplate);
    if (!person) return Abandon(std::string("the person template ") + kPersonTemplate + " is missing or unreadable");
    // A level may bring its own navigation mesh as it is created (a baked one); the last scene's must not
    // stand in for it, and a level without one gets its streets built from the scene's walkable sources.
    engine::NavMesh::Clear();
    level = engine::Instantiate(*asset);
    if (!level) return Abandon("the level template " + path + " made no object");
    if (!level->activeSelf()) level->SetActive(true);
    // A mesh the level brought with it wins; building is the fallback, and its failure is only a
    // warning because the mission can still be played.
    if (!engine::NavMesh::HasMesh() && !engine::NavMesh::BuildFromScene())
        engine::Log::Warning("GameController: " + path + " gave no navigation mesh; its people stand where they are put");

    // The tags are searched only now because the level's own objects did not exist before it was
    // instantiated.
    SpawnPoints = Tagged("Spawn");
    Player = engine::GameObject::FindGameObjectWithTag("Player");
    PlayerPos = engine::GameObject::FindGameObjectWithTag("PlayerPos");
    if (Player && PlayerPos) {
        Player->transform().SetPosition(PlayerPos->transform().position());
        Player->transform().SetRotation(PlayerPos->transform().rotation());
    } else {
        engine::Log::Error(std::string("GameController: no object tagged ") + (Player ? "PlayerPos in " + path : "Player") +
                           "; the shooter stays where the scene put it");
    }
    InitialSpawnPoints = Tagged("InitialS");
}

void GameController::Start() {
    // Abandon asks for another scene but does not end this one at once, so Start may still run
    // with a missing level or person.
    if (abandoned) return;
    BindTargets();
    // BindTargets can abandon as well; going on would fill a street that is being left.
    if (abandoned) return;
    for (const auto& point : InitialSpawnPoints) {
        engine::Log::Debug(" InitialSpawnPoints.Length  ");
        if (engine::GameObject* p = point.Get()) CreateCitizen(p->transform().position());
    }
    // The first repeat waits a full interval, as the initial points have just been filled.
    InvokeRepeating(&GameController::Spawn, kSpawnInterval, kSpawnInterval);
}

void GameController::BindTargets() {
    // Has to come before the check and the handing out, which both work on the contents of
    // Materials.
    ApplyPeoplePalette(Materials);  // the colour-blind-safe pool when the player chose it
    Targets = Tagged("TargetData");
    std::vector<TargetScript*> scripts;
    std::vector<int> indices;
    for (const auto& target : Targets) {
        auto* script = target->GetComponent<TargetScript>();
        if (!script) {
            engine::Log::Error("GameController: " + target->Path() + " is tagged TargetData but has no TargetScript");
            continue;
        }
        // `scripts` and `indices` grow together, so "target 1" in a reported problem is
        // scripts[1], not necessarily Targets[1] when an object was skipped.
        scripts.push_back(script);
        indices.push_back(script->MaterialIndex);
    }
    // The whole set is checked before any body is created, so the loop below can index Materials
    // without testing.
    auto problems = MaterialProblems(Materials, indices);
    if (!problems.empty()) {
        for (const auto& p : problems) engine::Log::Error("GameController: " + p);
        return Abandon("the level's body materials cannot be shared out");
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        engine::GameObject* copy = engine::Instantiate(*person);
        if (!copy) return Abandon(std::string("the person template ") + kPersonTemplate + " made no object");
        // The view after the kill shot finds its fallen target by this tag; civilians are not
        // given it here.
        copy->tag = "Target";
        scripts[i]->SetTargetObject(copy);
        const int m = scripts[i]->MaterialIndex;
        if (auto* citizen = copy->GetComponent<Citizen>()) citizen->SetMaterial(Materials[m]);
        // Emptying the slot reserves the material, so no civilian is dressed like a target. With 6
        // materials and targets on 1 and 4, civilians choose from 0, 2, 3 and 5.
        Materials[m] = nullptr;
        engine::Log::Debug("Target loop   " + std::to_string(i));
    }
    CitizenMaterials = MaterialsLeft(Materials);
}

void GameController::CreateCitizen(glm::vec3 pos) {
    engine::Log::Debug("CreateCitizen called");
    if (!person) return;
    engine::GameObject* copy = engine::Instantiate(*person);
    if (!copy) return;
    copy->transform().SetPosition(pos);
    auto* citizen = copy->GetComponent<Citizen>();
    // Position, street and material are set before the copy is switched on below.
    if (citizen) citizen->Street = this;
    // An empty list is skipped, as there is no index to draw; the civilian then keeps the
    // template's material.
    if (citizen && !CitizenMaterials.empty()) citizen->SetMaterial(CitizenMaterials[RandomIndex(CitizenMaterials.size())]);
    copy->SetActive(true);
    ++CitizensCreated;
}

void GameController::Spawn() {
    engine::Log::Debug("Spawn called");
    // Points whose object is gone are dropped before the draw, so a spawn is not lost on a dead
    // reference and the live points share the choice.
    std::vector<engine::GameObject*> points;
    for (const auto& p : SpawnPoints)
        if (engine::GameObject* o = p.Get()) points.push_back(o);
    if (points.empty()) return;  // a street without spawn points gets no new civilians
    CreateCitizen(points[RandomIndex(points.size())]->transform().position());
}

void GameController::Abandon(const std::string& why) {
    // Only the first failure counts; a second call would give the energy back twice and load the
    // scene again. The caller still has to return by itself.
    if (abandoned) return;
    abandoned = true;
    engine::Log::Error("GameController: " + why + "; the mission cannot be played, back to the mission screen");
    // The start already paid its energy for a mission that never ran: it is given back.
    if (auto* energy = FindManager<EnergyManager>()) energy->SetEnergy(energy->Energy() + 1);
    engine::SceneManager::LoadScene("MissionScreen");
}

void GameController::Register(engine::TypeBuilder<GameController>& t) {
    t.Field("Targets", &GameController::Targets);
    t.Field("Materials", &GameController::Materials);
    t.Method("Spawn", &GameController::Spawn);
}

}  // namespace game
