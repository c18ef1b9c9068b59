// The ad manager: initialising the four networks, the ten moments' preference orders, the Norvik requests and
// the rewarded-video protocol on its two channels.
#include "game/ads/AdsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/ads/AdsManagerFields.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/PrivacyConsent.h"

namespace game {
namespace {

using engine::Log;
// Looked up at each use instead of being kept, so calls made after AdNetworks::Install or Reset
// reach the set then in force. Any member of the set may be null, which is why callers test the
// pointer they take from it.
ads::AdNetworkSet& Networks() { return ads::AdNetworks::Current(); }
const std::string kChastorLocation = ads::ChastorNetwork::kDefaultLocation;

}  // namespace

// ---------------------------------------------------------------- lifecycle

void AdsManager::Awake() {
    // The first copy to wake claims Instance and survives scene changes. Start, OnConsent and
    // Update compare Instance with this, so a later copy stays idle until its destruction takes
    // effect.
    if (!Instance) {
        Instance = this;
        gameObject().DontDestroyOnLoad();
    } else if (Instance != this) {
        // Nothing more: a doomed copy that went on would put up a banner nobody can hide and could take the
        // Quenda listener away from the live manager.
        engine::Object::Destroy(&gameObject());
    }
}

// Consent decides when the networks are first touched. If it was given earlier, they start now
// with the splash; otherwise the manager only subscribes, and OnConsent starts them later without
// it. Until then initialised stays false and the show and request operations return early.
void AdsManager::Start() {
    if (Instance != this || initialised) return;
    if (PrivacyConsent::Given()) return Initialise(true);
    Log::Info("AdsManager: no advert is asked for before the privacy policy is accepted");
    PrivacyConsent::Accepted().Subscribe(this, &AdsManager::OnConsent);
}

// Unsubscribes before anything else, so one acceptance is handled once however often the event is
// raised afterwards.
void AdsManager::OnConsent() {
    PrivacyConsent::Accepted().Unsubscribe(this, &AdsManager::OnConsent);
    // The launch splash is for a launch; one put up over the menu the moment the player accepts is not.
    if (Instance == this && !initialised) Initialise(false);
}

// The order matters. The Request methods called from InitialiseNorvik return at once while
// initialised is false, so the flag is set first. ApplySettings must come before the four
// networks, because they start with the ids and the TestMode it settles.
void AdsManager::Initialise(bool withSplash) {
    initialised = true;
    // Marking the splash as already asked for is how a late start suppresses it: Update shows one
    // only while this is false.
    splashAsked = !withSplash;
    ApplySettings();
    InitialisePelmar();
    InitialiseNorvik();
    InitialiseChastor();
    InitialiseQuenda();
}

// Lays the ad settings over the values the component already holds. Ids are replaced only by
// non-empty settings, while the test ids, retry delays and wait limit are taken as they come.
void AdsManager::ApplySettings() {
    ads::AdsSettings s = ads::AdsSettings::Load();
    // The settings can switch test mode on but not off: true on the component with false in the
    // settings stays true.
    TestMode = TestMode || s.testMode;
    auto take = [](std::string& field, const std::string& value) {
        if (!value.empty()) field = value;
    };
    take(pelmargameId, s.pelmarGameId);
    take(norvikAppId, s.norvik.appId);
    take(norvikBannerId, s.norvik.bannerId);
    take(norvikInterstatialId, s.norvik.interstitialId);
    take(norvikRewardedVedioId, s.norvik.rewardedVideoId);
    take(AppID, s.chastorAppId);
    take(AppSignature, s.chastorAppSignature);
    testIds = s.norvikTest;
    retryFirstDelay = s.retryFirstDelay;
    retryMaxDelay = s.retryMaxDelay;
    waitForAdLimit = s.pelmarWaitLimit;
}

// A missing id stops only this network; Initialise still goes on to the other three.
void AdsManager::InitialisePelmar() {
    if (pelmargameId.empty()) return Log::Error("Pelmar Id is null or empty");
    ads::PelmarNetwork* pelmar = Networks().pelmar.get();
    if (!pelmar || !pelmar->IsSupported()) return;
    Log::Debug("PELMAR GAME ID::" + pelmargameId);
    pelmar->Initialize(pelmargameId, TestMode);
    Log::Debug((TestMode ? "PELMAR GAME ID with Test Ads ::" : "PELMAR GAME ID with Real Ads ::") + pelmargameId);
}

void AdsManager::InitialiseNorvik() {
    ads::NorvikNetwork* norvik = Networks().norvik.get();
    if (!norvik) return;
    // Test mode swaps the app id here and the unit id in each Request method, so both have to
    // follow the same flag.
    if (TestMode) {
        norvik->Initialize(testIds.appId);
        Log::Debug("Norvik Test---- App Id---- Done");
    } else {
        norvik->Initialize(norvikAppId);
    }
    RequestBanner();
    RequestInterstitial();
    // The network owns this object and the manager keeps a plain pointer to it. It stays null when
    // there is no Norvik network, which the rewarded-video methods test for.
    rewardBasedVideo = &norvik->RewardBasedVideo();
    // Once, here: each closed video brings the next one, so a subscription per request would stack up.
    rewardBasedVideo->OnAdRewarded.Subscribe(this, &AdsManager::HandleRewardBasedVideoRewarded);
    rewardBasedVideo->OnAdClosed.Subscribe(this, &AdsManager::HandleRewardBasedVideoClosed);
    RequestRewardBasedVideo();
}

// Start comes before the cache requests. Both kinds of advert are cached up front, and
// CloseChastor_Interstitial refills them after each dismissal.
void AdsManager::InitialiseChastor() {
    ads::ChastorNetwork* chastor = Networks().chastor.get();
    if (!chastor) return;
    chastor->Start(AppID, AppSignature);
    chastor->SetAutoCacheAds(true);
    chastor->CacheInterstitial(kChastorLocation);
    chastor->CacheRewardedVideo(kChastorLocation);
    chastor->DidDismissInterstitial.Subscribe(this, &AdsManager::CloseChastor_Interstitial);
}

void AdsManager::InitialiseQuenda() {
    ads::QuendaNetwork* quenda = Networks().quenda.get();
    if (!quenda) return;
    quenda->Initialize();
    quenda->LoadInterstitial();
    // The network holds on to the listener, so it captures a Ref instead of this and looks the
    // manager up at each call. When the lookup gives null, the completion is dropped.
    engine::Ref<AdsManager> self(this);
    quenda->SetVideoListener([self] {
        if (AdsManager* live = self.Get()) live->onVideoCompleted();
    });
    quenda->LoadRewardedVideo();
}

void AdsManager::Update() {
    if (Instance != this || !initialised) return;
    // Ticking before the retry test means that a load event raised during the tick has already
    // cleared or moved retryAt when it is compared below.
    ads::AdNetworks::Tick();
    // Once per launch: the network shows its splash when it has one; asking again would only repeat it.
    if (!splashAsked) {
        splashAsked = true;
        if (auto* quenda = Networks().quenda.get()) quenda->ShowSplash();
    }
    // A negative retryAt means no retry is pending, so the sign is tested before the clock.
    if (retryAt >= 0.0f && engine::Time::RealTime() >= retryAt) {
        // Cleared before LoadAd, so that a failure reported during that call can set the next
        // retry time without it being overwritten here.
        retryAt = -1.0f;
        if (interstitial && requestInterstitial && !interstitial->IsLoaded()) interstitial->LoadAd(*requestInterstitial);
    }
}

// A flag left true would outlast its stopped routine, and every later request for that kind of
// video would return early, believing a wait was still running.
void AdsManager::OnDisable() {
    // Deactivation stops the routines without letting them clear their own flags.
    waitingForAd = waitingForSkippable = false;
}

void AdsManager::OnDestroy() {
    PrivacyConsent::Accepted().Unsubscribe(this, &AdsManager::OnConsent);
    // Only the live manager clears Instance; a duplicate being destroyed must leave the pointer to
    // the real one alone.
    if (Instance == this) Instance = nullptr;
}

// ---------------------------------------------------------------- availability

bool AdsManager::hasPelmarSkipableVedio() const {
    // placementId1 is the video the viewer may skip, placementId2 the rewarded one. A missing
    // network counts as not ready.
    auto* pelmar = Networks().pelmar.get();
    return pelmar && pelmar->IsReady(placementId1);
}

bool AdsManager::hasPelmarRewardedVedioAvailable() const {
    auto* pelmar = Networks().pelmar.get();
    return pelmar && pelmar->IsReady(placementId2);
}

bool AdsManager::hasNorvik_Interstitial() const { return interstitial && interstitial->IsLoaded(); }

bool AdsManager::hasNorvikRewardedVedioAvailable() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

bool AdsManager::hasChastorInterstitial() const {
    auto* chastor = Networks().chastor.get();
    return chastor && chastor->HasInterstitial(kChastorLocation);
}

// ---------------------------------------------------------------- show operations

void AdsManager::ShowPelmarSkipableVedio() {
    if (!initialised) return;  // no consent yet
    // One poll is enough: a second would show a second video once the placement fills.
    if (waitingForSkippable) return;
    StartCoroutine(ShowAdWhenReady());
}

// Polls every quarter of a second with no time limit, unlike WaitForAd, so it ends only when the
// placement fills or the routine is stopped. The flag covers just the wait: it drops before Show,
// after which a new request may start another poll.
engine::Routine AdsManager::ShowAdWhenReady() {
    waitingForSkippable = true;
    while (!hasPelmarSkipableVedio()) co_await engine::WaitForSeconds{0.25f};
    waitingForSkippable = false;
    // The empty callback is deliberate in effect: no reward hangs on this video, so its result
    // goes nowhere.
    if (auto* pelmar = Networks().pelmar.get()) pelmar->Show(placementId1, {});
}

// Shows an advert only if one is loaded, and in that case asks for the next at once. Otherwise
// this call shows nothing and only asks for a load. Repeated calls do not pile up, since a load
// requested while one is under way is the same load.
void AdsManager::ShowNorvik_Interstistial() {
    if (!initialised) return;  // no consent yet
    if (hasNorvik_Interstitial()) {
        interstitial->Show();
        if (requestInterstitial) interstitial->LoadAd(*requestInterstitial);
        Log::Debug("Norvik Interstitial  Ad called ----- Zembric");
    } else if (interstitial && requestInterstitial) {
        interstitial->LoadAd(*requestInterstitial);
    }
}

void AdsManager::ShowChastor_Interstitial() {
    if (!initialised) return;  // no consent yet
    if (auto* chastor = Networks().chastor.get()) chastor->ShowInterstitial(kChastorLocation);
    Log::Debug("ShowChastor_Interstitial----- Zembric");
}

// ShowInterstitial returns no outcome, so success is judged by whether a Chastor view is on screen
// two seconds later. If none is, or the network is missing, Norvik gets its turn.
engine::Routine AdsManager::ChastorCouroutine() {
    ShowChastor_Interstitial();
    co_await engine::WaitForSeconds{2.0f};
    auto* chastor = Networks().chastor.get();
    if (!chastor || !chastor->IsAnyViewVisible()) ShowNorvik_Interstistial();
}

void AdsManager::ShowInterstitialAd_Quenda() {
    if (!initialised) return;  // no consent yet
    auto* quenda = Networks().quenda.get();
    if (!quenda) return;
    quenda->LoadInterstitial();
    quenda->ShowInterstitial();
}

void AdsManager::DestroyInterstialAd() {
    if (interstitial) interstitial->Destroy();
}

// Without a banner object there is nothing to show, so the call becomes a request for one.
void AdsManager::ShowBanner() {
    if (!initialised) return;  // no consent yet
    if (!bannerView) return RequestBanner();
    bannerView->Show();
    Log::Debug("Norvik banner  Ad called ------ Zembric");
}

// Needs no consent test: bannerView is set only by RequestBanner, which has one.
void AdsManager::HideBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    Log::Debug("Hide banner  Ad called ------ Zembric");
}

