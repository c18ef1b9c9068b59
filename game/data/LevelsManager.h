// The campaign: cities, mission groups and missions with the player's progress, the active mission and the
// navigation between missions, groups and cities.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/Records.h"

namespace game {

class LevelsManager : public engine::Component {
public:
    using CityDelegate = engine::Event<CityPtr>;
    using MissionGroupDelegate = engine::Event<MissionGroupPtr>;
    using MissionDelegate = engine::Event<MissionPtr>;

    static inline LevelsManager* Instance = nullptr;

    std::vector<CityPtr> Cities;
    /// The progress text as read at creation and as written by the last save.
    std::string SavedLevelDataJson;

    CityDelegate CityChanged;
    MissionGroupDelegate MissionGroupChanged;
    MissionDelegate MissionChanged;

    // The active records. Setting one stores it and then raises its event, even when nothing changed.
    const CityPtr& ActiveCity() const { return activeCity; }
    const MissionGroupPtr& ActiveMissionGroup() const { return activeMissionGroup; }
    const MissionPtr& ActiveMission() const { return activeMission; }
    void SetActiveCity(CityPtr city);
    void SetActiveMissionGroup(MissionGroupPtr group);
    void SetActiveMission(MissionPtr mission);

    /// Replaces Cities with the campaign's numbers ("campaign") in the words of the text resource `source` and
    /// merges the saved progress into it. A resource that is missing or not JSON keeps the current campaign. The
    /// active records are not touched.
    void ParseAllLevels(std::string_view source);
    /// After a reload: points the active records at those of the new tree with the same ids.
    void UpdateActiveDatas();
    /// Makes the first unfinished mission of the first unfinished group of the first unfinished city active.
    void UpdateSelectedMission();

    // Navigation; none wraps around, and at an end nothing happens.
    void NextMission();
    void PreviousMission();
    void NextCity();
    void PreviousCity();
    void ChangeMissionGroup(int id);

    CityPtr GetCityWithName(std::string_view name) const;
    CityPtr GetCityWithId(int id) const;

    /// Writes every mission's Completed flag to "LevelSaveData". Before any campaign could be read it keeps the
    /// stored progress, which an empty campaign would otherwise wipe.
    void SaveGame();
    /// The progress text of the current campaign, in the saves' fixed text form.
    std::string CreateLevelDataJson() const;

    /// Reads the campaign in the active language (the language manager's, when there is one) and follows its
    /// LanguageChanged from then on; the campaign is read once per language, not once per caller.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<LevelsManager>& t);

private:
    CityPtr FirstUnfinishedCity() const;
    static MissionGroupPtr FirstUnfinishedGroup(const CityPtr& city);
    static MissionPtr FirstUnfinishedMission(const MissionGroupPtr& group);
    void EnterCity(const CityPtr& city);

    void FollowLanguage();
    void OnLanguageChanged();
    /// The campaign resource in the active language ("levels-en" when no language manager is there).
    std::string CampaignSource() const;
    bool campaignRead = false;  // false while no campaign resource could be read: nothing to save then
    CityPtr activeCity;
    MissionGroupPtr activeMissionGroup;
    MissionPtr activeMission;
    std::string loadedSource;  // the campaign resource Cities came from
    engine::Ref<class LanguageManager> language;  // the one whose LanguageChanged is followed
};

}  // namespace game
