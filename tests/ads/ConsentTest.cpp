// Consent first: before the privacy policy is accepted no network is started, asked for an advert or shown;
// accepting starts them without putting a splash over the menu, and the next launch starts them at once.
// A build without adverts has no networks to ask (LeftOutTest.cpp covers it).
#if LONGSHOT_ADS
#include <gtest/gtest.h>

#include "game/ads/PrivacyConsent.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

class Consent : public AdsTest {
protected:
    /// Everything the game has asked of the networks so far: starts, loads and splash requests.
    int Requests() const {
        return (net->pelmar->Initialized() ? 1 : 0) + static_cast<int>(net->norvik->unitIdsUsed.size()) +
               net->norvik->rewarded.Slot().LoadsStarted() + net->chastor->interstitial.LoadsStarted() +
               net->quenda->splashRequests + net->quenda->splash.LoadsStarted() + net->quenda->interstitial.LoadsStarted() +
               net->quenda->rewarded.LoadsStarted();
    }
};

TEST_F(Consent, NoAdvertIsAskedForBeforeThePrivacyPolicyIsAccepted) {
    const Fill everything{.pelmar = true, .norvik = true, .chastor = true, .quenda = true};
    // Each launch, in order on the same data folder: whether the consent was stored before it, whether the
    // player accepts it during the launch, and whether its splash is asked for.
    struct Launch {
        const char* name;
        bool storedBefore, acceptNow, splash;
    };
    const Launch launches[] = {
        {"first launch", false, true, false},
        {"next launch", true, false, true},
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.name);
        Start(everything, /*consented=*/false);
        EXPECT_EQ(game::PrivacyConsent::Given(), l.storedBefore);
        Run("wait-scene MainMenu 5\nwait 1");
        if (!l.storedBefore) {
            EXPECT_EQ(Requests(), 0) << "nothing asked of any network before the consent";
            // The moments and the video buttons of a menu reached before the consent ask for nothing either.
            ads->OnGamePause();
            ads->OnMainMenu();
            ads->ShowRewardedVedioAd_Quenda(game::RewardType::Energy, 1);
            ads->ShowPelmarAdsRewardedVedio(game::RewardType::Energy, 1);
            // Nor do the Quenda companions: the stand-alone manager and the back plugin stay away from it.
            auto* alone = engine::GameObject::Create("QuendaOnly");
            alone->AddComponent<game::QuendaAdsManager>();
            alone->AddComponent<game::QuendaBackPlugin>();
            Run("wait 1");
            EXPECT_EQ(net->quenda->bannersAdded, 0);
            engine::Object::Destroy(alone);
            EXPECT_EQ(Requests(), 0);
            EXPECT_TRUE(Shown(true).empty());
            EXPECT_TRUE(engine::GameObject::FindPath("Canvas/PrivacyPolicy")->activeInHierarchy());
        } else {
            EXPECT_GT(Requests(), 0) << "a consent given before starts the networks at launch";
            EXPECT_FALSE(engine::GameObject::FindPath("Canvas/PrivacyPolicy")->activeInHierarchy());
        }
        if (l.acceptNow) {
            Run("tap Canvas/PrivacyPolicy/Window/AcceptButton\nframes 2");
            EXPECT_TRUE(game::PrivacyConsent::Given());
            EXPECT_GT(Requests(), 0) << "the networks start on the consent";
            EXPECT_TRUE(net->pelmar->Initialized());
            Run("wait 1");
        }
        EXPECT_EQ(net->quenda->splashRequests, l.splash ? 1 : 0);
        EXPECT_EQ(Shown() == std::vector<std::string>{"Quenda splash"}, l.splash);
        Run("quit");
    }
}

}  // namespace
}  // namespace adstest
#endif