void AdsManager::ShowTopBanner() {
    if (!initialised) return;  // no consent yet
    if (auto* quenda = Networks().quenda.get()) quenda->AddBanner(ads::AdPosition::Top);
}
void AdsManager::ShowBottomBanner() {
    if (!initialised) return;  // no consent yet
    if (auto* quenda = Networks().quenda.get()) quenda->AddBanner(ads::AdPosition::Bottom);
}
void AdsManager::HideTopBanner() {
    if (auto* quenda = Networks().quenda.get()) quenda->RemoveBanner(ads::AdPosition::Top);
}
void AdsManager::HideBottomBanner() {
    if (auto* quenda = Networks().quenda.get()) quenda->RemoveBanner(ads::AdPosition::Bottom);
}

// ---------------------------------------------------------------- Norvik requests

void AdsManager::RequestBanner() {
    if (!initialised) return;  // no consent yet
    auto* norvik = Networks().norvik.get();
    if (!norvik) return;
    std::string unit = norvikBannerId;
    if (TestMode) {
        unit = testIds.bannerId;
        Log::Debug("Norvik Test Banner Id Done");
    }
    bannerView = norvik->CreateBanner(unit, ads::AdPosition::Bottom);
    bannerView->LoadAd(ads::AdRequest{});
}

// Builds a fresh interstitial, so its five subscriptions are made once per object. They come
// before LoadAd, as does the reset of the retry state, so an answer arriving during that call is
// both heard and kept.
void AdsManager::RequestInterstitial() {
    if (!initialised) return;  // no consent yet
    auto* norvik = Networks().norvik.get();
    if (!norvik) return;
    std::string unit = norvikInterstatialId;
    if (TestMode) {
        unit = testIds.interstitialId;
        Log::Debug("Norvik Test Interstitial Id Done");
    }
    interstitial = norvik->CreateInterstitial(unit);
    interstitial->OnAdLoaded.Subscribe(this, &AdsManager::HandleAdLoaded);
    interstitial->OnAdFailedToLoad.Subscribe(this, &AdsManager::HandleFailedToReceiveAd);
    interstitial->OnAdOpening.Subscribe(this, &AdsManager::HandleAdOpened);
    interstitial->OnAdClosed.Subscribe(this, &AdsManager::HandleAdClosed);
    interstitial->OnAdLeavingApplication.Subscribe(this, &AdsManager::HandleAdLeavingApplication);
    retryDelay = 0.0f;
    retryAt = -1.0f;
    // Kept as a member because the retry in Update and ShowNorvik_Interstistial reuse it for later
    // loads of the same object.
    requestInterstitial = std::make_shared<ads::AdRequest>();
    interstitial->LoadAd(*requestInterstitial);
}

