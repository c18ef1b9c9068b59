// The four stand-in networks and the process-wide set the manager and the Quenda components talk to.
#include "game/ads/StandInNetworks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game::ads {

// Opens the banner template with no video length, no reward and no answer callback. A bottom
// banner stays as the template lays it out, and a null view goes straight back to the caller.
HouseAdView* OpenBanner(const std::string& label, AdPosition position) {
    HouseAdView* view = HouseAdView::Open(HouseAdTemplates::kBanner, label, 0.0f, false, {});
    if (!view || position == AdPosition::Bottom) return view;
    // The template lies along the bottom edge; a top banner is the same strip hung from the top edge.
    for (const auto& child : view->gameObject().children())
        if (auto* rect = child->GetComponent<engine::ui::RectTransform>()) {
            // Anchors, pivot and offset have to change together. An offset of 20, measured up from
            // the bottom edge, becomes -20, measured down from the top edge.
            rect->anchorMin.y = rect->anchorMax.y = 1.0f;
            rect->pivot.y = 1.0f;
            rect->anchoredPosition.y = -rect->anchoredPosition.y;
        }
    return view;
}

namespace {
// Destroys the view's object directly instead of asking it to close: banners are opened without a
// callback, so no answer is due.
void CloseView(engine::Ref<HouseAdView>& view) {
    if (HouseAdView* open = view.Get()) engine::Object::Destroy(&open->gameObject());
    view.Reset();
}
}  // namespace

// ---------------------------------------------------------------- Pelmar

StandInPelmar::~StandInPelmar() {
    // Resetting a slot closes a view still on screen, and that view's callback reaches back into
    // this object and its map, so it has to run while both exist.
    for (auto& [name, slot] : placements) slot->Reset();
}

// Starts over: old slots are reset before the map drops them, then each configured placement gets
// a new slot that begins loading at once. The game id and test mode are not used. A name listed
// twice ends with one slot, the later replacing the earlier.
void StandInPelmar::Initialize(const std::string& gameId, bool testMode) {
    for (auto& [name, slot] : placements) slot->Reset();
    placements.clear();
    initialized = true;
    for (const std::string& name : settings.pelmarPlacements) {
        auto& slot = placements[name];
        slot = std::make_unique<StandInSlot>("Pelmar " + name, settings.pelmar, rolls);
        slot->Load();
    }
}

bool StandInPelmar::IsReady(const std::string& placement) const {
    auto it = placements.find(placement);
    return initialized && it != placements.end() && it->second->IsLoaded();
}

bool StandInPelmar::IsRewarded(const std::string& placement) const {
    const auto& rewarded = settings.pelmarRewardedPlacements;
    return std::find(rewarded.begin(), rewarded.end(), placement) != rewarded.end();
}

StandInSlot* StandInPelmar::Placement(const std::string& name) {
    auto it = placements.find(name);
    return it == placements.end() ? nullptr : it->second.get();
}

// Failed is reported from inside this call, when the network is not initialized or the placement
// is unknown or not loaded. Otherwise the view's answer decides: Completed becomes Finished,
// anything else Skipped.
void StandInPelmar::Show(const std::string& placement, std::function<void(PelmarShowResult)> onResult) {
    StandInSlot* slot = Placement(placement);
    auto answered = [this, placement, onResult](AdOutcome outcome) {
        // The slot is already Empty here, so the load is accepted. It is looked up by name again
        // because Initialize replaces the slots.
        if (StandInSlot* again = Placement(placement)) again->Load();  // the network keeps its placements filled
        if (!onResult) return;
        onResult(outcome == AdOutcome::Completed ? PelmarShowResult::Finished : PelmarShowResult::Skipped);
    };
    if (!initialized || !slot || !slot->Show(HouseAdTemplates::kVideo, settings.pelmar.videoSeconds, IsRewarded(placement), answered)) {
        if (onResult) onResult(PelmarShowResult::Failed);
    }
}

void StandInPelmar::Advance(float seconds) {
    for (auto& [name, slot] : placements) slot->Advance(seconds);
}

