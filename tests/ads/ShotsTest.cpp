// Pictures of the house adverts over the main menu (SDL's offscreen driver): the interstitial, the rewarded
// video with its countdown, and the banners. They are left in build/screenshots/ads/.
#if LONGSHOT_ADS
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/StandInNetworks.h"
#include "game/data/MainScripts.h"
#include "game/wallet/EnergyManager.h"
#include "tests/ads/AdsFixture.h"
#include "tests/render/RenderedGame.h"

namespace {

using render_testing::Picture;

// Reads the three leading bytes of the pixel under a screen point, dropping the fraction of the
// coordinates. Two results differ as soon as one channel differs, which is all the comparisons
// below need.
std::array<int, 3> At(const Picture& p, glm::vec2 screen) {
    const std::uint8_t* px = p.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    return {px[0], px[1], px[2]};
}

TEST(AdsShots, InterstitialVideoAndBannersOverTheMainMenu) {
    game::ads::AdNetworks::Reset();
    nlohmann::json settings = adstest::Settings({.pelmar = false, .norvik = true, .chastor = false, .quenda = true});
    // Four seconds leave room to photograph the countdown after one second and still let the test
    // watch a whole video in 4.2.
    settings["Norvik"]["standIn"]["videoSeconds"] = 4;
    game::ads::AdsSettings::Override(settings);
    render_testing::RenderedGame game;
    ASSERT_TRUE(game.Start("ads-shots"));
    std::filesystem::create_directories(render_testing::ScreenshotFolder() / "ads");
    engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);  // accepted at an earlier launch
    game.Run("frames 2\ntap HouseInterstitial/Panel/CloseButton");  // the launch splash
    game.Run("wait-scene MainMenu 5\nwait 1");
    game::AdsManager* ads = game::AdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    // The reference picture: the close button and the banner strip are later compared with the
    // same pixel of this bare menu, so it must be taken before either advert shows.
    Picture menu = game.Shoot("ads/menu.png");

    ads->OnGameComplete();
    game.Run("frames 2");
    Picture interstitial = game.Shoot("ads/interstitial.png");
    auto* close = engine::GameObject::FindPath("HouseInterstitial/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    glm::vec2 centre = close->GetComponent<engine::ui::RectTransform>()->ScreenCenter();
    EXPECT_NE(At(interstitial, centre), At(menu, centre)) << "the close button is drawn";
    game.Run("tap HouseInterstitial/Panel/CloseButton\nframes 2");

    // The main menu's energy video, pressed as a player would: skipped pays nothing, watched pays one unit.
    auto* energy = game::MainScripts()->GetComponent<game::EnergyManager>();
    // A known start, so that the skipped video must leave 2 and the watched one must make it 3.
    energy->SetEnergy(2);
    game.Run("tap Canvas/BottomBar/VideoButton\nwait 0.6\ntap Canvas/WatchVideoPanel/Window/WatchButton\nwait 1");
    auto* countdown = engine::GameObject::FindPath("HouseVideo/Panel/Countdown");
    ASSERT_NE(countdown, nullptr);
    // About one of the four seconds has passed since the tap on the watch button, so 3 remain.
    EXPECT_EQ(countdown->GetComponent<engine::ui::Text>()->text, "Reward in 3 s");
    game.Shoot("ads/rewarded-video.png");
    // Skipping closes only the video. The watch panel stays open beneath it, which is why the next
    // step taps its button without opening it again.
    game.Run("tap HouseVideo/Panel/SkipButton\nframes 3");
    EXPECT_EQ(energy->Energy(), 2);
    // Just longer than the four-second video, so it ends by itself and pays.
    game.Run("tap Canvas/WatchVideoPanel/Window/WatchButton\nwait 4.2");
    EXPECT_EQ(engine::GameObject::FindPath("HouseVideo"), nullptr);
    EXPECT_EQ(energy->Energy(), 3);
    game.Run("tap Canvas/WatchVideoPanel/Window/CloseButton\nwait 0.6");

    ads->OnMainMenu();
    ads->ShowTopBanner();
    game.Run("frames 2");
    Picture banners = game.Shoot("ads/banners.png");
    auto* strip = engine::GameObject::FindPath("HouseBanner/Strip");
    ASSERT_NE(strip, nullptr);
    centre = strip->GetComponent<engine::ui::RectTransform>()->ScreenCenter();
    EXPECT_NE(At(banners, centre), At(menu, centre));
    // Overridden settings outlast the test body unless cleared, so later tests would otherwise run
    // with these networks.
    game::ads::AdsSettings::Override(std::nullopt);
}

}  // namespace
#endif