void AdsManager::RequestRewardBasedVideo() {
    if (!initialised) return;  // no consent yet
    if (!rewardBasedVideo) return;
    std::string unit = norvikRewardedVedioId;
    if (TestMode) {
        unit = testIds.rewardedVideoId;
        Log::Debug("Norvik Test RewardedVedio  Id Done");
    }
    // The one rewarded object serves every request, so the unit id travels with each load instead
    // of being fixed at creation.
    rewardBasedVideo->LoadAd(ads::AdRequest{}, unit);
}

// A success ends the run of failures: the pending retry is cancelled and the next failure starts
// again from the first delay.
void AdsManager::HandleAdLoaded() {
    retryDelay = 0.0f;
    retryAt = -1.0f;
    Log::Debug("HandleAdLoaded event received");
}

// Only schedules the retry; Update carries it out. With a first delay of 4 seconds and a cap of
// 30, failures in a row wait 4, 8, 16, 30 and 30 seconds.
void AdsManager::HandleFailedToReceiveAd(std::string message) {
    Log::Debug("HandleFailedToReceiveAd event received with message: " + message);
    // A network that is down would otherwise be asked again every frame: wait, twice as long each time, capped.
    retryDelay = retryDelay <= 0.0f ? retryFirstDelay : std::min(retryDelay * 2.0f, retryMaxDelay);
    retryAt = engine::Time::RealTime() + retryDelay;
}

