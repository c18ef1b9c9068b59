// The player's consent to the privacy policy, which every advert waits for: adverts, and whatever they would
// record, are neither asked for nor shown before it.
#pragma once
#include "engine/core/Event.h"

namespace game {

class PrivacyConsent {
public:
    /// The preference key: 1 once the policy was accepted; any other value counts as not accepted.
    static constexpr const char* kKey = "PrivacyPolicy";

    static bool Given();
    /// Stores the consent, then raises Accepted (also when it had been given before).
    static void Accept();
    /// Raised by Accept; the ad manager follows it to start the networks it held back.
    static engine::Event<>& Accepted();
};

}  // namespace game
