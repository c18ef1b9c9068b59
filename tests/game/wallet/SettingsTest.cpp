// Settings: the blood switch and the two volumes, stored at once and applied to the three sources.
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/wallet/SettingsPopupController.h"
#include "WalletFixture.h"

namespace game::test {
namespace {

using engine::PlayerPrefs;

// Drives the settings popup in a small world and checks the outcome in the managers' values, the
// volumes of the audio sources, the numbers kept in PlayerPrefs and the marks on the popup's rows.
// A test may store values first; Start then builds the persistent object from them, and OpenPopup
// has to follow before Shown can look inside the popup. The store belongs to the fixture and not
// to the world, so Reopen can throw the world away and still find what was saved.
class SettingsTest : public WalletTest {
protected:
    void Start() {
        main = engine::GameObject::Create("MainScripts");
        main->tag = "MainScripts";
        // Kept inactive until the clip, the play flags and the three sources are set, so that all
        // of them are in place when the object is switched on below.
        main->SetActive(false);
        main->AddComponent<SettingsManager>();
        sound = main->AddComponent<SoundManager>();
        theme = engine::GameObject::Create("Theme", main)->AddComponent<engine::AudioSource>();
        city = engine::GameObject::Create("City", main)->AddComponent<engine::AudioSource>();
        shoot = engine::GameObject::Create("Shoot", main)->AddComponent<engine::AudioSource>();
        theme->clip = "Sounds/theme.wav";
        theme->loop = true;
        city->playOnAwake = shoot->playOnAwake = false;
        sound->Theme = theme;
        sound->City = city;
        sound->Shoot = shoot;
        main->SetActive(true);
        Frame();
    }
    // Pointers taken before the call are stale afterwards. Start renews them except for popup,
    // which dangles until OpenPopup runs again.
    void Reopen() {
        world.reset();
        world.emplace();
        Start();
    }
    // Opening is not a pure read: it can rewrite stored values, as 0.5 for the music and 2 for the
    // blood switch both end up as 0.
    SettingsPopupController* OpenPopup() {
        popup = engine::Instantiate(*engine::Resources::LoadTemplate("Popups/SettingsPopup"));
        Frame();
        return popup->FindChild("Panel/Rows")->GetComponent<SettingsPopupController>();
    }
    /// Whether the row's choice ("MusicRow/OnButton") is filled in as the state in force.
    bool Shown(const char* choice) const { return popup->FindChild(std::string("Panel/Rows/") + choice + "/Selected")->activeSelf(); }

    SoundManager* sound = nullptr;
    engine::AudioSource *theme = nullptr, *city = nullptr, *shoot = nullptr;
    engine::GameObject* popup = nullptr;
};

TEST_F(SettingsTest, FreshInstallHasEverythingOn) {
    Start();
    EXPECT_TRUE(SettingsManager::IS_BLOOD_ACTIVE);
    EXPECT_EQ(sound->MusicVolume(), 1.0f);
    EXPECT_EQ(sound->OtherVolume(), 1.0f);
    OpenPopup();
    EXPECT_TRUE(Shown("MusicRow/OnButton"));
    EXPECT_FALSE(Shown("MusicRow/OffButton"));
    EXPECT_TRUE(Shown("SoundRow/OnButton"));
    EXPECT_FALSE(Shown("SoundRow/OffButton"));
    EXPECT_TRUE(Shown("BloodRow/OnButton"));
    EXPECT_FALSE(Shown("BloodRow/OffButton"));
}

TEST_F(SettingsTest, MusicOffSilencesTheThemeAtOnceAndStaysOffAfterARestart) {
    Start();
    OpenPopup()->MusicOFF();
    EXPECT_EQ(theme->volume(), 0.0f);
    EXPECT_EQ(city->volume(), 1.0f);
    // A missing key would read back as -1, so 0 proves that the press wrote to the store.
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume", -1), 0.0f);
    Reopen();
    EXPECT_EQ(sound->MusicVolume(), 0.0f);
    EXPECT_EQ(theme->volume(), 0.0f);
}

TEST_F(SettingsTest, SoundOffSilencesCityAndShot) {
    Start();
    OpenPopup()->SoundOFF();
    EXPECT_EQ(city->volume(), 0.0f);
    EXPECT_EQ(shoot->volume(), 0.0f);
    EXPECT_EQ(theme->volume(), 1.0f);
    EXPECT_TRUE(Shown("SoundRow/OffButton"));
}

TEST_F(SettingsTest, AVolumeOtherThanOnePlaysUntilThePopupShowsItOff) {
    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    Start();
    EXPECT_EQ(theme->volume(), 0.5f);
    OpenPopup();
    EXPECT_TRUE(Shown("MusicRow/OffButton"));
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume", -1), 0.0f);
    EXPECT_EQ(theme->volume(), 0.0f);
}

TEST_F(SettingsTest, StrayVolumeIsClampedWithALogLine) {
    PlayerPrefs::SetFloat("OtherVolume", 7.0f);
    // The capture has to begin before Start, where the stored 7 is brought down to 1 and logged.
    engine::LogCapture log;
    Start();
    EXPECT_EQ(sound->OtherVolume(), 1.0f);
    EXPECT_TRUE(log.Contains("OtherVolume"));
}

TEST_F(SettingsTest, BloodStoredOffShowsOffAndOnePressTurnsItOn) {
    for (int stored : {0, 2}) {  // any value but 1 means off
        SCOPED_TRACE(stored);
        // The press at the end of a pass leaves 1 in the store, which this line replaces before
        // the world is rebuilt.
        PlayerPrefs::SetInt("bloodactive", stored);
        Reopen();
        EXPECT_FALSE(SettingsManager::IS_BLOOD_ACTIVE);
        auto* controller = OpenPopup();
        EXPECT_TRUE(Shown("BloodRow/OffButton"));
        EXPECT_FALSE(Shown("BloodRow/OnButton"));
        EXPECT_EQ(PlayerPrefs::GetInt("bloodactive"), 0);
        controller->changeBloodOn();
        EXPECT_TRUE(SettingsManager::IS_BLOOD_ACTIVE);
        EXPECT_EQ(PlayerPrefs::GetInt("bloodactive"), 1);
        EXPECT_TRUE(Shown("BloodRow/OnButton"));
        EXPECT_FALSE(Shown("BloodRow/OffButton"));
    }
}

TEST_F(SettingsTest, ThemePlaysOnAwakeInTheSilentDevice) {
    Start();
    // Checked first, so that a missing clip fails here and is not mistaken for a source that did
    // not start.
    ASSERT_FALSE(engine::AudioClip::Resolve("Sounds/theme.wav").empty()) << "the build always generates the theme";
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_FALSE(city->isPlaying());
}

}  // namespace
}  // namespace game::test
