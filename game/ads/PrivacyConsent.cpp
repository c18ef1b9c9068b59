// The consent lives in the preference store, so a later launch starts the adverts at once.
#include "game/ads/PrivacyConsent.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

bool PrivacyConsent::Given() {
    return engine::PlayerPrefs::HasKey(kKey) && engine::PlayerPrefs::GetInt(kKey) == 1;
}

void PrivacyConsent::Accept() {
    engine::PlayerPrefs::SetInt(kKey, 1);
    Accepted().Raise();
}

engine::Event<>& PrivacyConsent::Accepted() {
    static engine::Event<> accepted;
    return accepted;
}

}  // namespace game
