// Content and save readers: the record rule applied over the documents' lists.
#include "game/data/ContentLoaders.h"

#include <cctype>

#include "engine/content/Resources.h"
#include "engine/reflect/JsonText.h"

namespace game {

namespace {

// Turns parsed JSON into campaign, rifle and language records, and lays a save's flags over a
// campaign. The readers walk nested lists by index and extend a ReadSite at each level, so a
// reported problem carries the path to the value at fault. The content readers report a fault and
// carry on, while the two save readers reject the whole document. A campaign takes two passes:
// ReadCampaign builds the tree from the numbers, then MergeCampaignWords fills in its texts by
// position. MergeProgress likewise needs a tree that is already built.
const nlohmann::json& EmptyArray() {
    // ListAt hands out references, so the fallback has to outlive the call; a static array does.
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

// A list under `key`: absent reads as empty; anything but an array is reported and read as empty.
const nlohmann::json& ListAt(const nlohmann::json& object, std::string_view key, const ReadSite& site, bool* wrong = nullptr) {
    // A parent that is not an object reads as empty with no report and without setting `wrong`, so
    // a caller that cares must test the parent itself, as MergeProgress does before each descent.
    if (!object.is_object()) return EmptyArray();
    auto it = object.find(key);
    if (it == object.end()) return EmptyArray();
    if (!it->is_array()) {
        (site / key).Problem("\"" + std::string(key) + "\" is not a list; read as empty");
        // Lets a save reader tell a mistyped list from an absent one, since both come back as the
        // same empty array.
        if (wrong) *wrong = true;
        return EmptyArray();
    }
    return *it;
}

void ReadReward(const nlohmann::json& rewards, std::string_view key, RewardVO& out, const ReadSite& site) {
    auto it = rewards.is_object() ? rewards.find(key) : rewards.end();
    if (!rewards.is_object() || it == rewards.end() || !it->is_object()) {
        (site / key).Problem("the mission has no \"" + std::string(key) + "\" reward; it pays nothing");
        // `out` is left untouched, so the reward keeps its initial values.
        return;
    }
    ReadRecord(*it, out, site / key);
}

// Reads only the text fields of a record; a number or flag found among the words is reported and ignored, since
// the numbers are kept once, in the campaign's numbers resource.
class WordsReader {
public:
    // Keeps references to both arguments, so a reader must not outlive them; ReadWords uses it
    // within a single call.
    WordsReader(const nlohmann::json& object, const ReadSite& site) : object(object), site(site), reader(object, site) {}
    // Overload resolution does the sorting: a std::string field is read here, while a field of
    // another type goes to the template below, which never writes to it.
    void operator()(std::string_view key, std::string& out) { reader(key, out); }
    template <class T>
    void operator()(std::string_view key, T&) {
        if (object.is_object() && object.contains(key))
            (site / key).Problem("\"" + std::string(key) + "\" is a number of the campaign; it belongs in \"" +
                                 kCampaignNumbers + "\", not among the words, and is ignored here");
    }

private:
    const nlohmann::json& object;
    const ReadSite& site;
    RecordReader reader;
};

// Runs the record's own Fields list with a reader that accepts only texts, so words and numbers
// share one set of keys and a new text field needs no second list here.
template <class R>
void ReadWords(const nlohmann::json& object, R& record, const ReadSite& site) {
    WordsReader reader(object, site);
    record.Fields(reader);
}

// Compares the number of entries a list of words has with the records it names; reports a difference.
bool SameCount(std::size_t words, std::size_t records, const char* what, const ReadSite& site) {
    if (words == records) return true;
    site.Problem(std::to_string(words) + " " + what + " in the words, " + std::to_string(records) + " in \"" +
                 kCampaignNumbers + "\"");
    // A mismatch does not stop the merge: the caller's loop runs to the shorter length, so 3
    // entries of words for 5 missions still fill missions 0 to 2.
    return false;
}

}  // namespace

std::optional<nlohmann::json> ParseDocument(const std::string& text, const ReadSite& site) {
    std::string error;
    auto document = engine::ParseJson(text, error);
    if (!document) site.Problem(error);
    return document;
}

std::optional<nlohmann::json> LoadDocument(std::string_view resource, const ProblemSink& sink) {
    // The resource name becomes the site's document name, so both a missing resource and a syntax
    // error are reported under it.
    ReadSite site(sink, std::string(resource));
    auto text = engine::Resources::LoadText(resource);
    if (!text) {
        site.Problem("no such text resource");
        return std::nullopt;
    }
    return ParseDocument(*text, site);
}

// A record is appended for every list entry, even one that could not be read in full. The merges
// by position depend on this: skipping a bad entry would shift the words and saved flags of all
// the later ones.
std::vector<CityPtr> ReadCampaign(const nlohmann::json& root, const ReadSite& site) {
    std::vector<CityPtr> cities;
    // A wrong root is only reported; it then reads as an empty list and gives an empty campaign.
    if (!root.is_object()) site.Problem("expected an object with \"Cities\"");
    const auto& cityList = ListAt(root, "Cities", site);
    for (std::size_t i = 0; i < cityList.size(); ++i) {
        ReadSite citySite = site / "Cities" / i;
        auto city = std::make_shared<City>();
        ReadRecord(cityList[i], *city, citySite);
        const auto& groupList = ListAt(cityList[i], "MissionGroups", citySite);
        for (std::size_t j = 0; j < groupList.size(); ++j) {
            ReadSite groupSite = citySite / "MissionGroups" / j;
            auto group = std::make_shared<MissionGroup>();
            ReadRecord(groupList[j], *group, groupSite);
            // The city shares ownership of the group, so the missions added to it below are seen
            // through the city too.
            city->MissionGroups.push_back(group);
            const auto& missionList = ListAt(groupList[j], "Missions", groupSite);
            for (std::size_t k = 0; k < missionList.size(); ++k) {
                ReadSite missionSite = groupSite / "Missions" / k;
                auto mission = std::make_shared<Mission>();
                ReadRecord(missionList[k], *mission, missionSite);
                group->Missions.push_back(mission);
                // A default-constructed json is null, so a mission without "Rewards" gets both its
                // rewards reported as missing by ReadReward.
                static const nlohmann::json none;
                const auto& m = missionList[k];
                // The const operator[] requires a key that exists, hence the contains test before
                // it.
                const auto& rewards = m.is_object() && m.contains("Rewards") ? m["Rewards"] : none;
                ReadReward(rewards, "First", mission->FirstReward, missionSite / "Rewards");
                ReadReward(rewards, "Replay", mission->ReplayReward, missionSite / "Rewards");
            }
        }
        cities.push_back(city);
    }
    return cities;
}

// The vector is const but the records are shared, so the texts are written into the caller's own
// campaign.
bool MergeCampaignWords(const std::vector<CityPtr>& cities, const nlohmann::json& words, const ReadSite& site) {
    if (!words.is_object()) site.Problem("expected an object with \"Cities\"");
    const auto& cityList = ListAt(words, "Cities", site);
    // An absent or mistyped list counts as 0 entries here, so it also makes the result false
    // unless the campaign has no cities either.
    bool fits = SameCount(cityList.size(), cities.size(), "cities", site / "Cities");
    for (std::size_t i = 0; i < cityList.size() && i < cities.size(); ++i) {
        ReadSite citySite = site / "Cities" / i;
        ReadWords(cityList[i], *cities[i], citySite);
        const auto& groupList = ListAt(cityList[i], "MissionGroups", citySite);
        const auto& groups = cities[i]->MissionGroups;
        // The &= evaluates SameCount even after an earlier mismatch, so each level reports its own
        // difference; a short-circuiting && would silence the later ones.
        fits &= SameCount(groupList.size(), groups.size(), "mission groups", citySite / "MissionGroups");
        for (std::size_t j = 0; j < groupList.size() && j < groups.size(); ++j) {
            ReadSite groupSite = citySite / "MissionGroups" / j;
            ReadWords(groupList[j], *groups[j], groupSite);
            const auto& missionList = ListAt(groupList[j], "Missions", groupSite);
            const auto& missions = groups[j]->Missions;
            fits &= SameCount(missionList.size(), missions.size(), "missions", groupSite / "Missions");
            for (std::size_t k = 0; k < missionList.size() && k < missions.size(); ++k) {
                ReadSite missionSite = groupSite / "Missions" / k;
                ReadWords(missionList[k], *missions[k], missionSite);
                // ReadCampaign reads rewards apart from the mission's record, so they get a test
                // of their own here.
                if (missionList[k].is_object() && missionList[k].contains("Rewards"))
                    (missionSite / "Rewards").Problem("the rewards are numbers of the campaign; they belong in \"" +
                                                      std::string(kCampaignNumbers) + "\" and are ignored here");
            }
        }
    }
    return fits;
}

std::optional<std::vector<CityPtr>> LoadCampaign(std::string_view wordsResource, const ProblemSink& sink) {
    auto numbers = LoadDocument(kCampaignNumbers, sink);
    // Loaded before either result is tested, so one call reports the problems of both resources.
    auto words = LoadDocument(wordsResource, sink);
    if (!numbers || !words) return std::nullopt;
    auto cities = ReadCampaign(*numbers, ReadSite(sink, kCampaignNumbers));
    // The result is not needed: a mismatch has already gone to the sink, and the campaign is
    // returned with the texts that did match.
    MergeCampaignWords(cities, *words, ReadSite(sink, std::string(wordsResource)));
    return cities;
}

std::vector<WeaponPtr> ReadWeaponCatalogue(const nlohmann::json& root, const ReadSite& site) {
    std::vector<WeaponPtr> weapons;
    if (!root.is_object()) site.Problem("expected an object with \"Weapons\"");
    const auto& list = ListAt(root, "Weapons", site);
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadSite weaponSite = site / "Weapons" / i;
        auto weapon = std::make_shared<Weapon>();
        ReadRecord(list[i], *weapon, weaponSite);
        const auto& steps = ListAt(list[i], "Upgrades", weaponSite);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            ReadSite stepSite = weaponSite / "Upgrades" / k;
            auto step = std::make_shared<WeaponUpgrade>();
            ReadRecord(steps[k], *step, stepSite);
            // The step is filed under its own Type and Level, so it must be read before this
            // point. Two steps of one slot at level 2 collide, while level 2 of another slot does
            // not.
            if (!weapon->WeaponUpgrades[step->Type].Insert(step->Level, step))
                stepSite.Problem("a second " + Enums::ToString(step->Type) + " step of level " +
                                 std::to_string(step->Level) + " for \"" + weapon->Name + "\"; the first one is kept");
        }
        weapons.push_back(weapon);
    }
    return weapons;
}

