// The game played headless up to the mission screen, with handles on the managers the screen follows.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/MissionScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace missionscreen {

class MissionScreenTest : public scenario::ScenarioTest {
protected:
    /// Launches with a fresh data folder and opens the mission screen from the main menu.
    void Open(const std::string& culture = "en-US") {
        Launch(culture);
        Run("wait-scene MainMenu 5\nload MissionScreen\nframes 2");
        screen = engine::FindObjectOfType<game::MissionScreenController>();
        ASSERT_NE(screen, nullptr);
    }

    static engine::GameObject& Main() { return *game::MainScripts(); }
    static game::LevelsManager& Levels() { return *Main().GetComponent<game::LevelsManager>(); }
    static game::EnergyManager& Energy() { return *Main().GetComponent<game::EnergyManager>(); }
    static game::CoinManager& Coins() { return *Main().GetComponent<game::CoinManager>(); }
    static game::DiamondManager& Diamonds() { return *Main().GetComponent<game::DiamondManager>(); }

    /// The ad manager, as the first scene of a build with ads carries it (it keeps itself across scenes).
    static game::AdsManager& Ads() {
        game::PrivacyConsent::Accept();  // adverts wait for it
        if (!game::AdsManager::Instance) engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
        return *game::AdsManager::Instance;
    }

    static engine::GameObject* At(const std::string& path) { return engine::GameObject::FindPath(path); }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        return text ? text->text : std::string();
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    /// Whether a tap on the widget would reach it (shown, not locked, interactable).
    static bool Pressable(const std::string& path) {
        engine::GameObject* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return o && engine::ui::IsInteractable(*o);
    }

    game::MissionScreenController* screen = nullptr;
};

inline const std::string kDetail = "Canvas/MissionDetail/";
inline const std::string kMap = "Canvas/Map/";
inline const std::string kBar = "Canvas/TopBar/";

}  // namespace missionscreen