void AdsManager::HandleAdOpened() { Log::Debug("HandleAdOpened event received"); }
// No reload is needed here, because ShowNorvik_Interstistial asks for the next advert right after
// showing one.
void AdsManager::HandleAdClosed() { Log::Debug("HandleAdClosed event received"); }
void AdsManager::HandleAdLeavingApplication() { Log::Debug("HandleAdLeavingApplication event received"); }

// Pays the reward stored by the latest rewarded request. Norvik and Pelmar report on this same
// channel, while Quenda has its own.
void AdsManager::HandleRewardBasedVideoRewarded() {
    _rewardedVedioResult = RewardedVedioResult::Completed;
    // The same test as the other channels: raising an empty channel is a reward nobody collects.
    if (onRewardedVedioCallBack.Count() == 0) return;
    onRewardedVedioCallBack.Raise(RewardedVedioResult::Completed, _rewardType, _valueOfReward);
}

// The reload hangs on closing and not on the reward, so a video closed early is replaced too.
void AdsManager::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

// The location passed in is ignored, as the game caches and shows at the default one only.
void AdsManager::CloseChastor_Interstitial(std::string) {
    if (auto* chastor = Networks().chastor.get()) {
        chastor->CacheInterstitial(kChastorLocation);
        chastor->CacheRewardedVideo(kChastorLocation);
    }
    Log::Debug("CloseChastor_Interstitial");
}

