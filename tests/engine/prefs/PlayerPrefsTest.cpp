// Tests of the static preference facade and of where the player's data folder is.
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// The facade holds one process-wide store, so the test drops it with Use(nullptr) at both ends to
// keep values from leaking into or out of other tests.
TEST(PlayerPrefsTest, ForwardsToTheStoreInUse) {
    PlayerPrefs::Use(nullptr);
    PlayerPrefs::SetInt("bloodactive", 0);  // lazily an in-memory store
    EXPECT_EQ(PlayerPrefs::GetInt("bloodactive", 1), 0);

    auto store = PrefStore::OpenInMemory();
    // Taken before the move because `store` gives up the object to the facade; `raw` may be used
    // only while the facade keeps that store.
    PrefStore* raw = store.get();
    PlayerPrefs::Use(std::move(store));
    EXPECT_EQ(&PlayerPrefs::Store(), raw);
    // Switching stores copies nothing: the key set in the earlier store is absent here.
    EXPECT_FALSE(PlayerPrefs::HasKey("bloodactive"));
    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    PlayerPrefs::SetString("SelectedWeaponName", "AWP");
    EXPECT_EQ(raw->GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("SelectedWeaponName"), "AWP");
    PlayerPrefs::DeleteKey("MusicVolume");
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume", 1.0f), 1.0f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(raw->HasKey("SelectedWeaponName"));
    PlayerPrefs::Use(nullptr);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied before the variable changes, since setenv may invalidate
        // getenv's pointer. An empty optional means the variable was unset, which differs from set
        // to "".
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Not copied, so the string must outlive this object; the callers pass literals.
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataFolderTest, OptionThenXdgThenHome) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, so "relative/xdg" yields the folder
    // under HOME.
    const Case cases[] = {
        {"/custom/dir", "/xdg", "/home/p", "/custom/dir"},
        {"", "/xdg", "/home/p", "/xdg/longshot"},
        {"", nullptr, "/home/p", "/home/p/.local/share/longshot"},
        {"", "", "/home/p", "/home/p/.local/share/longshot"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/longshot"},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each iteration, so no case sees another's
        // environment.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder(c.option), std::filesystem::path(c.expected)) << c.option << " " << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_STREQ(kPrefsFileName, "prefs.sqlite");
}

}  // namespace
}  // namespace engine
