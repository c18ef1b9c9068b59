// Checks of the content resources: numbering, rewards, rifle names and steps, stability, languages and their
// campaigns and words. The levels are checked in LevelContentCheck.cpp.
#include "tools/check/ContentCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "game/data/ContentLoaders.h"

namespace game {

namespace {

// This campaign is checked first, whether or not a language names it, because CheckCampaigns
// starts its list of names with it.
constexpr const char* kDefaultCampaign = "levels-en";
// Compared with the rifle names by exact text, so a change of case or spacing in the catalogue
// counts as the rifle being absent.
constexpr const char* kDefaultWeapon = "Dragunov SVD";
// The limit itself is allowed: a rifle that falls to 5 passes, one that falls to 4 is reported.
constexpr int kMinStability = 5;

// One pass over one assets folder. Each check loads its resource through Load and adds its faults
// to the shared list, so a fault in one resource does not stop the checks of the others. Two sets
// link the checks: the campaigns found absent by CheckLanguages are skipped quietly by
// CheckCampaigns, and the files that went through Load are left out when CheckWords searches
// scenes and templates.
class Checker {
public:
    // The root serves only the directory walk for text items. Resources are found through the
    // engine's own assets root, which must already point at the same folder.
    explicit Checker(std::filesystem::path root) : root(std::move(root)) {}

    // The order matters. The languages come first because the later checks take their list and the
    // set of absent campaigns, and the words come last because by then every content file has been
    // entered in the loaded set.
    std::vector<ContentProblem> Run() {
        auto languages = CheckLanguages();
        CheckCampaigns(languages);
        CheckWeapons();
        CheckWords(languages);
        // A member is not moved implicitly on return, so the move is spelled out. It leaves the
        // list emptied, which makes a Checker good for one run.
        return std::move(problems);
    }

private:
    // The lambda holds this, so a sink, and any site built on it, may be used only while the
    // Checker lives.
    ProblemSink Sink() {
        return [this](const ContentProblem& p) { problems.push_back(p); };
    }

    // The file a text resource is read from, relative to the assets folder.
    std::string FileOf(const std::string& resource) const {
        // The order decides which file is named when both exist: the .json one wins.
        for (const char* ext : {".json", ".txt"}) {
            std::filesystem::path p = std::filesystem::path("Resources") / (resource + ext);
            if (engine::AssetFiles::Exists(p.generic_string())) return p.generic_string();
        }
        // With neither file present the .json name is returned, so the report of an absent
        // resource still names a file.
        return "Resources/" + resource + ".json";
    }

    // Returns the parsed document, or nothing when there is no text or it does not parse. Callers
    // then skip whatever depends on it.
    std::optional<nlohmann::json> Load(const std::string& resource, const ReadSite& site) {
        // Entered before the read is tried, so a file that fails here is not parsed and reported a
        // second time by the search for text items.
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
        ReadSite site(Sink(), FileOf("languages"));
        auto document = Load("languages", site);
        // With an empty list the default campaign is still checked, while the word check has no
        // language to test.
        if (!document) return {};
        auto languages = ReadLanguages(*document, site);
        std::set<int> ids;
        bool hasDefault = false;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const auto& language = *languages[i];
            hasDefault = hasDefault || language.Id == 0;
            // The insertion fails when the id is already in the set, so the later of two equal ids
            // is the one reported and the earlier stands.
            if (!ids.insert(language.Id).second)
                (site / "Languages" / i / "Id").Problem("the id " + std::to_string(language.Id) + " of \"" + language.Name +
                                                        "\" is taken by an earlier language, so it can never be chosen");
            // An absent campaign is entered in the missing set by the first language that names
            // it, and only that insertion reports it. If two languages name the same absent
            // resource, one problem results.
            if (language.LevelJsonName.empty())
                (site / "Languages" / i / "LevelJsonName").Problem("\"" + language.Name + "\" names no campaign resource");
            else if (!engine::Resources::LoadText(language.LevelJsonName) && missing.insert(language.LevelJsonName).second)
                (site / "Languages" / i / "LevelJsonName")
                    .Problem("the campaign resource \"" + language.LevelJsonName + "\" of \"" + language.Name + "\" does not exist");
        }
        if (!hasDefault) (site / "Languages").Problem("no language has the id 0, which a fresh install activates");
        return languages;
    }

