// Checks of the level templates: one for every playable mission, each holding what the play scene needs of it,
// with its routes and street points on the city's navigation mesh.
#include <map>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshPaths.h"
#include "engine/reflect/JsonText.h"
#include "game/data/ContentLoaders.h"
#include "game/data/LevelPath.h"
#include "tools/check/ContentCheck.h"

namespace game {

namespace {

/// Targets are close enough to be made out through the scope and far enough to need it. [Limit: units]
constexpr float kNearestTarget = 40.0f;
// Both ends are allowed: a point exactly 40 or 150 units away passes.
constexpr float kFarthestTarget = 150.0f;
/// A look limit beyond half a turn would let the view wrap round. [Limit: degrees]
constexpr int kMaxLookLimit = 180;

/// How far a route or street point may stand from the navigation mesh: sideways, and up or down.
constexpr float kOnMeshSideways = 0.5f;
// Both tolerances go to OnMesh and to Reachable alike, so the two tests judge a point with the
// same reach.
constexpr float kOnMeshUpDown = 1.0f;

/// The objects of a level file that the play scene looks for, with where they stand in the world.
struct LevelObject {
    // Borrowed, not owned: it points into the level or into a template's root, which must stay in
    // memory while the checks run.
    const nlohmann::json* json;
    std::string pointer;  ///< JSON pointer in the level file; empty inside a nested template.
    std::string name;
    glm::vec3 position;
};

// Checks one level in two stages. A walk of the object tree first sorts the tagged objects into
// lists and notes the ids, with world positions; the checks then work from those lists alone. They
// share the engine's navigation mesh, which CheckMesh loads or builds, and hasMesh tells the later
// checks whether point tests mean anything.
class LevelChecker {
public:
    // The level is kept by reference, so the caller's JSON must outlive the checker.
    LevelChecker(const nlohmann::json& level, std::string file, int materials, ProblemSink sink)
        : level(level), file(std::move(file)), materials(materials), sink(std::move(sink)) {}

