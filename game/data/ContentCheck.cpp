// Checks of the content resources: numbering, rewards, rifle names and steps, stability, languages and their
// campaigns and words, and the level of every playable mission.
#include "game/data/ContentCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBake.h"
#include "engine/nav/NavMeshPaths.h"
#include "game/data/ContentLoaders.h"

namespace game {

namespace {

// Reads game content from an assets folder and gathers what is wrong with it as a list of
// ContentProblem. Checker handles languages, words, campaigns and rifles for CheckContent;
// LevelChecker handles a single level document for CheckLevel, which CheckLevels calls for the
// missions of the default campaign. Both report through a ProblemSink that appends to a vector,
// and mostly carry on after a finding so that one run lists many. Resources are looked up under
// the root last given to engine::Resources, and mesh queries take no mesh argument, so they depend
// on the mesh loaded last.
constexpr const char* kDefaultCampaign = "levels-en";
constexpr const char* kDefaultWeapon = "Dragunov SVD";
// Lower bound, inclusive, for a rifle's stability at its worst mix of upgrades: 5 passes, 4 is
// reported.
constexpr int kMinStability = 5;

// Meant for a single run: the sets of loaded and missing resources build up from step to step, and
// Run moves the findings out of the object at the end.
class Checker {
public:
    explicit Checker(std::filesystem::path root) : root(std::move(root)) {}

    // The order matters. CheckLanguages fills the missing set that CheckCampaigns consults and
    // supplies the languages used by two later steps. CheckWords comes last because it skips files
    // recorded in the loaded set, which the three steps before it fill; run earlier, it would
    // parse the campaign and rifle files a second time.
    std::vector<ContentProblem> Run() {
        auto languages = CheckLanguages();
        CheckCampaigns(languages);
        CheckWeapons();
        CheckWords(languages);
        return std::move(problems);
    }

private:
    // The returned sink captures this, so it must not be used after the Checker is gone.
    ProblemSink Sink() {
        return [this](const ContentProblem& p) { problems.push_back(p); };
    }

    // The file a text resource is read from, relative to the assets folder.
    std::string FileOf(const std::string& resource) const {
        // The .json file wins if both exist. When neither does, the .json name is returned anyway,
        // so that a problem about a missing resource still has a file to point at.
        for (const char* ext : {".json", ".txt"}) {
            std::filesystem::path p = std::filesystem::path("Resources") / (resource + ext);
            if (std::filesystem::exists(root / p)) return p.generic_string();
        }
        return "Resources/" + resource + ".json";
    }

    std::optional<nlohmann::json> Load(const std::string& resource, const ReadSite& site) {
        // Recorded before the text is read, in the same root-relative form with forward slashes
        // that WordsUsedByTextItems builds, because the two strings are compared directly.
        loaded.insert(FileOf(resource));
        auto text = engine::Resources::LoadText(resource);
        if (!text) {
            site.Problem("no such text resource");
            return std::nullopt;
        }
        return ParseDocument(*text, site);
    }

    // ---- languages ----

    std::vector<LanguagePtr> CheckLanguages() {
        // An unreadable language file ends this step with an empty list. The default campaign is
        // still checked then, while CheckWords has no language to complain about.
        ReadSite site(Sink(), FileOf("languages"));
        auto document = Load("languages", site);
        if (!document) return {};
        auto languages = ReadLanguages(*document, site);
        std::set<int> ids;
        bool hasDefault = false;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const auto& language = *languages[i];
            hasDefault = hasDefault || language.Id == 0;
            // insert reports false for an id seen before, so with the ids 0, 1, 1 the third
            // language is reported and the second is not.
            if (!ids.insert(language.Id).second)
                (site / "Languages" / i / "Id").Problem("the id " + std::to_string(language.Id) + " of \"" + language.Name +
                                                        "\" is taken by an earlier language, so it can never be chosen");
            // The insert into missing runs only after the lookup has failed, and it also limits
            // the report to one: if two languages name the same absent campaign, the first of them
            // gets the problem and CheckCampaigns later skips the name.
            if (language.LevelJsonName.empty())
                (site / "Languages" / i / "LevelJsonName").Problem("\"" + language.Name + "\" names no campaign resource");
            else if (!engine::Resources::LoadText(language.LevelJsonName) && missing.insert(language.LevelJsonName).second)
                (site / "Languages" / i / "LevelJsonName")
                    .Problem("the campaign resource \"" + language.LevelJsonName + "\" of \"" + language.Name + "\" does not exist");
        }
        if (!hasDefault) (site / "Languages").Problem("no language has the id 0, which a fresh install activates");
        return languages;
    }