    // Builds one table of wanted ids, each with a reason, then tests every language against the
    // whole table. A word that a single language has is therefore demanded of all the others.
    void CheckWords(const std::vector<LanguagePtr>& languages) {
        // Every word any language has, and every word a text item of a scene or template asks for.
        std::map<std::string, std::string> wanted;  // id -> where it is wanted
        // An id already present is left alone, so the reason names the first language that has the
        // word.
        for (const auto& language : languages)
            for (const auto& [id, text] : language->Words) wanted.try_emplace(id, "\"" + language->Name + "\" has it");
        // Assignment replaces the reason given by a language: where a text item shows the word,
        // the report points at that item instead.
        for (const auto& [id, where] : WordsUsedByTextItems()) wanted[id] = where;

        ReadSite site(Sink(), FileOf("languages"));
        for (std::size_t i = 0; i < languages.size(); ++i)
            for (const auto& [id, where] : wanted)
                if (!languages[i]->Words.count(id))
                    (site / "Languages" / i / "Words")
                        .Problem("\"" + languages[i]->Name + "\" lacks the word \"" + id + "\" (" + where + ")");
    }

    // Searches the JSON files of both folders and returns each id with the place where it was
    // first met.
    std::map<std::string, std::string> WordsUsedByTextItems() {
        std::map<std::string, std::string> used;
        for (const char* folder : {"Scenes", "Resources"}) {
            std::error_code ec;
            // A folder that does not exist is passed over; the error code keeps the test from
            // throwing.
            if (!std::filesystem::is_directory(root / folder, ec)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder, ec)) {
                if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
                // Relative to the root and with forward slashes, the same form FileOf returns, so
                // that the lookup in the loaded set can match.
                std::string file = std::filesystem::relative(entry.path(), root).generic_string();
                if (loaded.count(file)) continue;  // content resources: checked by their loaders
                // A file that cannot be read is handed on as empty text, so it takes the same path
                // through ParseDocument as a file with bad contents.
                auto text = engine::AssetFiles::Read(file);
                auto document = ParseDocument(text.value_or(""), ReadSite(Sink(), file));
                if (document) CollectTextItemWords(*document, file, "", used);
            }
        }
        return used;
    }

