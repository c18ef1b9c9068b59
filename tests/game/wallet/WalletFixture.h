// A fresh world, an in-memory preference store, a virtual wall clock in en-US, and the persistent object.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UiTypes.h"
#include "game/ads/AdsManager.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/SettingsManager.h"
#include "game/wallet/SoundManager.h"
#include "game/wallet/WalletTypes.h"

namespace game::test {

/// 14 March 2026, 12:00:00 local time.
inline const engine::DateTime kStart{2026, 3, 14, 12, 0, 0};

class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        engine::Application::SetHeadless(true);
        engine::ui::RegisterUiTypes();
        RegisterWalletTypes();
        RegisterAdsTypes();
        engine::Resources::SetAssetsRoot(LONGSHOT_SOURCE_DIR "/assets");
        engine::PlayerPrefs::Use(engine::PrefStore::OpenInMemory());
        engine::Culture::SetDevice("en-US");
        engine::WallClock::UseVirtualClock(kStart);
        EnergyManager::RemainingTime = 0;
        SettingsManager::IS_BLOOD_ACTIVE = true;
        world.emplace();
    }
    ~WalletTest() override {
        world.reset();
        engine::WallClock::Reset();
        engine::Culture::ResetDevice();
    }

    /// The persistent object with the wallet managers, created as the first scene creates it.
    void Launch() {
        main = engine::GameObject::Create("MainScripts");
        main->tag = "MainScripts";
        coins = main->AddComponent<CoinManager>();
        diamonds = main->AddComponent<DiamondManager>();
        energy = main->AddComponent<EnergyManager>();
        Frame();
    }

    /// Ends the run and starts another on the same store, with the clock where it is.
    void Restart() {
        world.reset();
        world.emplace();
        Launch();
    }

    void Frame() { world->Step(1.0 / 60.0); }

    /// Runs frames for `seconds` of real and game time, the wall clock moving along as in a headless run.
    void Wait(double seconds) {
        constexpr double kStep = 0.25;
        for (double done = 0; done + 1e-9 < seconds;) {
            double step = std::min(kStep, seconds - done);
            engine::WallClock::Advance(step);
            world->Step(step);
            done += step;
        }
    }

    static std::string Stamp(const engine::DateTime& t) { return engine::Culture::Device().FormatDateTime(t); }

    std::optional<engine::World> world;
    engine::GameObject* main = nullptr;
    CoinManager* coins = nullptr;
    DiamondManager* diamonds = nullptr;
    EnergyManager* energy = nullptr;
};

}  // namespace game::test