std::vector<LanguagePtr> ReadLanguages(const nlohmann::json& root, const ReadSite& site) {
    std::vector<LanguagePtr> languages;
    if (!root.is_object()) site.Problem("expected an object with \"Languages\"");
    const auto& list = ListAt(root, "Languages", site);
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadSite languageSite = site / "Languages" / i;
        auto language = std::make_shared<Language>();
        ReadRecord(list[i], *language, languageSite);
        if (list[i].is_object()) {
            auto words = list[i].find("Words");
            // An absent "Words" passes both branches without a report and leaves the table empty;
            // only a wrong type is a problem.
            if (words != list[i].end() && !words->is_object()) {
                (languageSite / "Words").Problem("\"Words\" is not an object; the language has no words");
            } else if (words != list[i].end()) {
                for (const auto& [id, text] : words->items()) {
                    if (text.is_string()) language->Words[id] = text.get<std::string>();
                    else (languageSite / "Words" / id).Problem("the word \"" + id + "\" is not a text; left out");
                }
            }
        }
        languages.push_back(language);
    }
    return languages;
}

bool MergeProgress(const std::vector<CityPtr>& cities, const nlohmann::json& save, const ReadSite& site) {
    // Check the whole shape first, so a damaged save changes nothing rather than half the flags.
    bool wrong = !save.is_object();
    if (wrong) site.Problem("expected an object with \"Cities\"");
    const auto& cityList = ListAt(save, "Cities", site, &wrong);
    // The check covers all entries of the save, even those beyond the campaign's length, so damage
    // there rejects the save although the writing pass would never reach it.
    for (std::size_t i = 0; i < cityList.size() && !wrong; ++i) {
        ReadSite citySite = site / "Cities" / i;
        if (!cityList[i].is_object()) {
            citySite.Problem("a city entry is not an object");
            wrong = true;
            break;
        }
        // An absent list is not damage: it reads as empty, and the missions it would have covered
        // keep their flags.
        const auto& groupList = ListAt(cityList[i], "MissionGroups", citySite, &wrong);
        for (std::size_t j = 0; j < groupList.size() && !wrong; ++j) {
            ReadSite groupSite = citySite / "MissionGroups" / j;
            if (!groupList[j].is_object()) {
                groupSite.Problem("a group entry is not an object");
                wrong = true;
                break;
            }
            const auto& entries = ListAt(groupList[j], "Missions", groupSite, &wrong);
            for (std::size_t k = 0; k < entries.size() && !wrong; ++k) {
                if (!entries[k].is_string() && !entries[k].is_boolean()) {
                    (groupSite / "Missions" / k).Problem("a mission entry is neither \"true\" nor \"false\"");
                    wrong = true;
                }
            }
        }
    }
    if (wrong) return false;

    // This pass trusts the check above for the types: get<std::string>() below throws on anything
    // but a text, so a new kind of entry must be allowed in both places.
    for (std::size_t i = 0; i < cityList.size() && i < cities.size(); ++i) {
        // The lists are known to be well formed by now, so ListAt has nothing to report and the
        // plain `site` is enough.
        const auto& groupList = ListAt(cityList[i], "MissionGroups", site);
        const auto& groups = cities[i]->MissionGroups;
        for (std::size_t j = 0; j < groupList.size() && j < groups.size(); ++j) {
            const auto& entries = ListAt(groupList[j], "Missions", site);
            const auto& missions = groups[j]->Missions;
            for (std::size_t k = 0; k < entries.size() && k < missions.size(); ++k) {
                const auto& e = entries[k];
                bool completed;
                if (e.is_boolean()) {
                    completed = e.get<bool>();
                } else {
                    // "false" in any letter case is false, an empty text too; any other text counts as true.
                    std::string s = e.get<std::string>();
                    // The cast is needed because std::tolower is undefined for negative values,
                    // which a plain char can hold for non-ASCII bytes. "False" becomes "false" and
                    // reads as not completed.
                    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    completed = !(s.empty() || s == "false");
                }
                // Works both ways: a saved "false" clears a flag that was set, and missions past
                // the end of the save are not touched.
                missions[k]->Completed = completed;
            }
        }
    }
    return true;
}

