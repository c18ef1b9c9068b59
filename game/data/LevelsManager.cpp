// The campaign manager: loads the campaign, merges and saves the progress, and moves the active mission.
#include "game/data/LevelsManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/ContentLoaders.h"
#include "game/data/KeepAside.h"
#include "game/data/LanguageManager.h"
#include "game/data/SaveText.h"

namespace game {

namespace {
// Keeps one tree of cities, groups and missions, plus an active city, group and mission that point
// into it and raise an event each time they are set. The saved text is read before the campaign,
// because each successful read of a campaign merges that text into the new tree, and the first
// selection follows because it depends on the merged flags. A language change replaces the whole
// tree, after which the active records are found again by id. Saving writes the flags out and
// refreshes the text in memory, so a later reload merges what was last saved.
constexpr const char* kSaveKey = "LevelSaveData";
constexpr const char* kDefaultCampaign = "levels-en";
}  // namespace

void LevelsManager::Register(engine::TypeBuilder<LevelsManager>& t) {
    t.Method("NextMission", &LevelsManager::NextMission);
    t.Method("PreviousMission", &LevelsManager::PreviousMission);
    t.Method("NextCity", &LevelsManager::NextCity);
    t.Method("PreviousCity", &LevelsManager::PreviousCity);
    t.Method("ChangeMissionGroup", &LevelsManager::ChangeMissionGroup);
    t.Method("UpdateSelectedMission", &LevelsManager::UpdateSelectedMission);
    t.Method("UpdateActiveDatas", &LevelsManager::UpdateActiveDatas);
    t.Method("SaveGame", &LevelsManager::SaveGame);
}

void LevelsManager::Awake() {
    Instance = this;
    SavedLevelDataJson = engine::PlayerPrefs::GetString(kSaveKey, "");
    engine::Log::Debug("SavedLevelDataJson is :::::" + SavedLevelDataJson);
    // Must come before CampaignSource, which reads the active language through the reference set
    // here.
    FollowLanguage();
    ParseAllLevels(CampaignSource());
    UpdateSelectedMission();
}

void LevelsManager::Start() {
    // A language manager created after this one (later on the same object) is followed from here; its
    // language may already differ from the campaign read at Awake.
    FollowLanguage();
    // loadedSource changes only after a successful read, so this skips a second read of the same
    // campaign but tries again when the one at Awake was refused.
    if (CampaignSource() != loadedSource) OnLanguageChanged();
}

void LevelsManager::FollowLanguage() {
    // Awake and Start both come through here; once a manager is held, the second call returns and
    // the handler is not subscribed twice.
    if (language || !LanguageManager::Instance) return;
    language = LanguageManager::Instance;
    language->LanguageChanged.Subscribe(this, &LevelsManager::OnLanguageChanged);
}

std::string LevelsManager::CampaignSource() const {
    // A manager that has no active language yet falls through to the default as well.
    if (auto* manager = language.Get(); manager && manager->ActiveLanguage) return manager->ActiveLanguage->LevelJsonName;
    return kDefaultCampaign;
}

// The tree has to be replaced before the ids are looked up in it. If the read is refused, the
// lookup runs on the old tree and, with a city active, still raises the three events.
void LevelsManager::OnLanguageChanged() {
    ParseAllLevels(CampaignSource());
    UpdateActiveDatas();
}

void LevelsManager::OnDestroy() {
    if (auto* manager = language.Get()) manager->LanguageChanged.Unsubscribe(this, &LevelsManager::OnLanguageChanged);
    engine::Log::Debug("LevelsManager is destroyed, saving the game");
    SaveGame();
    // Another instance may have taken over the pointer in its own Awake; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void LevelsManager::SetActiveCity(CityPtr city) {
    activeCity = std::move(city);
    CityChanged.Raise(activeCity);
}

void LevelsManager::SetActiveMissionGroup(MissionGroupPtr group) {
    activeMissionGroup = std::move(group);
    MissionGroupChanged.Raise(activeMissionGroup);
}

void LevelsManager::SetActiveMission(MissionPtr mission) {
    activeMission = std::move(mission);
    MissionChanged.Raise(activeMission);
}

void LevelsManager::ParseAllLevels(std::string_view source) {
    // Read into a local first, so that a refused campaign leaves Cities, loadedSource and the
    // active records as they were.
    auto cities = LoadCampaign(source, LogProblems());
    if (!cities) {
        engine::Log::Error("LevelsManager: the campaign \"" + std::string(source) + "\" could not be read; keeping the campaign loaded before");
        return;
    }
    if (cities->empty()) {
        // An empty campaign would be saved over the player's progress at the next save.
        engine::Log::Error("LevelsManager: the campaign \"" + std::string(source) + "\" has no city; keeping the campaign loaded before");
        return;
    }
    // The active records still belong to the old tree after this and stay alive through their
    // shared pointers until the caller sets them again.
    Cities = std::move(*cities);
    campaignRead = true;
    loadedSource = std::string(source);
    engine::Log::Debug("LevelsManager: read the campaign \"" + loadedSource + "\"");
    // Without saved text the flags that came with the campaign stand.
    if (SavedLevelDataJson.empty()) return;

    ReadSite saveSite(LogProblems(), kSaveKey);
    auto save = ParseDocument(SavedLevelDataJson, saveSite);
    if (save && MergeProgress(Cities, *save, saveSite)) return;
    // Unreadable progress must not stop the game, nor be lost: keep it aside and go on with the catalogue's flags.
    std::string kept = KeepSaveAside(kSaveKey, SavedLevelDataJson);
    engine::Log::Error("LevelsManager: the saved progress \"" + std::string(kSaveKey) +
                       "\" cannot be read; it is kept under \"" + kept + "\" and the campaign starts from its own flags");
    // With the text cleared, a later reload stops at the empty check above instead of setting the
    // same text aside again.
    SavedLevelDataJson.clear();
}

void LevelsManager::UpdateActiveDatas() {
    if (!activeCity) return;
    int cityId = activeCity->Id;
    // Taken before the setters below overwrite the members; the copies also keep the old records
    // alive for the id comparisons.
    MissionGroupPtr oldGroup = activeMissionGroup;
    MissionPtr oldMission = activeMission;

    SetActiveCity(GetCityWithId(cityId));

    MissionGroupPtr group;
    if (activeCity && oldGroup)
        for (const auto& g : activeCity->MissionGroups)
            if (g->Id == oldGroup->Id) {
                group = g;
                break;
            }
    // A city or group whose id is gone from the new tree leaves null here, and the mission then
    // becomes null too.
    SetActiveMissionGroup(group);

    MissionPtr mission;
    // Groups are matched by id, but a mission's id serves as its index: id 2 in a group of three
    // gives the last mission, id 3 gives null.
    if (group && oldMission && oldMission->Id >= 0 && static_cast<std::size_t>(oldMission->Id) < group->Missions.size())
        mission = group->Missions[oldMission->Id];
    SetActiveMission(mission);
}

// Goes from the city down, as each step searches the record set just before it. The events are
// raised one by one, so a CityChanged handler still sees the previous group and mission.
void LevelsManager::UpdateSelectedMission() {
    SetActiveCity(FirstUnfinishedCity());
    SetActiveMissionGroup(FirstUnfinishedGroup(activeCity));
    SetActiveMission(FirstUnfinishedMission(activeMissionGroup));
}

void LevelsManager::NextMission() {
    if (!activeMissionGroup || !activeMission) return;
    // Widened to 64 bits so that adding one to the largest id cannot overflow. In a group of
    // three, id 2 gives 3, which fails the range check, and the active mission stays.
    auto next = static_cast<std::int64_t>(activeMission->Id) + 1;
    if (next >= 0 && static_cast<std::size_t>(next) < activeMissionGroup->Missions.size())
        SetActiveMission(activeMissionGroup->Missions[next]);
}

void LevelsManager::PreviousMission() {
    if (!activeMissionGroup || !activeMission) return;
    // Id 0 gives -1, which the check below turns away before the cast to an unsigned type.
    auto previous = static_cast<std::int64_t>(activeMission->Id) - 1;
    if (previous >= 0 && static_cast<std::size_t>(previous) < activeMissionGroup->Missions.size())
        SetActiveMission(activeMissionGroup->Missions[previous]);
}

void LevelsManager::NextCity() {
    if (!activeCity) return;
    // City ids are used as positions in Cities, so this relies on the two being equal.
    auto next = static_cast<std::int64_t>(activeCity->Id) + 1;
    if (next >= 0 && static_cast<std::size_t>(next) < Cities.size()) EnterCity(Cities[next]);
}

void LevelsManager::PreviousCity() {
    if (!activeCity) return;
    auto previous = static_cast<std::int64_t>(activeCity->Id) - 1;
    if (previous >= 0 && static_cast<std::size_t>(previous) < Cities.size()) EnterCity(Cities[previous]);
}

void LevelsManager::EnterCity(const CityPtr& city) {
    SetActiveCity(city);
    SetActiveMissionGroup(FirstUnfinishedGroup(activeCity));
    SetActiveMission(FirstUnfinishedMission(activeMissionGroup));
}

void LevelsManager::ChangeMissionGroup(int id) {
    // Choosing the group that is already active keeps the current mission and raises no event; an
    // id the city lacks also changes nothing.
    if (activeMissionGroup && activeMissionGroup->Id == id) return;
    if (!activeCity) return;
    for (const auto& group : activeCity->MissionGroups) {
        if (group->Id != id) continue;
        SetActiveMissionGroup(group);
        SetActiveMission(FirstUnfinishedMission(activeMissionGroup));
        return;
    }
}

CityPtr LevelsManager::GetCityWithName(std::string_view name) const {
    for (const auto& city : Cities)
        if (city->Name == name) return city;
    return nullptr;
}

CityPtr LevelsManager::GetCityWithId(int id) const {
    for (const auto& city : Cities)
        if (city->Id == id) return city;
    return nullptr;
}

CityPtr LevelsManager::FirstUnfinishedCity() const {
    if (Cities.empty()) return nullptr;
    // Reads the groups' catalogue flags, which play never changes.
    for (const auto& city : Cities)
        for (const auto& group : city->MissionGroups)
            if (!group->Completed) return city;
    // With every group flagged completed, the last city is chosen rather than none.
    return Cities.back();
}

// With missions won as (true, false) the group is chosen; with (false, true) it is passed over,
// although its first mission is open. When no group qualifies the last one is returned, even if it
// has no missions.
MissionGroupPtr LevelsManager::FirstUnfinishedGroup(const CityPtr& city) {
    if (!city || city->MissionGroups.empty()) return nullptr;
    // A group counts as finished exactly when its last mission is won; one without missions cannot be played.
    for (const auto& group : city->MissionGroups)
        if (!group->Missions.empty() && !group->Missions.back()->Completed) return group;
    return city->MissionGroups.back();
}

MissionPtr LevelsManager::FirstUnfinishedMission(const MissionGroupPtr& group) {
    if (!group || group->Missions.empty()) return nullptr;
    for (const auto& mission : group->Missions)
        if (!mission->Completed) return mission;
    // A fully won group still yields a mission, its last one.
    return group->Missions.back();
}

std::string LevelsManager::CreateLevelDataJson() const {
    nlohmann::ordered_json cities = nlohmann::ordered_json::array();
    for (const auto& city : Cities) {
        nlohmann::ordered_json groups = nlohmann::ordered_json::array();
        for (const auto& group : city->MissionGroups) {
            nlohmann::ordered_json missions = nlohmann::ordered_json::array();
            // Only the flags are written, without ids or names, so their order alone ties them to
            // missions. Moving or inserting a mission, group or city in the campaign shifts which
            // flag belongs to which.
            for (const auto& mission : group->Missions) missions.push_back(mission->Completed);
            groups.push_back(nlohmann::ordered_json::object({{"Missions", std::move(missions)}}));
        }
        cities.push_back(nlohmann::ordered_json::object({{"MissionGroups", std::move(groups)}}));
    }
    return WriteSaveText(nlohmann::ordered_json::object({{"Cities", std::move(cities)}}));
}

void LevelsManager::SaveGame() {
    if (!campaignRead) {
        engine::Log::Warning("LevelsManager: no campaign is loaded; the saved progress is left as it is");
        return;
    }
    std::string text = CreateLevelDataJson();
    engine::PlayerPrefs::SetString(kSaveKey, text);
    // Keeps the text in memory equal to the stored one, since ParseAllLevels merges from memory
    // and does not read the store again.
    SavedLevelDataJson = text;
}

}  // namespace game