    // Builds the union of the wanted words first and then holds each language against it, so the
    // languages check one another. If the first language has "play" and "quit" and the second only
    // "play", the second is reported as lacking "quit", and the message says the first has it.
    void CheckWords(const std::vector<LanguagePtr>& languages) {
        // Every word any language has, and every word a text item of a scene or template asks for.
        std::map<std::string, std::string> wanted;  // id -> where it is wanted
        // try_emplace keeps the first language that has the word as the place quoted in the
        // message.
        for (const auto& language : languages)
            for (const auto& [id, text] : language->Words) wanted.try_emplace(id, "\"" + language->Name + "\" has it");
        // Plain assignment on purpose: a text item that shows the word replaces the language noted
        // above, so the message leads to the place where the gap would be seen.
        for (const auto& [id, where] : WordsUsedByTextItems()) wanted[id] = where;

        ReadSite site(Sink(), FileOf("languages"));
        for (std::size_t i = 0; i < languages.size(); ++i)
            for (const auto& [id, where] : wanted)
                if (!languages[i]->Words.count(id))
                    (site / "Languages" / i / "Words")
                        .Problem("\"" + languages[i]->Name + "\" lacks the word \"" + id + "\" (" + where + ")");
    }

    // Scans the JSON files under Scenes and Resources directly on disk, since scenes and templates
    // are not listed anywhere here. Parsing goes through a ReadSite on the shared sink, so this
    // pass can also add problems about files that have nothing to do with words.
    std::map<std::string, std::string> WordsUsedByTextItems() {
        std::map<std::string, std::string> used;
        for (const char* folder : {"Scenes", "Resources"}) {
            // The error code keeps an absent folder from throwing; it is passed over without a
            // report.
            std::error_code ec;
            if (!std::filesystem::is_directory(root / folder, ec)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, ec)) {
                if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
                std::ifstream in(entry.path());
                std::stringstream buffer;
                buffer << in.rdbuf();
                std::string file = std::filesystem::relative(entry.path(), root).generic_string();
                if (loaded.count(file)) continue;  // content resources: checked by their loaders
                auto document = ParseDocument(buffer.str(), ReadSite(Sink(), file));
                if (document) CollectTextItemWords(*document, file, "", used);
            }
        }
        return used;
    }