    // Descends through every object and array, whatever the key, so items nested in children or
    // components are found at any depth. The pointer grows with each step, for example to
    // /children/0/components/2.
    static void CollectTextItemWords(const nlohmann::json& node, const std::string& file, const std::string& pointer,
                                     std::map<std::string, std::string>& used) {
        if (node.is_object()) {
            auto type = node.find("type");
            auto id = node.find("Id");
            // Only an Id that is a string counts. The first place an id is met is kept, later ones
            // change nothing.
            if (type != node.end() && *type == "LanguageItem" && id != node.end() && id->is_string())
                used.try_emplace(id->get<std::string>(), "the text item at " + file + " " + pointer + " shows it");
            // The descent goes on below a matching object too, since a match does not end the
            // search.
            for (const auto& [key, child] : node.items()) CollectTextItemWords(child, file, pointer + "/" + key, used);
        } else if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i) CollectTextItemWords(node[i], file, pointer + "/" + std::to_string(i), used);
        }
    }

    // ---- campaigns ----

    // The numbers once, in "campaign"; each language's words in the same shape, every text there.
    void CheckCampaigns(const std::vector<LanguagePtr>& languages) {
        // The numbering is checked once, on the numbers alone, before any language's words are
        // merged in.
        ReadSite numbersSite(Sink(), FileOf(kCampaignNumbers));
        auto numbers = Load(kCampaignNumbers, numbersSite);
        if (numbers) CheckNumbering(ReadCampaign(*numbers, numbersSite), numbersSite);

        // A vector rather than a set keeps the order: the default campaign, then the others as the
        // languages name them, each once.
        std::vector<std::string> names{kDefaultCampaign};
        for (const auto& language : languages)
            if (!language->LevelJsonName.empty() && std::find(names.begin(), names.end(), language->LevelJsonName) == names.end())
                names.push_back(language->LevelJsonName);
        for (const auto& name : names) {
            // Tested before Load, which would otherwise report the absent resource again under its
            // own name.
            if (missing.count(name) || !engine::Resources::LoadText(name)) {
                if (name == kDefaultCampaign)
                    ReadSite(Sink(), FileOf(name)).Problem("the campaign the game loads first does not exist");
                continue;  // a language naming it was reported already
            }
            ReadSite site(Sink(), FileOf(name));
            // Loaded even when the numbers are absent, so that a words file that does not parse is
            // still reported and the file is entered in the loaded set.
            auto words = Load(name, site);
            if (!words || !numbers) continue;
            // Read afresh for each language, so a text one language lacks is not filled by another's.
            auto cities = ReadCampaign(*numbers, ReadSite([](const ContentProblem&) {}, ""));
            // Fills the texts of the fresh copy in place. Faults in the shape of the words file go
            // to its own site, while those of the numbers were reported above and are muted in
            // this second reading.
            MergeCampaignWords(cities, *words, site);
            CheckTexts(cities, site);
        }
    }

    // Runs after the merge, so an empty text is one that was left unfilled. The positions come
    // from the merged campaign and the report names the words file, which has the same shape: the
    // goal of the third mission of the first group of city 0 is at
    // /Cities/0/MissionGroups/0/Missions/2/Goal.
    static void CheckTexts(const std::vector<CityPtr>& cities, const ReadSite& site) {
        auto need = [](const std::string& text, const ReadSite& at, const char* what) {
            if (text.empty()) at.Problem(std::string("no text for ") + what);
        };
        for (std::size_t i = 0; i < cities.size(); ++i) {
            ReadSite citySite = site / "Cities" / i;
            need(cities[i]->Name, citySite / "Name", "the city's name");
            for (std::size_t j = 0; j < cities[i]->MissionGroups.size(); ++j) {
                const auto& group = *cities[i]->MissionGroups[j];
                ReadSite groupSite = citySite / "MissionGroups" / j;
                need(group.Name, groupSite / "Name", "the group's name");
                for (std::size_t k = 0; k < group.Missions.size(); ++k) {
                    const auto& m = *group.Missions[k];
                    ReadSite missionSite = groupSite / "Missions" / k;
                    need(m.Name, missionSite / "Name", "the mission's name");
                    need(m.Description, missionSite / "Description", "the mission's briefing");
                    need(m.Goal, missionSite / "Goal", "the mission's goal");
                    need(m.FailMessage, missionSite / "FailMessage", "the mission's failure message");
                    need(m.SuccessMessage, missionSite / "SuccessMessage", "the mission's success message");
                }
            }
        }
    }

    // Cities and missions must carry their own position as id, counted from 0. Groups are held to
    // less: their ids need only differ within one city.
    static void CheckNumbering(const std::vector<CityPtr>& cities, const ReadSite& site) {
        if (cities.empty()) (site / "Cities").Problem("the campaign has no city");
        for (std::size_t i = 0; i < cities.size(); ++i) {
            const auto& city = *cities[i];
            ReadSite citySite = site / "Cities" / i;
            // The third city stands at position 2 and so must have the id 2. Inserting a city in
            // the middle means renumbering those after it.
            if (city.Id != static_cast<int>(i))
                (citySite / "Id").Problem("the city \"" + city.Name + "\" has the id " + std::to_string(city.Id) +
                                          " but stands at position " + std::to_string(i));
            if (city.MissionGroups.empty()) (citySite / "MissionGroups").Problem("the city \"" + city.Name + "\" has no mission group");
            // Made anew for each city, so two cities may use the same group id.
            std::set<int> groupIds;
            for (std::size_t j = 0; j < city.MissionGroups.size(); ++j) {
                const auto& group = *city.MissionGroups[j];
                ReadSite groupSite = citySite / "MissionGroups" / j;
                if (!groupIds.insert(group.Id).second)
                    (groupSite / "Id").Problem("a second group with the id " + std::to_string(group.Id) + " in \"" + city.Name + "\"");
                if (group.Missions.empty()) (groupSite / "Missions").Problem("the group \"" + group.Name + "\" has no mission");
                for (std::size_t k = 0; k < group.Missions.size(); ++k) {
                    const auto& mission = *group.Missions[k];
                    // The count restarts at 0 in each group.
                    if (mission.Id != static_cast<int>(k))
                        (groupSite / "Missions" / k / "Id")
                            .Problem("the mission \"" + mission.Name + "\" has the id " + std::to_string(mission.Id) +
                                     " but stands at position " + std::to_string(k));
                }
            }
        }
    }

    // ---- rifles ----

    void CheckWeapons() {
        // Besides names, the rifles are judged at their worst: each statistic is taken at the
        // combination of upgrade levels that makes it lowest, not only at its base value.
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
            // Lowest adds up the steps of every slot, so a rifle with a sound base value can still
            // fail here through its upgrades.
            int stability = Lowest<std::int32_t>(w, w.BaseStability, &BaseWaponUpgrade::Stability);
            if (stability < kMinStability)
                weaponSite.Problem("\"" + w.Name + "\" falls to a stability of " + std::to_string(stability) +
                                   " at some upgrade levels; it must stay at " + std::to_string(kMinStability) + " or more");
            int clip = Lowest<std::int32_t>(w, w.BaseClipSize, &BaseWaponUpgrade::ClipSize);
            if (clip < 1)
                weaponSite.Problem("\"" + w.Name + "\" falls to a clip size of " + std::to_string(clip) + " at some upgrade levels; it must stay at 1 or more");
            float reload = Lowest<float>(w, w.BaseReloadTime, &BaseWaponUpgrade::ReloadTime);
            // Written as a negated comparison so that a value that is not a number is caught as
            // well as zero and negative ones.
            if (!(reload > 0.0f)) {
                // A stream prints the float in short form, where std::to_string would always give
                // six decimals.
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
        // Slots are chosen independently of each other, so the lowest total is the base plus the
        // lowest sum of each slot, without trying the combinations.
        T total = base;
        for (const auto& [slot, levels] : w.WeaponUpgrades) {
            // Level 0 stands for nothing bought in this slot. Without it a slot whose steps all
            // add would seem to raise the minimum.
            std::vector<std::int32_t> owned{0};
            for (const auto& [level, step] : levels) owned.push_back(level);
            T lowest{};
            // Marks that no sum has been taken yet, so that the zero in lowest is not mistaken for
            // a result.
            bool first = true;
            for (std::int32_t at : owned) {
                // Steps add up: owning a level brings its own step and all those below it.
                T sum{};
                for (const auto& [level, step] : levels)
                    if (level <= at) sum += (*step).*field;
                // With steps of -3, +5 and -4 at levels 1 to 3, the sums at levels 0 to 3 are 0,
                // -3, 2 and -2, so the slot gives -3. On a base of 10, with no other slot, the
                // result is 7.
                if (first || sum < lowest) lowest = sum;
                first = false;
            }
            total += lowest;
        }
        return total;
    }

    std::filesystem::path root;
    // Files that went through Load, as FileOf names them. The search for text items skips them.
    std::set<std::string> loaded;
    std::set<std::string> missing;  // campaign resources named by a language that do not exist
    // In the order found; every site made from Sink adds here.
    std::vector<ContentProblem> problems;
};

}  // namespace

// The engine's root must be set before the Checker runs, since its loads name resources without a
// folder. It stays set afterwards.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& assetsRoot) {
    engine::Resources::SetAssetsRoot(assetsRoot);
    // Texts kept from an earlier load, perhaps under another root, must not stand in for the files
    // now being checked.
    engine::Resources::ClearCache();
    return Checker(assetsRoot).Run();
}

}  // namespace game