std::optional<std::vector<UpgradeLevelParseHelper>> ReadUserUpgrades(const nlohmann::json& save, const ReadSite& site) {
    bool wrong = !save.is_object();
    if (wrong) site.Problem("expected an object with \"Weapons\"");
    // Any value the record rule cannot read counts as damage too: the save is this game's own writing.
    ReadSite strict(
        [&wrong, &site](const ContentProblem& p) {
            // Problems raised under `strict`, those from ReadRecord included, pass through here,
            // so one unreadable value rejects the save. They then go on to the original sink with
            // the same document and pointer.
            wrong = true;
            if (site.Sink()) site.Sink()(p);
        },
        site.Document(), site.Pointer());
    std::vector<UpgradeLevelParseHelper> entries;
    const auto& list = ListAt(save, "Weapons", strict, &wrong);
    // Unlike MergeProgress, the loop does not stop at a fault, so the remaining entries are still
    // read and reported before the result is dropped.
    for (std::size_t i = 0; i < list.size(); ++i) {
        UpgradeLevelParseHelper entry;
        ReadRecord(list[i], entry, strict / "Weapons" / i);
        if (list[i].is_object() && !list[i].contains("Name")) {
            (strict / "Weapons" / i).Problem("a rifle entry has no \"Name\"");
        }
        entries.push_back(std::move(entry));
    }
    // A save without a "Weapons" list is not damaged and gives an empty vector, which callers must
    // tell apart from nullopt.
    if (wrong) return std::nullopt;
    return entries;
}

}  // namespace game
