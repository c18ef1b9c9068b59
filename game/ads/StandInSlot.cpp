// The load, fill and failure rolls of a stand-in advert unit.
#include "game/ads/StandInSlot.h"

#include "engine/core/Log.h"

namespace game::ads {

// Outside Empty the call is ignored and the callbacks passed with it are dropped.
void StandInSlot::Load(std::function<void()> loaded, std::function<void(const std::string&)> failed) {
    if (state_ != State::Empty) return;
    state_ = State::Loading;
    remaining = settings->loadDelay;
    onLoaded = std::move(loaded);
    onFailed = std::move(failed);
    ++loadsStarted;
}

void StandInSlot::Advance(float seconds) {
    // A view that vanished without its answer (its world was torn down) frees the slot.
    if (state_ == State::Showing && !view.Get()) state_ = State::Empty;
    if (state_ != State::Loading) return;
    // With a delay of 1.0 and steps of 0.4, the remainder goes 0.6, 0.2, -0.2, so the third step
    // answers.
    remaining -= seconds;
    if (remaining > 0.0f) return;
    std::uniform_real_distribution<float> roll(0.0f, 1.0f);
    std::string failure;
    // The fill roll is drawn only if the first did not fail. With rates 0.1 and 0.8, a roll of
    // 0.05 is a network error, while 0.5 then 0.9 is no fill.
    if (roll(*rolls) < settings->failureRate) failure = "Network error";
    else if (!(roll(*rolls) < settings->fillRate)) failure = "No fill";
    // Moved out before the call, because an answer may start a new load and store new callbacks.
    auto loaded = std::move(onLoaded);
    auto failed = std::move(onFailed);
    onLoaded = nullptr;
    onFailed = nullptr;
    if (failure.empty()) {
        state_ = State::Loaded;
        if (loaded) loaded();
    } else {
        state_ = State::Empty;
        if (failed) failed(failure);
    }
}

bool StandInSlot::Show(const std::string& templatePath, float videoSeconds, bool rewarded, std::function<void(AdOutcome)> done) {
    if (state_ != State::Loaded) return false;
    state_ = State::Showing;
    ++shown;
    engine::Log::Debug("Stand-in " + label + " shown");
    HouseAdView* opened = HouseAdView::Open(templatePath, label, videoSeconds, rewarded, [this, done](AdOutcome outcome) {
        // Freed before the answer, so that done can load this slot again.
        state_ = State::Empty;
        view.Reset();
        if (done) done(outcome);
    });
    if (opened) view = opened;
    return true;
}

void StandInSlot::Close() {
    if (HouseAdView* open = view.Get()) open->Close();
}

void StandInSlot::Reset() {
    // Closing comes first, so a load started by the view's answer is wiped too.
    Close();
    state_ = State::Empty;
    onLoaded = nullptr;
    onFailed = nullptr;
    view.Reset();
}

}  // namespace game::ads
