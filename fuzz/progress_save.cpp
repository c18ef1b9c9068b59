// The progress save ("LevelSaveData") merged into the shipped campaign, as the levels manager does at launch.
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static const std::vector<game::CityPtr> cities = [] {
        auto campaign = game::LoadCampaign("levels-en", [](const game::ContentProblem&) {});
        return campaign ? *campaign : std::vector<game::CityPtr>{};
    }();
    for (const auto& city : cities)
        for (const auto& group : city->MissionGroups)
            for (const auto& mission : group->Missions) mission->Completed = false;
    game::ReadSite site([](const game::ContentProblem&) {}, "LevelSaveData");
    if (auto save = game::ParseDocument(fuzz::Text(data, size), site)) game::MergeProgress(cities, *save, site);
    return 0;
}