    // Walks the document depth first and builds the JSON pointer on the way, for example
    // "/children/2/components/0". A matching object is noted before its members are searched, and
    // a word already in the map keeps its first place. A LanguageItem whose Id is absent or not a
    // string is passed over.
    static void CollectTextItemWords(const nlohmann::json& node, const std::string& file, const std::string& pointer,
                                     std::map<std::string, std::string>& used) {
        if (node.is_object()) {
            auto type = node.find("type");
            auto id = node.find("Id");
            if (type != node.end() && *type == "LanguageItem" && id != node.end() && id->is_string())
                used.try_emplace(id->get<std::string>(), "the text item at " + file + " " + pointer + " shows it");
            for (const auto& [key, child] : node.items()) CollectTextItemWords(child, file, pointer + "/" + key, used);
        } else if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i) CollectTextItemWords(node[i], file, pointer + "/" + std::to_string(i), used);
        }
    }

    // ---- campaigns ----

    void CheckCampaigns(const std::vector<LanguagePtr>& languages) {
        // The default campaign goes in first and is not added again when a language names it. It
        // is therefore checked even if no language does, and it becomes the reference for the
        // others whenever it can be read.
        std::vector<std::string> names{kDefaultCampaign};
        for (const auto& language : languages)
            if (!language->LevelJsonName.empty() && std::find(names.begin(), names.end(), language->LevelJsonName) == names.end())
                names.push_back(language->LevelJsonName);

        std::vector<CityPtr> reference;
        std::string referenceName;
        for (const auto& name : names) {
            if (missing.count(name) || !engine::Resources::LoadText(name)) {
                // Reported apart from the languages, because the default campaign is needed even
                // when none of them names it.
                if (name == kDefaultCampaign)
                    ReadSite(Sink(), FileOf(name)).Problem("the campaign the game loads first does not exist");
                continue;  // a language naming it was reported already
            }
            ReadSite site(Sink(), FileOf(name));
            auto document = Load(name, site);
            if (!document) continue;
            auto cities = ReadCampaign(*document, site);
            CheckNumbering(cities, site);
            // An empty referenceName means that no campaign has been read yet. The first one that
            // parses becomes the reference, so if the default is broken the remaining campaigns
            // are still compared with one another.
            if (referenceName.empty()) {
                reference = cities;
                referenceName = name;
            } else {
                CheckSameShape(reference, referenceName, cities, site);
            }
        }
    }

    // Cities and missions must have an id equal to their position, counted from 0, while a group
    // id need only be unique within its city. Groups 3 and 7 pass; missions with the ids 0 and 2
    // give one problem, since the second stands at position 1.
    static void CheckNumbering(const std::vector<CityPtr>& cities, const ReadSite& site) {
        if (cities.empty()) (site / "Cities").Problem("the campaign has no city");
        for (std::size_t i = 0; i < cities.size(); ++i) {
            const auto& city = *cities[i];
            ReadSite citySite = site / "Cities" / i;
            if (city.Id != static_cast<int>(i))
                (citySite / "Id").Problem("the city \"" + city.Name + "\" has the id " + std::to_string(city.Id) +
                                          " but stands at position " + std::to_string(i));
            if (city.MissionGroups.empty()) (citySite / "MissionGroups").Problem("the city \"" + city.Name + "\" has no mission group");
            // Created anew for each city, so the same group id may appear in two different cities.
            std::set<int> groupIds;
            for (std::size_t j = 0; j < city.MissionGroups.size(); ++j) {
                const auto& group = *city.MissionGroups[j];
                ReadSite groupSite = citySite / "MissionGroups" / j;
                if (!groupIds.insert(group.Id).second)
                    (groupSite / "Id").Problem("a second group with the id " + std::to_string(group.Id) + " in \"" + city.Name + "\"");
                if (group.Missions.empty()) (groupSite / "Missions").Problem("the group \"" + group.Name + "\" has no mission");
                for (std::size_t k = 0; k < group.Missions.size(); ++k) {
                    const auto& mission = *group.Missions[k];
                    if (mission.Id != static_cast<int>(k))
                        (groupSite / "Missions" / k / "Id")
                            .Problem("the mission \"" + mission.Name + "\" has the id " + std::to_string(mission.Id) +
                                     " but stands at position " + std::to_string(k));
                }
            }
        }
    }

    // Progress is saved by position and the active mission re-pointed by id, so every language's campaign
    // must have the same cities, groups and missions.
    static void CheckSameShape(const std::vector<CityPtr>& reference, const std::string& referenceName,
                               const std::vector<CityPtr>& cities, const ReadSite& site) {
        // A differing count is reported once, and the loops below then stop at the shorter list,
        // so the part both campaigns have is still compared without reading past an end.
        if (cities.size() != reference.size())
            (site / "Cities").Problem(std::to_string(cities.size()) + " cities, " + std::to_string(reference.size()) + " in \"" + referenceName + "\"");
        for (std::size_t i = 0; i < cities.size() && i < reference.size(); ++i) {
            ReadSite citySite = site / "Cities" / i;
            const auto& groups = cities[i]->MissionGroups;
            const auto& referenceGroups = reference[i]->MissionGroups;
            if (groups.size() != referenceGroups.size())
                (citySite / "MissionGroups").Problem(std::to_string(groups.size()) + " mission groups, " +
                                                      std::to_string(referenceGroups.size()) + " in \"" + referenceName + "\"");
            for (std::size_t j = 0; j < groups.size() && j < referenceGroups.size(); ++j) {
                ReadSite groupSite = citySite / "MissionGroups" / j;
                if (groups[j]->Id != referenceGroups[j]->Id)
                    (groupSite / "Id").Problem("the group id " + std::to_string(groups[j]->Id) + " differs from " +
                                               std::to_string(referenceGroups[j]->Id) + " in \"" + referenceName + "\"");
                // Mission ids are not compared here: CheckNumbering already ties them to their
                // position in both campaigns, so equal counts mean equal ids once that check
                // passes.
                if (groups[j]->Missions.size() != referenceGroups[j]->Missions.size())
                    (groupSite / "Missions").Problem(std::to_string(groups[j]->Missions.size()) + " missions, " +
                                                     std::to_string(referenceGroups[j]->Missions.size()) + " in \"" + referenceName + "\"");
            }
        }
    }

    // ---- rifles ----

    void CheckWeapons() {
        ReadSite site(Sink(), FileOf("weapons"));
        auto document = Load("weapons", site);
        if (!document) return;
        auto weapons = ReadWeaponCatalogue(*document, site);
        std::set<std::string> names;
        bool hasDefault = false;
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const Weapon& w = *weapons[i];
            ReadSite weaponSite = site / "Weapons" / i;
            hasDefault = hasDefault || w.Name == kDefaultWeapon;
            if (!names.insert(w.Name).second) (weaponSite / "Name").Problem("a second rifle named \"" + w.Name + "\"");
            // Tests the lowest value that upgrades can bring about rather than the base value,
            // since a step may lower a statistic and a good base would hide that.
            int stability = Lowest<std::int32_t>(w, w.BaseStability, &BaseWaponUpgrade::Stability);
            if (stability < kMinStability)
                weaponSite.Problem("\"" + w.Name + "\" falls to a stability of " + std::to_string(stability) +
                                   " at some upgrade levels; it must stay at " + std::to_string(kMinStability) + " or more");
            // A clip must hold at least one round at the worst mix of upgrades, so 1 passes and 0
            // is reported.
            int clip = Lowest<std::int32_t>(w, w.BaseClipSize, &BaseWaponUpgrade::ClipSize);
            if (clip < 1)
                weaponSite.Problem("\"" + w.Name + "\" falls to a clip size of " + std::to_string(clip) + " at some upgrade levels; it must stay at 1 or more");
            float reload = Lowest<float>(w, w.BaseReloadTime, &BaseWaponUpgrade::ReloadTime);
            // Written as a negated comparison so that a NaN is reported as well; "reload <= 0"
            // would let it through.
            if (!(reload > 0.0f)) {
                // A stream prints the float in short form, such as 0.5, where std::to_string would
                // give 0.500000.
                std::ostringstream text;
                text << "\"" << w.Name << "\" falls to a reload time of " << reload << " at some upgrade levels; it must stay above 0";
                weaponSite.Problem(text.str());
            }
        }
        if (!hasDefault) (site / "Weapons").Problem("no rifle is named \"" + std::string(kDefaultWeapon) + "\", which a fresh install selects");
    }

    // The lowest value a statistic takes over every combination of owned levels: each slot on its own
    // contributes least at one of its step levels (or at 0, before anything is bought).
    template <class T>
    static T Lowest(const Weapon& w, T base, T BaseWaponUpgrade::*field) {
        // Slots are upgraded independently, so the lowest total is the base plus the lowest sum of
        // each slot. With a base of 10 and one slot whose level 1 adds -3 and level 2 adds +5, the
        // sums are 0, -3 and 2; the lowest is -3 and the result 7, although the fully upgraded
        // value is 12.
        T total = base;
        for (const auto& [slot, levels] : w.WeaponUpgrades) {
            // Level 0 stands for a slot with nothing bought. It also keeps the list from being
            // empty, so a slot without steps adds 0.
            std::vector<std::int32_t> owned{0};
            for (const auto& [level, step] : levels) owned.push_back(level);
            T lowest{};
            bool first = true;
            for (std::int32_t at : owned) {
                T sum{};
                // Steps add up: owning a level brings in the steps of the lower levels too. The
                // running sum is rebuilt for each candidate, so the result does not depend on the
                // order in which the levels are stored.
                for (const auto& [level, step] : levels)
                    if (level <= at) sum += (*step).*field;
                // The first flag makes the first sum count whatever its sign; starting from the
                // zero in lowest would turn a smallest sum above 0 into 0.
                if (first || sum < lowest) lowest = sum;
                first = false;
            }
            total += lowest;
        }
        return total;
    }

    std::filesystem::path root;
    // Files already read by Load, relative to the assets folder, for example
    // "Resources/weapons.json".
    std::set<std::string> loaded;
    std::set<std::string> missing;  // campaign resources named by a language that do not exist
    std::vector<ContentProblem> problems;
};

