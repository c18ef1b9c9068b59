// A build without adverts: the first scene's manager never comes to life, the watch-video buttons hide
// themselves, and the screens that offer videos carry on as if none were ready.
#if !LONGSHOT_ADS
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/data/MainScripts.h"
#include "game/screens/MainMenuController.h"
#include "game/wallet/EnergyManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace {

using LeftOut = scenario::ScenarioTest;

bool Shown(const char* path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    return o && o->activeInHierarchy();
}

TEST_F(LeftOut, NoManagerLivesAndTheVideoButtonsHide) {
    Launch();
    engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);
    Run("frames 2");
    EXPECT_EQ(game::AdsManager::Instance, nullptr);
    EXPECT_EQ(engine::GameObject::Find("AdsManager"), nullptr);
    Run("wait-scene MainMenu 5");
    EXPECT_FALSE(Shown("Canvas/BottomBar/VideoButton"));
    EXPECT_TRUE(Shown("Canvas/BottomBar/SettingsButton"));
    // The bar closes up around its centre, keeping its spacing.
    std::vector<float> xs;
    for (const char* name : {"SettingsButton", "StoreButton", "MoreGamesButton", "ShareButton"})
        xs.push_back(engine::GameObject::FindPath(std::string("Canvas/BottomBar/") + name)
                         ->GetComponent<engine::ui::RectTransform>()->anchoredPosition.x);
    EXPECT_EQ(xs, (std::vector<float>{-339, -113, 113, 339}));
    // The handlers still run and pay nothing.
    auto* energy = game::MainScripts()->GetComponent<game::EnergyManager>();
    energy->SetEnergy(2);
    engine::GameObject::FindPath("MainMenu")->GetComponent<game::MainMenuController>()->WatchVideoClicked();
    Run("frames 2\ntap Canvas/BottomBar/SettingsButton\nwait 1");
    EXPECT_EQ(energy->Energy(), 2);
    Run("load MissionScreen\nframes 2");
    EXPECT_FALSE(Shown("Canvas/Map/WatchVideo"));
}

}  // namespace
#endif
