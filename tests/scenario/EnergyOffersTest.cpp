// What the energy offers show, played through the menus: a video for one unit is offered only while a unit can
// be filled (disabled with "Energy full" at the maximum), and a refill that cannot be paid says so and buys nothing.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/data/MainScripts.h"
#include "game/wallet/DiamondManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using EnergyOffers = ScenarioTest;

bool Shown(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    return o && o->activeInHierarchy();
}

bool Interactable(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    auto* button = o ? o->GetComponent<engine::ui::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << path;
    return button && button->interactable;
}

TEST_F(EnergyOffers, TheEnergyVideoIsOfferedOnlyBelowTheMaximum) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    // Each step: what is done, then the energy, whether the two video buttons offer their video, and where.
    struct Step {
        const char* script;
        int energy;
        bool offered;
    };
    Launch();
    game::PrivacyConsent::Accept();
    Run("wait-scene MainMenu 5\ntap Canvas/BottomBar/VideoButton\nwait 0.6");
    const std::string menu = "Canvas/WatchVideoPanel/Window/";
    const Step menuSteps[] = {
        {"", 5, false},
        {"call MainScripts EnergyManager.PlayGame\nframes 1", 4, true},
        {"call MainScripts EnergyManager.AddEnergy\nframes 1", 5, false},
    };
    for (const Step& s : menuSteps) {
        Run(std::string(s.script) + "\nframes 1");
        SCOPED_TRACE("main menu at " + std::to_string(s.energy));
        EXPECT_EQ(State()["energy"], s.energy);
        EXPECT_EQ(Interactable(menu + "WatchButton"), s.offered);
        EXPECT_EQ(Shown(menu + "FullNote"), !s.offered);
        EXPECT_EQ(Shown(menu + "Message"), s.offered);
    }
    // A video asked for at the maximum by other means is not shown: nothing would be granted.
    Run("call MainMenu MainMenuController.WatchVideoClicked\nframes 2");
    EXPECT_EQ(engine::GameObject::FindPath("HouseVideo"), nullptr);

    // The energy popup opens below the maximum; a refill while it is open takes the video away.
    Run("load MissionScreen\nframes 5\ncall MainScripts EnergyManager.PlayGame\nframes 1\ntap Canvas/TopBar/Energy\nwait 0.6");
    const std::string popup = "Canvas/EnergyBuyPopup/Panel/";
    const Step popupSteps[] = {
        {"", 4, true},
        {"call MainScripts EnergyManager.AddEnergy\nframes 1", 5, false},
    };
    for (const Step& s : popupSteps) {
        Run(std::string(s.script) + "\nframes 1");
        SCOPED_TRACE("energy popup at " + std::to_string(s.energy));
        EXPECT_EQ(State()["energy"], s.energy);
        EXPECT_EQ(Interactable(popup + "VideoButton"), s.offered);
        EXPECT_EQ(Shown(popup + "FullNote"), !s.offered);
    }
}

TEST_F(EnergyOffers, ARefillThatCannotBePaidSaysSoAndBuysNothing) {
    Launch();
    game::PrivacyConsent::Accept();
    Run("wait-scene MainMenu 5");
    game::MainScripts()->GetComponent<game::DiamondManager>()->SetDiamond(14);
    Run("load MissionScreen\nframes 5\ncall MainScripts EnergyManager.PlayGame\nframes 1\n"
        "tap Canvas/TopBar/Energy\nwait 0.6");
    const std::string popup = "Canvas/EnergyBuyPopup/Panel/";
    EXPECT_FALSE(Interactable(popup + "BuyButton"));
    EXPECT_TRUE(Shown(popup + "ShortNote"));
    EXPECT_EQ(engine::GameObject::FindPath(popup + "ShortNote")->GetComponent<engine::ui::Text>()->text,
              "Not enough diamonds");
    EXPECT_EQ(engine::GameObject::FindPath(popup + "BuyButton/Price")->GetComponent<engine::ui::Text>()->text, "15");
    Run("call Canvas/EnergyBuyPopup EnergyBuyPopupController.BuyEnergyClicked\nframes 2");
    auto state = State();
    EXPECT_EQ(state["diamond"], 14);
    EXPECT_EQ(state["energy"], 4);
    EXPECT_TRUE(Shown("Canvas/EnergyBuyPopup")) << "the popup stays, with the video as the way to a unit";
    EXPECT_EQ(engine::GameObject::FindPath("HouseVideo"), nullptr) << "no video the player did not ask for";
    EXPECT_TRUE(Interactable(popup + "VideoButton"));
}

}  // namespace
}  // namespace scenario