// ---- levels ----

/// Targets are close enough to be made out through the scope and far enough to need it. [Limit: units]
constexpr float kNearestTarget = 40.0f;
constexpr float kFarthestTarget = 150.0f;
/// A look limit beyond half a turn would let the view wrap round. [Limit: degrees]
constexpr int kMaxLookLimit = 180;

/// How far a route or street point may stand from the navigation mesh: sideways, and up or down.
constexpr float kOnMeshSideways = 0.5f;
constexpr float kOnMeshUpDown = 1.0f;

/// The objects of a level file that the play scene looks for, with where they stand in the world.
struct LevelObject {
    // Borrowed from the level or from a template's document, not copied, so that document must
    // outlive the checks.
    const nlohmann::json* json;
    std::string pointer;  ///< JSON pointer in the level file; empty inside a nested template.
    std::string name;
    // World position of the object's origin, with the transforms of its parents applied.
    glm::vec3 position;
};

// Works in two phases: a walk over the object tree sorts the tagged objects into lists, and the
// checks then run on those lists without going back to the tree. The tolerant readers in it fall
// back to a default on a wrong type, so a malformed level leads to problems in the list and not to
// an exception from the JSON library.
class LevelChecker {
public:
    // The level is held by reference and must stay alive until Run returns, so do not pass a
    // temporary that ends earlier. The file name is used only to label problems.
    LevelChecker(const nlohmann::json& level, std::string file, int materials, ProblemSink sink)
        : level(level), file(std::move(file)), materials(materials), sink(std::move(sink)) {}

