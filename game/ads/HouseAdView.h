// The house advert a stand-in network puts on screen: an interstitial with a close button, a video with a
// countdown and a skip button, or a banner strip. Drawn by the engine's UI from templates under Ads/.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace game::ads {

enum class AdOutcome { Closed, Skipped, Completed };

class HouseAdView : public engine::Component {
public:
    /// The countdown caption of a video; empty for interstitials and banners.
    engine::Ref<engine::ui::Text> Countdown;
    /// The played part of a video, as a filled bar; optional.
    engine::Ref<engine::ui::Image> Progress;

    /// Which network and kind put it up ("Norvik interstitial"), for logs and tests.
    std::string label;

    /// Puts a view from `templatePath` on its own persistent canvas. A positive `videoSeconds` makes it a
    /// video that completes when the countdown (real time) runs out; only a `rewarded` one promises a reward
    /// in its countdown. `done` is called once, however it ends.
    static HouseAdView* Open(const std::string& templatePath, std::string label, float videoSeconds, bool rewarded,
                             std::function<void(AdOutcome)> done);

    /// The close button, the back key, or the network taking the view down.
    void Close();
    /// The skip button of a video: the reward is not earned.
    void Skip();
    float SecondsLeft() const { return secondsLeft; }
    bool IsVideo() const { return video; }
    bool IsRewarded() const { return rewarded; }

    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<HouseAdView>& t);

private:
    void Finish(AdOutcome outcome);
    void ShowCountdown();

    std::function<void(AdOutcome)> done;
    float secondsLeft = 0.0f;
    float length = 0.0f;
    bool video = false;
    bool rewarded = false;
    int shownSeconds = -1;
};

}  // namespace game::ads
