// Shared set-up for the game data tests: a fresh world, a preference store in memory and the fixture assets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/WeaponsManager.h"

namespace game::test {

inline const char* kFixtures = LONGSHOT_SOURCE_DIR "/tests/game/data/fixtures";

class DataTest : public ::testing::Test {
protected:
    DataTest() {
        engine::PlayerPrefs::Use(engine::PrefStore::OpenInMemory());
        engine::Resources::SetAssetsRoot(kFixtures);
        engine::Resources::ClearCache();
        world.emplace();
    }
    ~DataTest() override { world.reset(); }

    struct Managers {
        LevelsManager* levels = nullptr;
        WeaponsManager* weapons = nullptr;
        LanguageManager* language = nullptr;
    };

    /// The persistent object as the first scene builds it; Start runs with the first frame.
    Managers Launch(bool levels = true, bool weapons = true, bool language = true) {
        main = engine::GameObject::Create("MainScripts");
        main->tag = "MainScripts";
        Managers m;
        if (levels) m.levels = main->AddComponent<LevelsManager>();
        if (weapons) m.weapons = main->AddComponent<WeaponsManager>();
        if (language) m.language = main->AddComponent<LanguageManager>();
        Frame();
        return m;
    }

    /// Ends the run (every manager's OnDestroy) and starts a new one on the same preference store.
    void Restart() {
        world.reset();
        engine::Resources::ClearCache();
        world.emplace();
    }

    void Frame() { world->Step(1.0 / 60.0); }

    std::optional<engine::World> world;
    engine::GameObject* main = nullptr;
};

}  // namespace game::test