    // FindNavigation must precede Walk, which needs the name of the objects to leave out. Walk
    // must precede the checks, which read its lists. CheckMesh must precede CheckStreet and
    // CheckTargets, which query the mesh it loads and look at hasMesh first.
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
    // An empty pointer places the problem at the level as a whole, which is also where objects
    // from nested templates end up.
    ReadSite At(const std::string& pointer) const { return ReadSite(sink, file, pointer); }
    static std::string Name(const nlohmann::json& object) {
        auto it = object.find("name");
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
    }
    static std::string Where(const glm::vec3& p) {
        std::ostringstream text;
        text.precision(1);
        text << std::fixed << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return text.str();
    }
    static const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
        auto comps = object.find("components");
        if (comps == object.end() || !comps->is_array()) return nullptr;
        // The default is a JSON null, not a string, because value() with a string default throws
        // when the member has another type. A component without a type compares unequal and is
        // passed over. If several match, the first is returned.
        for (const auto& c : *comps)
            if (c.is_object() && c.value("type", nlohmann::json()) == type) return &c;
        return nullptr;
    }
    // All or nothing: a list of two numbers, or one with a string among three, gives the whole
    // fallback and not a mix of both.
    static glm::vec3 Vec3(const nlohmann::json& t, const char* key, glm::vec3 fallback) {
        auto it = t.find(key);
        if (it == t.end() || !it->is_array() || it->size() != 3) return fallback;
        for (const auto& v : *it)
            if (!v.is_number()) return fallback;
        return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
    // Composes translation, rotation and scale so that scale acts first. The base is used only if
    // the object has no transform at all; a transform that gives just a position takes rotation 0
    // and scale 1, not the values of the base.
    static glm::mat4 Local(const nlohmann::json& object, glm::mat4 base = glm::mat4(1.0f)) {
        auto t = object.find("transform");
        if (t == object.end() || !t->is_object()) return base;
        return glm::translate(glm::mat4(1.0f), Vec3(*t, "position", glm::vec3(0.0f))) *
               glm::mat4_cast(engine::Transform::QuatFromEuler(Vec3(*t, "rotation", glm::vec3(0.0f)))) *
               glm::scale(glm::mat4(1.0f), Vec3(*t, "scale", glm::vec3(1.0f)));
    }

    void FindNavigation() {
        // Looked for on the root object of the level alone, which is why CheckMesh reports its
        // problems at "/components".
        navigation = Component(level, "LevelNavigation");
        if (!navigation) return;
        replaced = navigation->value("replacedPoints", nlohmann::json(""));
        // Walk calls get<std::string>() on this value without a test, so anything but a string is
        // turned into the empty string, which means that nothing is replaced.
        if (!replaced.is_string()) replaced = "";
    }

    // Every active object of the level, nested templates included; what LevelNavigation switches off is left out.
    void Walk(const nlohmann::json& object, const std::string& pointer, const glm::mat4& parent, bool nested, int depth) {
        // The depth grows only when a template is entered, not for ordinary children. It ends the
        // walk when templates include one another in a circle, after 16 nested levels and without
        // a report.
        if (!object.is_object() || depth > 16) return;
        auto active = object.find("active");
        // Returning here leaves out the children as well, so a "PlayerPos" below an inactive
        // parent is not counted.
        if (active != object.end() && active->is_boolean() && !active->get<bool>()) return;
        if (auto tpl = object.find("template"); tpl != object.end()) {
            auto asset = tpl->is_string() ? engine::Resources::LoadTemplate(tpl->get<std::string>()) : nullptr;
            if (!asset) return At(pointer).Problem("the template " + tpl->dump() + " cannot be loaded");
            const nlohmann::json& root = asset->Root();
            // The transform of the instance replaces that of the template's root and is not
            // multiplied with it. An instance without a transform keeps the root's own: a root at
            // (5, 0, 0) stays there under the parent, while an instance at (1, 0, 0) moves it to
            // (1, 0, 0).
            glm::mat4 world = parent * Local(object, Local(root));
            WalkBody(root, "", world, true, depth + 1);
            return;
        }
        // Leaves out the object and its children, since the points it holds would otherwise be
        // counted beside those that stand in for them.
        if (!replaced.get<std::string>().empty() && Name(object) == replaced.get<std::string>()) return;
        WalkBody(object, nested ? "" : pointer, parent * Local(object), nested, depth);
    }

    // Files one object under its tag and goes on to its children with the world matrix as their
    // parent. The lists keep the order of the walk, so vantages[0] is the first one in the
    // document.
    void WalkBody(const nlohmann::json& object, const std::string& pointer, const glm::mat4& world, bool nested, int depth) {
        // The type is tested with a JSON default before the string is read, because reading a tag
        // that is a number as a string would throw.
        std::string tag = object.value("tag", nlohmann::json("")).is_string() ? object.value("tag", std::string()) : "";
        LevelObject found{&object, pointer, Name(object), glm::vec3(world * glm::vec4(0, 0, 0, 1))};
        if (tag == "PlayerPos") vantages.push_back(found);
        else if (tag == "Spawn") spawns.push_back(found);
        else if (tag == "InitialS") crowd.push_back(found);
        else if (tag == "TargetData") targets.push_back(found);
        // Ids inside templates are not recorded: two instances of one template would overwrite
        // each other's entries, and their pointers do not lead into the level file. A route can
        // therefore not refer to such objects. Among the level's own objects, the last one with a
        // given id wins.
        if (!nested) {
            if (auto id = object.find("id"); id != object.end() && id->is_string()) ids[id->get<std::string>()] = found;
        }
        auto kids = object.find("children");
        if (kids == object.end() || !kids->is_array()) return;
        for (std::size_t i = 0; i < kids->size(); ++i)
            Walk((*kids)[i], nested ? "" : pointer + "/children/" + std::to_string(i), world, nested, depth);
    }

    void CheckVantage() {
        if (vantages.empty()) return At("").Problem("no object is tagged \"PlayerPos\": the shooter has nowhere to stand");
        // The first one is taken as the reference and the others are reported against it. The look
        // limits are not examined then, as it is open which object's limits would apply.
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
            // The integer test comes first and guards the reads after it. 0 and 180 pass, while
            // 181, -1 and 90.0 are reported, the last because JSON keeps it as a floating-point
            // number. A side that is not given is accepted.
            if (v != limits->end() && (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() > kMaxLookLimit))
                At(vantages[0].pointer).Problem("\"" + vantages[0].name + "\": the look limit " + side + " is " + v->dump() +
                                                ", not a whole number of degrees from 0 to " + std::to_string(kMaxLookLimit));
        }
    }

    // Loads the navigation mesh that the later checks query. hasMesh stays false if there is no
    // LevelNavigation or its source cannot be loaded. That matters when several levels are checked
    // in a row: CheckLevels does not clear the mesh between them, so without the flag the points
    // could be tested against the mesh of the level before.
    void CheckMesh() {
        if (!navigation) {
            // Without it no mesh is loaded for the people, and the point checks have nothing to check against.
            At("").Problem("the level has no LevelNavigation, so no navigation mesh is loaded for its people");
            return;
        }
        std::string source = navigation->value("source", nlohmann::json("")).is_string() ? navigation->value("source", std::string()) : "";
        std::string baked = navigation->value("baked", nlohmann::json("")).is_string() ? navigation->value("baked", std::string()) : "";
        auto asset = engine::Resources::LoadTemplate(source);
        if (!asset) return At("/components").Problem("LevelNavigation: the source template \"" + source + "\" cannot be loaded");
        engine::NavMeshGeometry geometry = engine::NavMeshGeometryOfTemplate(*asset);
        // The hash is taken from the source geometry as it is now and handed to LoadNavMesh, so
        // that a mesh baked from other geometry can be told from a current one.
        std::uint64_t hash = engine::NavMeshSourceHash(geometry);
        std::filesystem::path bakedFile = engine::BakedNavMeshFile(baked);
        auto status = bakedFile.empty() ? engine::BakedNavMeshStatus::Missing : engine::LoadNavMesh(bakedFile, hash);
        if (status != engine::BakedNavMeshStatus::Loaded) {
            At("/components").Problem("LevelNavigation: the baked navigation mesh \"" + baked + "\" is " + engine::ToString(status) +
                                      " for " + source + ", so the level would build it at load (run longshot-navbake)");
            // Built on the spot after the report, so that a stale or absent baked file does not
            // hide mistakes in the street and route points.
            hasMesh = engine::NavMesh::Build(geometry);
        } else {
            hasMesh = true;
        }
    }

    // At least one "Spawn" is required, whereas a level without "InitialS" points is accepted.
    // Both kinds are held to the mesh with the same tolerances.
    void CheckStreet() {
        if (spawns.empty()) At("").Problem("no object is tagged \"Spawn\": civilians have nowhere to come from");
        if (!hasMesh) return;
        for (const auto* list : {&spawns, &crowd})
            for (const auto& p : *list)
                if (!engine::navpaths::OnMesh(p.position, kOnMeshSideways, kOnMeshUpDown))
                    At(p.pointer).Problem("the street point \"" + p.name + "\" at " + Where(p.position) + " is off the navigation mesh");
    }

    void CheckTargets() {
        if (targets.empty()) At("").Problem("no object is tagged \"TargetData\": the mission has no target");
        // Holds accepted indexes only; one outside the pool is reported and not entered, so it
        // cannot cause a second message about a clash.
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
                // With a pool of 6 the valid indexes are 0 to 5.
                if (m < 0 || m >= materials)
                    site.Problem(who + ": MaterialIndex " + std::to_string(m) + " is outside the material pool of " +
                                 std::to_string(materials));
                else if (auto [it, fresh] = taken.emplace(m, target.name); !fresh)
                    site.Problem(who + ": MaterialIndex " + std::to_string(m) + " is taken by \"" + it->second +
                                 "\" already, so the two could not be told apart");
            }
            // Runs even after a bad MaterialIndex, because the route does not depend on it.
            CheckRoute(*script, site, who);
        }
        // At least one material must remain: with 6 materials, 5 targets pass and 6 are reported.
        // The test for an empty list avoids a second message when there are neither targets nor
        // materials.
        if (!targets.empty() && static_cast<int>(targets.size()) >= materials)
            At("").Problem(std::to_string(targets.size()) + " targets and " + std::to_string(materials) +
                           " body materials: none would be left for the civilians");
    }

    // Resolves the route in stages and stops at the first entry that names no object or has no
    // action, because the later tests need a complete list. Past those stages, points and actions
    // have the same length, are not empty, and actions[i] belongs to points[i].
    void CheckRoute(const nlohmann::json& script, const ReadSite& site, const std::string& who) {
        auto route = script.find("Route");
        if (route == script.end() || !route->is_array() || route->empty()) return site.Problem(who + " has no route");
        std::vector<LevelObject> points;
        for (std::size_t i = 0; i < route->size(); ++i) {
            const auto& ref = (*route)[i];
            std::string id = ref.is_string() ? ref.get<std::string>() : "";
            // An entry must be "@" followed by an id, and ids are stored without the sign: "@p1"
            // looks up "p1". The length test turns away a bare "@".
            auto it = id.size() > 1 && id[0] == '@' ? ids.find(id.substr(1)) : ids.end();
            if (it == ids.end()) {
                site.Problem(who + ": route entry " + std::to_string(i) + " (" + ref.dump() + ") names no object of the level");
                return;
            }
            points.push_back(it->second);
        }
        std::vector<const nlohmann::json*> actions;
        for (const auto& p : points) {
            const nlohmann::json* action = Component(*p.json, "TargetActionData");
            if (!action) {
                At(p.pointer).Problem(who + ": the route point \"" + p.name + "\" has no TargetActionData");
                return;
            }
            actions.push_back(action);
        }
        auto type = [](const nlohmann::json* a) {
            auto t = a->find("Type");
            // An absent Type counts as 0, a Spawn, so a route may start with a point that gives
            // none. A Type that is not a whole number becomes -1, which matches no kind and is
            // reported if it stands first.
            return t == a->end() ? 0 : t->is_number_integer() ? t->get<int>() : -1;
        };
        if (type(actions.front()) != 0)
            At(points.front().pointer).Problem(who + ": the route starts with \"" + points.front().name +
                                               "\", not a Spawn, so the target would move before it exists");
        auto canDie = actions.back()->find("CanDie");
        // Only an explicit false is a problem; an absent CanDie is taken as permission to die.
        if (canDie != actions.back()->end() && canDie->is_boolean() && !canDie->get<bool>())
            At(points.back().pointer).Problem(who + ": the last route point \"" + points.back().name +
                                              "\" forbids death; every shot sends the target running to it, so any kill "
                                              "would fail the mission");
        if (!hasMesh) return;
        // A Wait or Speak stays where the last move ended: only the places the target is sent to must be walkable.
        const LevelObject* first = nullptr;
        for (std::size_t i = 0; i < points.size(); ++i) {
            int t = type(actions[i]);
            if (t != 0 && t != 1 && t != 2) continue;
            const LevelObject& p = points[i];
            if (!engine::navpaths::OnMesh(p.position, kOnMeshSideways, kOnMeshUpDown)) {
                At(p.pointer).Problem(who + ": the route point \"" + p.name + "\" at " + Where(p.position) +
                                      " is off the navigation mesh");
                // A point off the mesh gets this one message. Skipping the rest also keeps it from
                // becoming the point that the others are measured from, where it could make good
                // points look unreachable.
                continue;
            }
            // With no vantage or several there is no single place to measure from, and
            // CheckVantage has reported that already.
            if (vantages.size() == 1) {
                float d = glm::distance(vantages[0].position, p.position);
                // Both ends are allowed: 40 and 150 pass, 39.9 and 150.1 are reported.
                if (d < kNearestTarget || d > kFarthestTarget) {
                    std::ostringstream text;
                    text.precision(1);
                    text << std::fixed << who << ": the route point \"" << p.name << "\" at " << Where(p.position) << " is " << d
                         << " units from the vantage, not " << kNearestTarget << " to " << kFarthestTarget;
                    At(p.pointer).Problem(text.str());
                }
            }
            // Later places are tested from the first place on the mesh, not from the one before.
            // If the second of three points is off the mesh, the third is still tested from the
            // first.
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
    // Points into the level document; null means that the root has no LevelNavigation.
    const nlohmann::json* navigation = nullptr;
    nlohmann::json replaced = "";
    // True only when this level's own mesh was loaded or built, and so the condition for any mesh
    // query.
    bool hasMesh = false;
    std::vector<LevelObject> vantages, spawns, crowd, targets;
    // The level's own objects by id, without the "@" that a route puts in front.
    std::map<std::string, LevelObject> ids;
};

}  // namespace