// ---------------------------------------------------------------- rewarded videos

void AdsManager::RememberReward(RewardType rewardType, std::int32_t value) {
    // One slot serves all the networks, so the latest request wins. If a Pelmar wait is pending
    // for a value of 50 and a second request asks for 100, the single video that follows pays 100.
    _rewardType = rewardType;
    _valueOfReward = value;
}

void AdsManager::ShowPelmarAdsRewardedVedio(RewardType rewardType, std::int32_t value) {
    if (!initialised) return;  // no consent yet
    RememberReward(rewardType, value);
    // A pending wait will show the video with the reward just stored; a second wait would show a second video.
    if (waitingForAd) return;
    StartCoroutine(WaitForAd());
}

// Looks once per frame until the video is ready or the limit passes. A wait begun at 100 seconds
// with a limit of 10 is dropped on the first check at or after 110. Readiness is tested before the
// deadline, so a video that is already there is shown even with a limit of zero. Both ways out
// clear waitingForAd, without which later requests would be ignored.
engine::Routine AdsManager::WaitForAd() {
    waitingForAd = true;
    const float giveUpAt = engine::Time::RealTime() + waitForAdLimit;
    while (!hasPelmarRewardedVedioAvailable()) {
        if (engine::Time::RealTime() >= giveUpAt) {
            waitingForAd = false;
            Log::Debug("Pelmar Rewarded Video did not become ready; the request is dropped");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    waitingForAd = false;
    // Show returns at once and the result comes when the viewer is done, by which time the manager
    // may be gone; the callback therefore checks the Ref before using it.
    engine::Ref<AdsManager> self(this);
    if (auto* pelmar = Networks().pelmar.get())
        pelmar->Show(placementId2, [self](ShowResult result) {
            if (AdsManager* live = self.Get()) live->HandleShowResult(result);
        });
    Log::Debug("Pelmar Rewarded Video Called hahaahha");
}

// When nothing is loaded, the call only asks for a video and the caller gets no result; the player
// has to ask again once it has arrived.
void AdsManager::ShowNorvikRewardedVedioAd(RewardType rewardType, std::int32_t value) {
    if (!initialised) return;  // no consent yet
    RememberReward(rewardType, value);
    if (hasNorvikRewardedVedioAvailable()) {
        rewardBasedVideo->Show();
        Log::Debug("Norvik Rewaded vedio Ad called");
    } else {
        RequestRewardBasedVideo();
        Log::Debug("ShowNorvikRewardedVedioAd is not Loaded ----- Zembric");
    }
}

void AdsManager::ShowRewardedVedioAd_Quenda(RewardType rewardType, std::int32_t value) {
    if (!initialised) return;  // no consent yet
    RememberReward(rewardType, value);
    auto* quenda = Networks().quenda.get();
    if (!quenda) return;
    quenda->LoadRewardedVideo();
    quenda->ShowRewardedVideo();
}

// With no subscriber on the Quenda channel, the completion is dropped before the stored result
// changes.
void AdsManager::onVideoCompleted() {
    if (onRewardedVedioCallBack_Quenda.Count() == 0) return;
    _rewardedVedioResult = RewardedVedioResult::Completed;
    onRewardedVedioCallBack_Quenda.Raise(RewardedVedioResult::Completed, _rewardType, _valueOfReward);
}

// Only Finished pays. Failed and Skipped are logged and leave the stored result as it was, and
// subscribers hear nothing of them.
void AdsManager::HandleShowResult(ShowResult result) {
    // Each at the level of what it is: a skip is the viewer's choice and a finished video a success, not errors.
    switch (result) {
        case ShowResult::Failed:
            return Log::Warning("The ad failed to be shown.");
        case ShowResult::Skipped:
            return Log::Info("The ad was skipped before reaching the end.");
        case ShowResult::Finished:
            Log::Info("The Pelmar Rewarded Vedio ad was successfully shown.");
            _rewardedVedioResult = RewardedVedioResult::Completed;
            if (onRewardedVedioCallBack.Count() == 0) return;
            onRewardedVedioCallBack.Raise(RewardedVedioResult::Completed, _rewardType, _valueOfReward);
            Log::Debug("Pelmar Rewarded Video Call Back ---- In Ads Manager");
            return;
    }
}

// ---------------------------------------------------------------- the ten moments

void AdsManager::PelmarIfReady() {
    // The readiness test keeps a fallback tied to its moment. Calling the show method
    // unconditionally would start its open-ended poll, and the video could appear long after the
    // moment had passed.
    if (hasPelmarSkipableVedio()) ShowPelmarSkipableVedio();
}

// The one moment that tries Pelmar first and falls back to Norvik.
void AdsManager::OnGamePause() {
    if (hasPelmarSkipableVedio()) ShowPelmarSkipableVedio();
    else ShowNorvik_Interstistial();  // loads one when none is ready
    Log::Debug("OnGamePause called ---- Zembric");
}

// Norvik first, then Pelmar, and nothing if neither is ready. The fallback does not ask Norvik for
// a load; that is left to the first request, the reload after each show and the retry in Update.
void AdsManager::OnGameComplete() {
    if (hasNorvik_Interstitial()) ShowNorvik_Interstistial();
    else PelmarIfReady();
    Log::Debug("OnGameComplete called ---- Zembric");
}

void AdsManager::OnGameFail() {
    if (hasNorvik_Interstitial()) ShowNorvik_Interstistial();
    else PelmarIfReady();
    Log::Debug("OnGameFail called ---- Zembric");
}

// Chastor first, then Pelmar. ShowChastor_Interstitial does not check for a cached advert itself,
// so the test here is what lets the fallback be chosen.
void AdsManager::OnMoreGames() {
    if (hasChastorInterstitial()) ShowChastor_Interstitial();
    else PelmarIfReady();
    Log::Debug("OnMoreGames called ---- Zembric");
}

void AdsManager::OnSettings() {
    if (hasChastorInterstitial()) ShowChastor_Interstitial();
    else PelmarIfReady();
    Log::Debug("OnSettings called ---- Zembric");
}

void AdsManager::OnReplay() {
    if (hasChastorInterstitial()) ShowChastor_Interstitial();
    else PelmarIfReady();
    Log::Debug("OnReplay called ---- Zembric");
}

// The banner is asked for whatever happens next; the full-screen choice after it is independent.
void AdsManager::OnMainMenu() {
    ShowBanner();
    if (hasChastorInterstitial()) ShowChastor_Interstitial();
    else PelmarIfReady();
    Log::Debug("OnMainMenu called ---- Zembric");
}

void AdsManager::OnNextButton() {
    if (hasNorvik_Interstitial()) ShowNorvik_Interstistial();
    else PelmarIfReady();
    Log::Debug("OnNextButton called ---- Zembric");
}

void AdsManager::OnLoadingGameplay() {
    if (hasNorvik_Interstitial()) ShowNorvik_Interstistial();
    else PelmarIfReady();
    Log::Debug("OnLoadingGameplay called ---- Zembric");
}

// Only offers an advert; leaving the game is up to the caller.
void AdsManager::OnExit() {
    if (hasChastorInterstitial()) ShowChastor_Interstitial();
    else PelmarIfReady();
    Log::Debug("OnExit called ---- Zembric");
}

// ---------------------------------------------------------------- registration

void AdsManager::Register(engine::TypeBuilder<AdsManager>& t) {
    // The strings below are the names by which scene files and handlers reach these methods. They
    // must keep their exact spelling, odd as some are: changing one cuts off whatever data still
    // uses it, with no compile error to show it.
    RegisterAdsManagerFields(t);
    t.Method("onVideoCompleted", &AdsManager::onVideoCompleted);
    t.Method("ShowPelmarSkipableVedio", &AdsManager::ShowPelmarSkipableVedio);
    t.Method("ShowNorvik_Interstistial", &AdsManager::ShowNorvik_Interstistial);
    t.Method("ShowChastor_Interstitial", &AdsManager::ShowChastor_Interstitial);
    t.Method("ShowInterstitialAd_Quenda", &AdsManager::ShowInterstitialAd_Quenda);
    t.Method("DestroyInterstialAd", &AdsManager::DestroyInterstialAd);
    t.Method("ShowBanner", &AdsManager::ShowBanner);
    t.Method("HideBanner", &AdsManager::HideBanner);
    t.Method("ShowTopBanner", &AdsManager::ShowTopBanner);
    t.Method("ShowBottomBanner", &AdsManager::ShowBottomBanner);
    t.Method("HideTopBanner", &AdsManager::HideTopBanner);
    t.Method("HideBottomBanner", &AdsManager::HideBottomBanner);
    t.Method("RequestBanner", &AdsManager::RequestBanner);
    t.Method("RequestInterstitial", &AdsManager::RequestInterstitial);
    t.Method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
    t.Method("OnGamePause", &AdsManager::OnGamePause);
    t.Method("OnGameComplete", &AdsManager::OnGameComplete);
    t.Method("OnGameFail", &AdsManager::OnGameFail);
    t.Method("OnMoreGames", &AdsManager::OnMoreGames);
    t.Method("OnSettings", &AdsManager::OnSettings);
    t.Method("OnReplay", &AdsManager::OnReplay);
    t.Method("OnMainMenu", &AdsManager::OnMainMenu);
    t.Method("OnNextButton", &AdsManager::OnNextButton);
    t.Method("OnLoadingGameplay", &AdsManager::OnLoadingGameplay);
    t.Method("OnExit", &AdsManager::OnExit);
}

}  // namespace game