    // FindNavigation must come before the walk, which needs the name of the replaced objects.
    // CheckVantage and the later checks read the lists the walk fills, and CheckMesh must come
    // before the street and the targets, whose points are tested against its mesh.
    void Run() {
        if (!level.is_object()) return At("").Problem("a level must be a JSON object");
        FindNavigation();
        Walk(level, "", glm::mat4(1.0f), false, 0);
        CheckVantage();
        CheckMesh();
        CheckStreet();
        CheckTargets();
    }

private:
    ReadSite At(const std::string& pointer) const { return ReadSite(sink, file, pointer); }
    // An object without a name, or with one that is not a string, goes by "GameObject".
    static std::string Name(const nlohmann::json& object) {
        auto it = object.find("name");
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
    }
    // One decimal for each coordinate, for example (12.3, 0.0, -4.5).
    static std::string Where(const glm::vec3& p) {
        std::ostringstream text;
        text.precision(1);
        text << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return text.str();
    }
    // Returns the first component of that type, or null when there is none or the list is not an
    // array. The pointer leads into the given object.
    static const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
        auto comps = object.find("components");
        if (comps == object.end() || !comps->is_array()) return nullptr;
        // Reading the type as JSON rather than as a string makes a type of another kind simply
        // unequal, where a typed read would throw.
        for (const auto& c : *comps)
            if (c.is_object() && c.value("type", nlohmann::json()) == type) return &c;
        return nullptr;
    }
    // Takes the value only when it is an array of exactly three numbers; anything else leaves the
    // fallback whole, never a mix of the two.
    static glm::vec3 Vec3(const nlohmann::json& t, const char* key, glm::vec3 fallback) {
        auto it = t.find(key);
        if (it == t.end() || !it->is_array() || it->size() != 3) return fallback;
        for (const auto& v : *it)
            if (!v.is_number()) return fallback;
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    /// The local transform of `object`; a template child's `overrides` replace the template root's values key by
    /// key, as the scene builder applies them.
    static glm::mat4 Local(const nlohmann::json& object, const nlohmann::json* overrides = nullptr) {
        glm::vec3 position(0.0f), euler(0.0f), scale(1.0f);
        // The object is read first and the overrides second, each starting from the values so far.
        // If the template root has a rotation and the override gives only a position, the result
        // has the new position and the root's rotation.
        for (const nlohmann::json* o : {&object, overrides}) {
            if (!o) continue;
            auto t = o->find("transform");
            if (t == o->end() || !t->is_object()) continue;
            position = Vec3(*t, "position", position);
            euler = Vec3(*t, "rotation", euler);
            scale = Vec3(*t, "scale", scale);
        }
        // Read from right to left: a point is scaled, then rotated, then moved. Another order
        // would shift every child of a turned or scaled object.
        return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(engine::Transform::QuatFromEuler(euler)) *
               glm::scale(glm::mat4(1.0f), scale);
    }

    // Only the components of the level's root object are searched. Without a LevelNavigation
    // there, nothing counts as replaced and CheckMesh reports the lack.
    void FindNavigation() {
        navigation = Component(level, "LevelNavigation");
        if (!navigation) return;
        replaced = navigation->value("replacedPoints", nlohmann::json(""));
        // Keeps the value a string at all times, since Walk reads it as one for each object and
        // would throw on any other kind. Empty means that nothing is replaced.
        if (!replaced.is_string()) replaced = "";
    }

    // Every active object of the level, nested templates included; what LevelNavigation switches off is left out.
    void Walk(const nlohmann::json& object, const std::string& pointer, const glm::mat4& parent, bool nested, int depth) {
        // The depth grows only on entering a template, not with each child, so the limit is on
        // templates within templates. It ends the walk of a template that includes itself.
        if (!object.is_object() || depth > 16) return;
        // A missing or odd value counts as active. Only a plain false leaves the object out, and
        // everything below it with it.
        auto active = object.find("active");
        if (active != object.end() && active->is_boolean() && !active->get<bool>()) return;
        if (auto tpl = object.find("template"); tpl != object.end()) {
            // A reference that is not a string is never looked up; it ends in the same report as a
            // template that does not load.
            auto asset = tpl->is_string() ? engine::Resources::LoadTemplate(tpl->get<std::string>()) : nullptr;
            if (!asset) return At(pointer).Problem("the template " + tpl->dump() + " cannot be loaded");
            const nlohmann::json& root = asset->Root();
            // The object that includes the template supplies the overrides, and the template's
            // root supplies the rest of the transform.
            glm::mat4 world = parent * Local(root, &object);
            // The pointer is dropped here because places inside a template have no pointer in the
            // level file. Problems found there are reported against the level as a whole.
            WalkBody(root, "", world, true, depth + 1);
            return;
        }
        // Objects with the replaced name are skipped along with their children, so none of their
        // points reaches the lists.
        if (!replaced.get<std::string>().empty() && Name(object) == replaced.get<std::string>()) return;
        WalkBody(object, nested ? "" : pointer, parent * Local(object), nested, depth);
    }

    // Files one object under its tag and its id, then walks its children with this object's world
    // matrix as their parent.
    void WalkBody(const nlohmann::json& object, const std::string& pointer, const glm::mat4& world, bool nested, int depth) {
        // The first read only tests the kind, so that the second, typed one cannot throw. A tag
        // that is not a string counts as none.
        std::string tag = object.value("tag", nlohmann::json("")).is_string() ? object.value("tag", std::string()) : "";
        // The object's own origin taken through the matrix gives its place in the world.
        LevelObject found{&object, pointer, Name(object), glm::vec3(world * glm::vec4(0, 0, 0, 1))};
        if (tag == "PlayerPos") vantages.push_back(found);
        else if (tag == "Spawn") spawns.push_back(found);
        else if (tag == "InitialS") crowd.push_back(found);
        else if (tag == "TargetData") targets.push_back(found);
        // Ids are noted only for objects of the level file itself, so a route cannot refer to an
        // object inside a template. When an id occurs twice, the later object takes its place.
        if (!nested) {
            if (auto id = object.find("id"); id != object.end() && id->is_string()) ids[id->get<std::string>()] = found;
        }
        auto kids = object.find("children");
        if (kids == object.end() || !kids->is_array()) return;
        for (std::size_t i = 0; i < kids->size(); ++i)
            Walk((*kids)[i], nested ? "" : pointer + "/children/" + std::to_string(i), world, nested, depth);
    }

    // With more than one vantage, each after the first is reported and the look limits are left
    // unchecked, as it is open which object's limits would count.
    void CheckVantage() {
        if (vantages.empty()) return At("").Problem("no object is tagged \"PlayerPos\": the shooter has nowhere to stand");
        if (vantages.size() > 1) {
            for (std::size_t i = 1; i < vantages.size(); ++i)
                At(vantages[i].pointer).Problem("\"" + vantages[i].name + "\" is a second \"PlayerPos\" (the first is \"" +
                                                vantages[0].name + "\"); the shooter would stand at either");
            return;
        }
        const nlohmann::json* limits = Component(*vantages[0].json, "PlayerLookLimit");
        if (!limits)
            return At(vantages[0].pointer).Problem("\"" + vantages[0].name + "\" has no PlayerLookLimit: the view could not turn");
        for (const char* side : {"left", "right", "up", "down"}) {
            auto v = limits->find(side);
            // A side that is not given passes. The kind is tested before the value is read, so
            // 45.5 or a text is reported, while 0 and 180 are accepted.
            if (v != limits->end() && (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() > kMaxLookLimit))
                At(vantages[0].pointer).Problem("\"" + vantages[0].name + "\": the look limit " + side + " is " + v->dump() +
                                                ", not a whole number of degrees from 0 to " + std::to_string(kMaxLookLimit));
        }
    }

    void CheckMesh() {
        if (!navigation) {
            // Without it no mesh is loaded for the people, and the point checks have nothing to check against.
            At("").Problem("the level has no LevelNavigation, so no navigation mesh is loaded for its people");
            return;
        }
        // A value that is not a string becomes empty and is then handled like a template or mesh
        // that is not found.
        std::string source = navigation->value("source", nlohmann::json("")).is_string() ? navigation->value("source", std::string()) : "";
        std::string baked = navigation->value("baked", nlohmann::json("")).is_string() ? navigation->value("baked", std::string()) : "";
        auto asset = engine::Resources::LoadTemplate(source);
        if (!asset) return At("/components").Problem("LevelNavigation: the source template \"" + source + "\" cannot be loaded");
        engine::NavMeshGeometry geometry = engine::NavMeshGeometryOfTemplate(*asset);
        // Calculated from the source template as it is now and handed to LoadNavMesh, so that a
        // mesh baked from other geometry can be told apart.
        std::uint64_t hash = engine::NavMeshSourceHash(geometry);
        std::filesystem::path bakedFile = engine::BakedNavMeshFile(baked);
        // An empty path counts as missing without a try at loading.
        auto status = bakedFile.empty() ? engine::BakedNavMeshStatus::Missing : engine::LoadNavMesh(bakedFile, hash);
        if (status != engine::BakedNavMeshStatus::Loaded) {
            At("/components").Problem("LevelNavigation: the baked navigation mesh \"" + baked + "\" is " + engine::ToString(status) +
                                      " for " + source + ", so the level would build it at load (run longshot-navbake)");
            // The fault is already reported. Building the mesh from the source still lets the
            // street and route points be checked in the same run.
            hasMesh = engine::NavMesh::Build(geometry);
        } else {
            hasMesh = true;
        }
    }

    void CheckStreet() {
        if (spawns.empty()) At("").Problem("no object is tagged \"Spawn\": civilians have nowhere to come from");
        // With no mesh to compare with, every point would be reported as off it.
        if (!hasMesh) return;
        // Both lists get the same test: the points tagged "Spawn" and those tagged "InitialS".
        for (const auto* list : {&spawns, &crowd})
            for (const auto& p : *list)
                if (!engine::navpaths::OnMesh(p.position, kOnMeshSideways, kOnMeshUpDown))
                    At(p.pointer).Problem("the street point \"" + p.name + "\" at " + Where(p.position) + " is off the navigation mesh");
    }

    // Each target is checked on its own for its script, material and route. The table of taken
    // materials and the final count compare the targets with each other and with the pool.
    void CheckTargets() {
        if (targets.empty()) At("").Problem("no object is tagged \"TargetData\": the mission has no target");
        std::map<int, std::string> taken;  // material index -> target
        for (const auto& target : targets) {
            ReadSite site = At(target.pointer);
            const nlohmann::json* script = Component(*target.json, "TargetScript");
            std::string who = "\"" + target.name + "\"";
            if (!script) {
                site.Problem(who + " is tagged \"TargetData\" but has no TargetScript");
                continue;
            }
            auto index = script->find("MaterialIndex");
            if (index == script->end() || !index->is_number_integer()) {
                site.Problem(who + ": MaterialIndex must be a whole number");
            } else {
                int m = index->get<int>();
                // Valid indices run from 0 to one below the pool size, so a pool of 8 allows 0 to
                // 7. An index outside is not entered as taken.
                if (m < 0 || m >= materials)
                    site.Problem(who + ": MaterialIndex " + std::to_string(m) + " is outside the material pool of " +
                                 std::to_string(materials));
                else if (auto [it, fresh] = taken.emplace(m, target.name); !fresh)
                    site.Problem(who + ": MaterialIndex " + std::to_string(m) + " is taken by \"" + it->second +
                                 "\" already, so the two could not be told apart");
            }
            // Runs whatever was found about the material, so one target can show both kinds of
            // fault at once.
            CheckRoute(*script, site, who);
        }
        // Equality is a fault as well: 8 targets use up a pool of 8, while 7 leave one material
        // over. Targets without a script are counted too.
        if (!targets.empty() && static_cast<int>(targets.size()) >= materials)
            At("").Problem(std::to_string(targets.size()) + " targets and " + std::to_string(materials) +
                           " body materials: none would be left for the civilians");
    }

    // Resolves the route to objects and then to their actions, and stops at the first entry where
    // that fails, since the later steps need both lists complete. The rules on order and death
    // need no mesh; those on places come last and do.
    void CheckRoute(const nlohmann::json& script, const ReadSite& site, const std::string& who) {
        auto route = script.find("Route");
        if (route == script.end() || !route->is_array() || route->empty()) return site.Problem(who + " has no route");
        std::vector<LevelObject> points;
        for (std::size_t i = 0; i < route->size(); ++i) {
            const auto& ref = (*route)[i];
            std::string id = ref.is_string() ? ref.get<std::string>() : "";
            // A reference is "@" followed by an id, so "@door" looks up "door". A lone "@", a text
            // without it or a value that is not a string finds nothing.
            auto it = id.size() > 1 && id[0] == '@' ? ids.find(id.substr(1)) : ids.end();
            if (it == ids.end()) {
                site.Problem(who + ": route entry " + std::to_string(i) + " (" + ref.dump() + ") names no object of the level");
                return;
            }
            points.push_back(it->second);
        }
        // Runs parallel to points: the same index means the same route entry.
        std::vector<const nlohmann::json*> actions;
        for (const auto& p : points) {
            const nlohmann::json* action = Component(*p.json, "TargetActionData");
            if (!action) {
                At(p.pointer).Problem(who + ": the route point \"" + p.name + "\" has no TargetActionData");
                return;
            }
            actions.push_back(action);
        }
        // An action without a Type counts as 0, a Spawn. A Type that is not a whole number becomes
        // -1, which matches none of the cases below.
        auto type = [](const nlohmann::json* a) {
            auto t = a->find("Type");
            return t == a->end() ? 0 : t->is_number_integer() ? t->get<int>() : -1;
        };
        if (type(actions.front()) != 0)
            At(points.front().pointer).Problem(who + ": the route starts with \"" + points.front().name +
                                               "\", not a Spawn, so the target would move before it exists");
        auto canDie = actions.back()->find("CanDie");
        // Only a plain false forbids death; a missing CanDie allows it.
        if (canDie != actions.back()->end() && canDie->is_boolean() && !canDie->get<bool>())
            At(points.back().pointer).Problem(who + ": the last route point \"" + points.back().name +
                                              "\" forbids death; every shot sends the target running to it, so any kill "
                                              "would fail the mission");
        // A moment that forbids death is fair only after a wait that allows it: one still moment to shoot in first.
        bool allowedWait = false;
        // A Spawn, a wait that allows death and then a move that forbids it pass. If the
        // forbidding move comes before the wait, the move is reported.
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto can = actions[i]->find("CanDie");
            const bool forbids = can != actions[i]->end() && can->is_boolean() && !can->get<bool>();
            // Tested before the wait is noted, so a point can never excuse itself.
            if (forbids && !allowedWait) {
                At(points[i].pointer).Problem(who + ": the route point \"" + points[i].name +
                                              "\" forbids death before any wait allows it; a player has no moment to shoot in");
                // One report is enough for a route: the points after it would mostly repeat the
                // same fault.
                break;
            }
            // Once such a wait has been met, forbidding is allowed for the rest of the route.
            allowedWait = allowedWait || (type(actions[i]) == 3 && !forbids);
        }
        if (!hasMesh) return;
        // A Wait or Speak stays where the last move ended: only the places the target is sent to must be walkable.
        const LevelObject* first = nullptr;
        for (std::size_t i = 0; i < points.size(); ++i) {
            int t = type(actions[i]);
            if (t != 0 && t != 1 && t != 2) continue;
            const LevelObject& p = points[i];
            // A point off the mesh is given no further test and never becomes the starting point
            // for the reachability of the others.
            if (!engine::navpaths::OnMesh(p.position, kOnMeshSideways, kOnMeshUpDown)) {
                At(p.pointer).Problem(who + ": the route point \"" + p.name + "\" at " + Where(p.position) +
                                      " is off the navigation mesh");
                continue;
            }
            // The distance has a meaning only when there is exactly one vantage; any other number
            // was reported by CheckVantage.
            if (vantages.size() == 1) {
                // Measured in a straight line with height included: from a vantage 30 units up, a
                // point 40 units away on the ground is 50 units off.
                float d = glm::distance(vantages[0].position, p.position);
                if (d < kNearestTarget || d > kFarthestTarget) {
                    std::ostringstream text;
                    text.precision(1);
                    text << std::fixed << who << ": the route point \"" << p.name << "\" at " << Where(p.position) << " is " << d
                         << " units from the vantage, not " << kNearestTarget << " to " << kFarthestTarget;
                    At(p.pointer).Problem(text.str());
                }
            }
            // The first point found on the mesh is the one all later ones are tested from, rather
            // than each from the one before it.
            if (!first) first = &p;
            else if (!engine::navpaths::Reachable(first->position, p.position, kOnMeshSideways, kOnMeshUpDown))
                At(p.pointer).Problem(who + ": the route point \"" + p.name + "\" at " + Where(p.position) +
                                      " cannot be walked to from \"" + first->name + "\"");
        }
    }

