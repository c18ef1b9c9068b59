// The game's static access to the preference store in use.
#pragma once
#include "engine/prefs/PrefStore.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Forwards to one PrefStore: the app opens the player's at start-up, tests install their own.
class PlayerPrefs {
public:
    /// Takes ownership and replaces (closes) the previous store.
    static void Use(std::unique_ptr<PrefStore> store);
    /// The store in use; an empty in-memory store when none was set.
    static PrefStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool WaitUntilDurable() { return Store().WaitUntilDurable(); }
};

}  // namespace engine
