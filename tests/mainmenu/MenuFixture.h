// The game played headless up to the main menu, with handles on its controller and, when asked, an ad manager.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/data/MainScripts.h"
#include "game/screens/MainMenuController.h"
#include "game/wallet/EnergyManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace mainmenu {

class MenuTest : public scenario::ScenarioTest {
protected:
    /// Launches, runs `beforeMenu` on the splash (to seed preferences), then waits for the menu.
    template <class F>
    void OpenMenu(F beforeMenu, std::string culture = "en-US") {
        Launch(std::move(culture));
        beforeMenu();
        Run("wait-scene MainMenu 5");
        Bind();
    }
    /// A first-run menu with the privacy policy already accepted, so nothing covers it.
    void OpenMenu() {
        OpenMenu([] { engine::PlayerPrefs::SetInt("PrivacyPolicy", 1); });
    }
    void Bind() {
        engine::GameObject* object = engine::GameObject::FindPath("MainMenu");
        ASSERT_NE(object, nullptr);
        menu = object->GetComponent<game::MainMenuController>();
        ASSERT_NE(menu, nullptr);
        engine::GameObject* main = game::MainScripts();
        ASSERT_NE(main, nullptr);
        energy = main->GetComponent<game::EnergyManager>();
        ASSERT_NE(energy, nullptr);
    }
    /// The ad manager lives on its own persistent object, as in a build that ships the networks; the first
    /// scene brings one, so a manager is only added when it is missing.
    game::AdsManager* AddAds() {
        game::PrivacyConsent::Accept();  // adverts wait for it
        if (!game::AdsManager::Instance) engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
        ads = game::AdsManager::Instance;
        Run("frames 1");
        EXPECT_EQ(game::AdsManager::Instance, ads);
        return ads;
    }
    /// Takes the first scene's ad manager away, for a menu that must work without one.
    void RemoveAds() {
        if (game::AdsManager* present = game::AdsManager::Instance) engine::Object::Destroy(&present->gameObject());
        Run("frames 1");
    }
    void Back() { Run("key down Escape\nframes 1\nkey up Escape\nframes 1"); }
    static bool Shown(const char* path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }

    game::MainMenuController* menu = nullptr;
    game::EnergyManager* energy = nullptr;
    game::AdsManager* ads = nullptr;
};

}  // namespace mainmenu