    const nlohmann::json& level;
    std::string file;
    int materials;
    ProblemSink sink;
    // Points into the level, or null when its root has no LevelNavigation.
    const nlohmann::json* navigation = nullptr;
    nlohmann::json replaced = "";
    // Stays false without a LevelNavigation or a loadable source template, or when building the
    // mesh fails; the point tests are then skipped.
    bool hasMesh = false;
    std::vector<LevelObject> vantages, spawns, crowd, targets;
    // Objects of the level file by id, for resolving the references in routes.
    std::map<std::string, LevelObject> ids;
};

}  // namespace

// Reads by full path under the given folder, so it does not depend on the engine's assets root.
int BodyMaterialCount(const std::filesystem::path& assetsRoot) {
    std::string error;
    const auto text = engine::AssetFiles::ReadFile(assetsRoot / "Scenes" / "PlayScene.json");
    // A scene that is absent or does not parse is not reported here; the count then falls back to
    // the material files.
    if (auto parsed = text ? engine::ParseJson(*text, error) : std::nullopt) {
        const nlohmann::json& scene = *parsed;
        // The first GameController of the scene that lists its materials.
        std::vector<const nlohmann::json*> stack{&scene};
        while (!stack.empty()) {
            const nlohmann::json* node = stack.back();
            stack.pop_back();
            if (node->is_object()) {
                // A controller without a Materials array does not end the search. One with an
                // empty array does, and gives 0.
                if (node->value("type", nlohmann::json()) == "GameController")
                    if (auto m = node->find("Materials"); m != node->end() && m->is_array()) return static_cast<int>(m->size());
                for (const auto& [key, child] : node->items()) stack.push_back(&child);
            } else if (node->is_array()) {
                for (const auto& child : *node) stack.push_back(&child);
            }
        }
    }
    int count = 0;
    std::error_code ec;
    // If the folder cannot be opened, the loop has nothing to go through and the count stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(assetsRoot / "Resources" / "Materials", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("body-", 0) == 0 && entry.path().extension() == ".json") ++count;
    }
    return count;
}