// The root is set and the cache emptied before anything is read, so that texts kept from another
// assets folder are not checked by mistake. Checker gets the same folder because it also looks at
// files on disk directly, and both views must agree.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& assetsRoot) {
    engine::Resources::SetAssetsRoot(assetsRoot);
    engine::Resources::ClearCache();
    return Checker(assetsRoot).Run();
}

}  // namespace game

namespace game {

// Gives the size of the pool that MaterialIndex points into. The list in the play scene decides,
// even when it is empty; the files in the materials folder are counted only if the scene cannot be
// read or lists none.
int BodyMaterialCount(const std::filesystem::path& assetsRoot) {
    std::ifstream in(assetsRoot / "Scenes" / "PlayScene.json");
    if (in) {
        // Parsing without exceptions gives a discarded value for broken JSON. That is neither
        // object nor array, so the search ends at once and the count of files below is used.
        auto scene = nlohmann::json::parse(in, nullptr, false);
        // The first GameController of the scene that lists its materials.
        std::vector<const nlohmann::json*> stack{&scene};
        while (!stack.empty()) {
            const nlohmann::json* node = stack.back();
            stack.pop_back();
            if (node->is_object()) {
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
    // If the folder does not exist, the error code makes this an empty range and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(assetsRoot / "Resources" / "Materials", ec)) {
        std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix: "body-1.json" counts, "old-body-1.json" does
        // not.
        if (name.rfind("body-", 0) == 0 && entry.path().extension() == ".json") ++count;
    }
    return count;
}

// The assets root must have been set on engine::Resources beforehand, since the templates of the
// level are loaded from there. The mesh of the level stays loaded afterwards; CheckLevels clears
// it when it is done.
std::vector<ContentProblem> CheckLevel(const nlohmann::json& level, const std::string& file, int materials) {
    std::vector<ContentProblem> problems;
    LevelChecker(level, file, materials, [&](const ContentProblem& p) { problems.push_back(p); }).Run();
    return problems;
}

// Goes through the missions of the default campaign only. The level path is made of ids that the
// languages share, which CheckContent verifies, so the other campaigns lead to the same files.
std::vector<ContentProblem> CheckLevels(const std::filesystem::path& assetsRoot) {
    engine::Resources::SetAssetsRoot(assetsRoot);
    std::vector<ContentProblem> problems;
    ProblemSink sink = [&](const ContentProblem& p) { problems.push_back(p); };
    auto text = engine::Resources::LoadText("levels-en");
    if (!text) return problems;  // reported with the campaigns
    // This sink drops what it receives, because CheckContent reports the same faults of the
    // campaign file and they would otherwise appear twice.
    ReadSite campaignSite([](const ContentProblem&) {}, "Resources/levels-en.json");
    auto document = ParseDocument(*text, campaignSite);
    if (!document) return problems;
    int materials = BodyMaterialCount(assetsRoot);
    for (const auto& city : ReadCampaign(*document, campaignSite)) {
        if (city->Id == kComingSoonCityId) continue;
        for (const auto& group : city->MissionGroups)
            for (const auto& mission : group->Missions) {
                // Mission 2 of group 1 in city 0 is expected at "Resources/Levels/0/1/2.json".
                // LoadTemplate takes the path without folder prefix and extension; the file test
                // and the messages use the full one.
                std::string path = "Levels/" + std::to_string(city->Id) + "/" + std::to_string(group->Id) + "/" +
                                   std::to_string(mission->Id);
                std::string file = "Resources/" + path + ".json";
                // Tested apart from loading so that an absent level and an unreadable one get
                // different messages. In both cases the loop goes on to the next mission.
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
    // Done once after the last level, so that its mesh does not linger for whatever the process
    // does next.
    engine::NavMesh::Clear();
    return problems;
}

}  // namespace game
