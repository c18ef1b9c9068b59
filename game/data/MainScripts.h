// The persistent object tagged "MainScripts" and the long-lived managers on it: the one way screens,
// displays and popups find them (the tag search is written here and nowhere else).
#pragma once
#include "engine/core/GameObject.h"

namespace game {

/// The tag of the persistent object that holds the managers.
inline constexpr const char* kMainScriptsTag = "MainScripts";

/// The persistent object, or null (a scene opened on its own, as tests do).
inline engine::GameObject* MainScripts() { return engine::GameObject::FindGameObjectWithTag(kMainScriptsTag); }

/// The manager of type T on the persistent object; null when the object or the manager is missing.
template <class T>
T* FindManager() {
    engine::GameObject* main = MainScripts();
    return main ? main->GetComponent<T>() : nullptr;
}

}  // namespace game