// ---------------------------------------------------------------- Norvik

StandInNorvikBanner::StandInNorvikBanner(const AdsSettings& settings, std::mt19937& rolls, AdPosition position)
    : slot("Norvik banner", settings.norvikStandIn, rolls), position(position) {}

StandInNorvikBanner::~StandInNorvikBanner() { CloseView(view); }

// The slot stays Loaded while the strip is on screen, so another LoadAd does nothing until Destroy
// empties it.
void StandInNorvikBanner::LoadAd(const AdRequest&) {
    slot.Load([this] { Present(); });
}

// Reached both from the finished load and from Show, so the two may come in either order. The
// check for an open view keeps a repeated Show from stacking a second strip.
void StandInNorvikBanner::Present() {
    // Shown once it has loaded and the game has asked for it.
    if (hidden || view.Get()) return;
    view = OpenBanner("Norvik banner", position);
}

void StandInNorvikBanner::Show() {
    hidden = false;
    if (slot.IsLoaded()) Present();
}

// Keeps the loaded advert, so a later Show reopens the strip without a new load.
void StandInNorvikBanner::Hide() {
    hidden = true;
    CloseView(view);
}

// Hide also sets the hidden flag, so after a new LoadAd the banner waits for Show again.
void StandInNorvikBanner::Destroy() {
    Hide();
    slot.Reset();
}

void StandInNorvikBanner::Advance(float seconds) { slot.Advance(seconds); }

bool StandInNorvikBanner::IsVisible() const { return view.Get() != nullptr; }

void StandInNorvikInterstitial::LoadAd(const AdRequest& request) {
    // The game asks for the next advert right after showing one: that load starts once the shown one closes.
    if (slot.state() == StandInSlot::State::Showing) {
        // The slot ignores Load unless it is Empty, so without this flag the request would be
        // lost.
        loadAfterClose = true;
        return;
    }
    slot.Load([this] { OnAdLoaded.Raise(); }, [this](const std::string& message) { OnAdFailedToLoad.Raise(message); });
}

void StandInNorvikInterstitial::Show() {
    bool shown = slot.Show(HouseAdTemplates::kInterstitial, 0.0f, false, [this](AdOutcome) {
        // The slot is already Empty here, so the held request starts a real load. It comes before
        // OnAdClosed, so a listener that asks for another advert finds one under way.
        if (loadAfterClose) {
            loadAfterClose = false;
            LoadAd(AdRequest{});
        }
        OnAdClosed.Raise();
    });
    if (shown) OnAdOpening.Raise();
}

void StandInNorvikInterstitial::Destroy() { slot.Reset(); }

void StandInNorvikRewardedVideo::LoadAd(const AdRequest&, const std::string&) { slot.Load(); }

// The reward is raised before the close event, and only for a completed video. With nothing
// loaded, neither is raised.
void StandInNorvikRewardedVideo::Show() {
    slot.Show(HouseAdTemplates::kVideo, settings.norvikStandIn.videoSeconds, true, [this](AdOutcome outcome) {
        if (outcome == AdOutcome::Completed) OnAdRewarded.Raise();
        OnAdClosed.Raise();
    });
}

// The caller owns the banner. The network keeps a weak reference, so once the last owner lets go
// the banner is no longer advanced.
std::shared_ptr<NorvikBanner> StandInNorvik::CreateBanner(const std::string& unitId, AdPosition position) {
    unitIdsUsed.push_back(unitId);
    auto banner = std::make_shared<StandInNorvikBanner>(settings, rolls, position);
    banners.push_back(banner);
    return banner;
}

std::shared_ptr<NorvikInterstitial> StandInNorvik::CreateInterstitial(const std::string& unitId) {
    unitIdsUsed.push_back(unitId);
    auto interstitial = std::make_shared<StandInNorvikInterstitial>(settings, rolls);
    interstitials.push_back(interstitial);
    return interstitial;
}

