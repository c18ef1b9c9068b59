// One advert unit of a stand-in network: loading it takes the configured time and may fail or come back
// empty; once loaded it can be shown once, as a house advert view.
#pragma once
#include <functional>
#include <random>
#include <string>

#include "engine/core/Object.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/HouseAdView.h"

namespace game::ads {

class StandInSlot {
public:
    enum class State { Empty, Loading, Loaded, Showing };

    StandInSlot(std::string label, const StandInSettings& settings, std::mt19937& rolls)
        : label(std::move(label)), settings(&settings), rolls(&rolls) {}

    /// Starts a load unless one is under way or an advert is already held. Exactly one of the two answers
    /// follows, from Advance.
    void Load(std::function<void()> onLoaded = {}, std::function<void(const std::string&)> onFailed = {});
    void Advance(float seconds);
    /// Puts the loaded advert on screen; false (and nothing shown) when none is loaded.
    bool Show(const std::string& templatePath, float videoSeconds, bool rewarded, std::function<void(AdOutcome)> done);
    /// Takes a shown advert down; the view answers as closed.
    void Close();
    /// Forgets everything, a shown view included (it answers first).
    void Reset();

    State state() const { return state_; }
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsVisible() const { return state_ == State::Showing && view.Get() != nullptr; }
    HouseAdView* View() const { return view.Get(); }
    int LoadsStarted() const { return loadsStarted; }
    int Shown() const { return shown; }

private:
    std::string label;
    const StandInSettings* settings;
    std::mt19937* rolls;
    State state_ = State::Empty;
    float remaining = 0.0f;
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailed;
    engine::Ref<HouseAdView> view;
    int loadsStarted = 0;
    int shown = 0;
};

}  // namespace game::ads