std::vector<ContentProblem> CheckLevel(const nlohmann::json& level, const std::string& file, int materials) {
    std::vector<ContentProblem> problems;
    // The sink refers to the local list, which is sound because the checker is a temporary and is
    // gone by the end of this statement.
    LevelChecker(level, file, materials, [&](const ContentProblem& p) { problems.push_back(p); }).Run();
    return problems;
}

// Goes through the first campaign and runs CheckLevel on each mission's template, adding all
// faults to one list. A mission whose file is absent or does not load gets one problem and the
// next mission follows.
std::vector<ContentProblem> CheckLevels(const std::filesystem::path& assetsRoot) {
    engine::Resources::SetAssetsRoot(assetsRoot);
    std::vector<ContentProblem> problems;
    ProblemSink sink = [&](const ContentProblem& p) { problems.push_back(p); };
    auto campaign = LoadCampaign("levels-en", [](const ContentProblem&) {});  // reported with the campaigns
    if (!campaign) return problems;
    // Taken once, as all the levels share the play scene's pool.
    int materials = BodyMaterialCount(assetsRoot);
    for (const auto& city : *campaign) {
        if (city->Id == kComingSoonCityId) continue;
        for (const auto& group : city->MissionGroups)
            for (const auto& mission : group->Missions) {
                std::string path = LevelPath(city->Id, group->Id, mission->Id);
                std::string file = "Resources/" + path + ".json";
                // Asked of the disk before loading, so that an absent level and one that does not
                // load get different reports.
                if (!std::filesystem::exists(assetsRoot / file)) {
                    ReadSite(sink, file).Problem("no level for the mission \"" + mission->Name + "\" of " + city->Name +
                                                 ", group \"" + group->Name + "\"");
                    continue;
                }
                auto asset = engine::Resources::LoadTemplate(path);
                if (!asset) {
                    ReadSite(sink, file).Problem("the level is not a valid JSON object");
                    continue;
                }
                for (auto& p : CheckLevel(asset->Root(), file, materials)) problems.push_back(std::move(p));
            }
    }
    // The mesh of the last level checked would otherwise stay loaded in the engine after the
    // return.
    engine::NavMesh::Clear();
    return problems;
}

}  // namespace game
