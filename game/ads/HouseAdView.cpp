// House advert views: the countdown on real time (a paused game still plays its advert) and one answer per view.
#include "game/ads/HouseAdView.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/LanguageManager.h"

namespace game::ads {
namespace {

std::string Word(const char* id) {
    if (LanguageManager* words = LanguageManager::Instance) return words->GetWord(id);
    return id;
}

}  // namespace

HouseAdView* HouseAdView::Open(const std::string& templatePath, std::string label, float videoSeconds, bool rewarded,
                               std::function<void(AdOutcome)> done) {
    auto asset = engine::Resources::LoadTemplate(templatePath);
    if (!asset) {
        // Logged by the loader; the network answers as if the advert had been closed at once.
        if (done) done(AdOutcome::Closed);
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(*asset);
    HouseAdView* view = root ? root->GetComponent<HouseAdView>() : nullptr;
    if (!view) {
        engine::Log::Error("Ad template \"" + templatePath + "\" has no HouseAdView on its root");
        if (root) engine::Object::Destroy(root);
        if (done) done(AdOutcome::Closed);
        return nullptr;
    }
    root->DontDestroyOnLoad();
    view->label = std::move(label);
    view->done = std::move(done);
    view->video = videoSeconds > 0.0f;
    view->rewarded = view->video && rewarded;
    view->secondsLeft = view->length = view->video ? videoSeconds : 0.0f;
    view->ShowCountdown();
    return view;
}

void HouseAdView::Close() { Finish(video ? AdOutcome::Skipped : AdOutcome::Closed); }

void HouseAdView::Skip() { Finish(AdOutcome::Skipped); }

void HouseAdView::Update() {
    if (!video || !done) return;
    secondsLeft -= engine::Time::UnscaledDeltaTime();
    if (secondsLeft <= 0.0f) return Finish(AdOutcome::Completed);
    ShowCountdown();
}

void HouseAdView::ShowCountdown() {
    if (!video) return;
    if (engine::ui::Image* bar = Progress.Get()) bar->SetFillAmount(1.0f - secondsLeft / length);
    engine::ui::Text* text = Countdown.Get();
    if (!text) return;
    const int seconds = static_cast<int>(std::ceil(std::max(secondsLeft, 0.0f)));
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    // A video that pays nothing only says when it ends: "Reward in 5 s" would promise what it never gives.
    std::string caption = Word(rewarded ? "AdRewardIn" : "AdEndsIn");
    if (auto at = caption.find("{0}"); at != std::string::npos) caption.replace(at, 3, std::to_string(seconds));
    text->text = caption;
}

void HouseAdView::Finish(AdOutcome outcome) {
    if (!done) return;
    // Taken out before the call, so a network that opens the next advert from inside it gets a clean slate.
    auto answer = std::move(done);
    done = nullptr;
    engine::Object::Destroy(&gameObject());
    answer(outcome);
}

void HouseAdView::OnDestroy() {
    // Taken down without an answer (its scene world went away): the network still hears that it ended.
    if (!done) return;
    auto answer = std::move(done);
    done = nullptr;
    answer(video ? AdOutcome::Skipped : AdOutcome::Closed);
}

void HouseAdView::Register(engine::TypeBuilder<HouseAdView>& t) {
    t.Field("Countdown", &HouseAdView::Countdown);
    t.Field("Progress", &HouseAdView::Progress);
    t.Method("Close", &HouseAdView::Close);
    t.Method("Skip", &HouseAdView::Skip);
}

}  // namespace game::ads