void StandInNorvik::Advance(float seconds) {
    std::erase_if(banners, [](const auto& weak) { return weak.expired(); });
    std::erase_if(interstitials, [](const auto& weak) { return weak.expired(); });
    // Copies: an answer may create the next interstitial.
    auto bannersNow = banners;
    auto interstitialsNow = interstitials;
    for (auto& weak : bannersNow)
        if (auto banner = weak.lock()) banner->Advance(seconds);
    for (auto& weak : interstitialsNow)
        if (auto interstitial = weak.lock()) interstitial->Advance(seconds);
    rewarded.Slot().Advance(seconds);
}

// ---------------------------------------------------------------- Chastor

StandInChastor::~StandInChastor() {
    interstitial.Reset();
    rewarded.Reset();
}

// Closes and empties both slots before taking the new ids. The autoCache setting survives, and
// nothing loads until asked for.
void StandInChastor::Start(const std::string& appId, const std::string& appSignature) {
    interstitial.Reset();
    rewarded.Reset();
    this->appId = appId;
    this->appSignature = appSignature;
}

// The location is only passed on to the dismiss event; it does not choose an advert. With nothing
// loaded, no event follows.
void StandInChastor::ShowInterstitial(const std::string& location) {
    interstitial.Show(HouseAdTemplates::kInterstitial, 0.0f, false, [this, location](AdOutcome) {
        if (autoCache) interstitial.Load();
        DidDismissInterstitial.Raise(location);
    });
}

void StandInChastor::Advance(float seconds) {
    interstitial.Advance(seconds);
    rewarded.Advance(seconds);
}

// ---------------------------------------------------------------- Quenda

StandInQuenda::~StandInQuenda() {
    splash.Reset();
    interstitial.Reset();
    rewarded.Reset();
    CloseView(topBanner);
    CloseView(bottomBanner);
}

// Also drops the video listener, so SetVideoListener has to come after this call. Of the three
// slots, only the splash starts loading here.
void StandInQuenda::Initialize() {
    splash.Reset();
    interstitial.Reset();
    rewarded.Reset();
    CloseView(topBanner);
    CloseView(bottomBanner);
    hasTop = hasBottom = false;
    listener = nullptr;
    splashRequests = 0;
    splashWanted = false;
    // A splash asked for before it arrived is shown when it does.
    splash.Load([this] {
        if (!splashWanted) return;
        splashWanted = false;
        // The slot is Loaded by the time this runs, so Show is accepted. No callback reloads the
        // splash, so each Initialize brings at most one.
        splash.Show(HouseAdTemplates::kInterstitial, 0.0f, false, {});
    });
}

// The network keeps one of each kind ready: a closed advert brings the next.
void StandInQuenda::ShowInterstitial() {
    interstitial.Show(HouseAdTemplates::kInterstitial, 0.0f, false, [this](AdOutcome) { interstitial.Load(); });
}

// The next video starts loading before the listener is told, and the listener hears only of
// completed videos.
void StandInQuenda::ShowRewardedVideo() {
    rewarded.Show(HouseAdTemplates::kVideo, settings.quenda.videoSeconds, true, [this](AdOutcome outcome) {
        rewarded.Load();
        if (outcome == AdOutcome::Completed && listener) listener();
    });
}

void StandInQuenda::ShowSplash() {
    ++splashRequests;
    // Remembers the request only while a splash is still on its way. After a failed load or a
    // splash already shown the slot is Empty with nothing coming, so the request is dropped.
    if (!splash.Show(HouseAdTemplates::kInterstitial, 0.0f, false, {})) splashWanted = splash.state() == StandInSlot::State::Loading;
}

// The flag is set whether or not a view opens, so BannerExists tells what the game asked for. A
// second call for the same edge replaces the strip.
void StandInQuenda::AddBanner(AdPosition position) {
    ++bannersAdded;
    auto& view = position == AdPosition::Top ? topBanner : bottomBanner;
    (position == AdPosition::Top ? hasTop : hasBottom) = true;
    CloseView(view);
    view = OpenBanner(position == AdPosition::Top ? "Quenda top banner" : "Quenda bottom banner", position);
}

void StandInQuenda::RemoveBanner(AdPosition position) {
    ++bannersRemoved;
    (position == AdPosition::Top ? hasTop : hasBottom) = false;
    CloseView(position == AdPosition::Top ? topBanner : bottomBanner);
}

bool StandInQuenda::BannerExists(AdPosition position) const { return position == AdPosition::Top ? hasTop : hasBottom; }

// Closes one advert per press, the first visible in the order splash, interstitial, rewarded
// video. Banners do not take the press.
bool StandInQuenda::OnBackPressed(const std::string& objectName) {
    backPressesFrom.push_back(objectName);
    for (StandInSlot* slot : {&splash, &interstitial, &rewarded})
        if (slot->IsVisible()) {
            slot->Close();
            return true;
        }
    return false;
}

void StandInQuenda::Advance(float seconds) {
    splash.Advance(seconds);
    interstitial.Advance(seconds);
    rewarded.Advance(seconds);
}

// ---------------------------------------------------------------- the installed set

namespace {

struct Installed {
    std::unique_ptr<AdNetworkSet> set;
    std::weak_ptr<StandInNetworks> standIns;
    std::int64_t lastTickFrame = -1;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

}  // namespace

AdNetworkSet StandInNetworks::Build(std::shared_ptr<StandInNetworks> out) {
    out->settings = AdsSettings::Load();
    // One generator serves all four networks, so repeatable rolls need the same seed and the same
    // order of draws.
    out->rolls = engine::Random::Generator("ad stand-ins " + std::to_string(out->settings.seed));
    AdNetworkSet set;
    auto pelmar = std::make_unique<StandInPelmar>(out->settings, out->rolls);
    auto norvik = std::make_unique<StandInNorvik>(out->settings, out->rolls);
    auto chastor = std::make_unique<StandInChastor>(out->settings, out->rolls);
    auto quenda = std::make_unique<StandInQuenda>(out->settings, out->rolls);
    // Moving a unique_ptr leaves its object in place, so these pointers stay valid after the moves
    // below.
    out->pelmar = pelmar.get();
    out->norvik = norvik.get();
    out->chastor = chastor.get();
    out->quenda = quenda.get();
    // The captured shared_ptr keeps alive the settings and rolls that the networks refer to.
    set.advance = [keep = out](float seconds) {
        keep->pelmar->Advance(seconds);
        keep->norvik->Advance(seconds);
        keep->chastor->Advance(seconds);
        keep->quenda->Advance(seconds);
    };
    set.pelmar = std::move(pelmar);
    set.norvik = std::move(norvik);
    set.chastor = std::move(chastor);
    set.quenda = std::move(quenda);
    return set;
}

StandInNetworks* StandInNetworks::Installed() {
    AdNetworks::Current();
    return Current().standIns.lock().get();
}

AdNetworkSet& AdNetworks::Current() {
    auto& installed = game::ads::Current();
    if (!installed.set) {
        auto standIns = std::make_shared<StandInNetworks>();
        installed.set = std::make_unique<AdNetworkSet>(StandInNetworks::Build(standIns));
        installed.standIns = standIns;
    }
    return *installed.set;
}

// Leaves lastTickFrame alone, so a set installed after this frame's Tick first advances in the
// next frame.
void AdNetworks::Install(AdNetworkSet set) {
    auto& installed = game::ads::Current();
    installed.set = std::make_unique<AdNetworkSet>(std::move(set));
    installed.standIns.reset();
}

void AdNetworks::Reset() {
    auto& installed = game::ads::Current();
    installed.set.reset();
    installed.standIns.reset();
    installed.lastTickFrame = -1;
}

// Several components may call this in one frame. If two call it in frame 120, the first advances
// the networks and the second returns, so load delays are not counted twice.
void AdNetworks::Tick() {
    auto& installed = game::ads::Current();
    const std::int64_t frame = engine::Time::FrameCount();
    if (frame == installed.lastTickFrame) return;
    installed.lastTickFrame = frame;
    AdNetworkSet& set = Current();
    // Unscaled time keeps loads running while the game's time scale is zero.
    if (set.advance) set.advance(engine::Time::UnscaledDeltaTime());
}

}  // namespace game::ads
