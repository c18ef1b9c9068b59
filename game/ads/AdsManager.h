// The one ad manager: its reward channels, the ten moments of play, what each network has ready and the show
// requests. With LONGSHOT_ADS=OFF the type still exists (scenes name it) but never becomes the instance.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/RewardedVideo.h"

#ifndef LONGSHOT_ADS
#define LONGSHOT_ADS 1
#endif

namespace game {

/// The ten moments at which a screen says an advert may be shown now.
class AdsPlacement {
public:
    virtual ~AdsPlacement() = default;
    virtual void OnGamePause() = 0;
    virtual void OnGameComplete() = 0;
    virtual void OnGameFail() = 0;
    virtual void OnMoreGames() = 0;
    virtual void OnSettings() = 0;
    virtual void OnReplay() = 0;
    virtual void OnMainMenu() = 0;
    virtual void OnNextButton() = 0;
    virtual void OnLoadingGameplay() = 0;
    virtual void OnExit() = 0;
};

/// Lives on its own persistent object; `Instance` is empty while no scene carries one (and always in a build
/// without adverts), so every caller checks it first. Every show request returns at once. Until the privacy
/// policy is accepted the networks are not started and every request and show is a no-op.
class AdsManager : public engine::Component, public AdsPlacement {
public:
    using RewardVedio = game::RewardVedio;
    /// The Quenda channel's own name for the same callback.
    using RewardVedio_Quenda = game::RewardVedio;
    /// How Pelmar reports a video it was asked to show.
    using ShowResult = ads::PelmarShowResult;

    /// Whether this build carries the manager and its networks at all.
    static constexpr bool kBuilt = LONGSHOT_ADS != 0;

    bool TestMode = false;
    static inline AdsManager* Instance = nullptr;
    /// Pelmar and Norvik rewarded videos report here.
    RewardVedio onRewardedVedioCallBack;
    /// Quenda rewarded videos report here.
    RewardVedio onRewardedVedioCallBack_Quenda;
    RewardedVedioResult _rewardedVedioResult = RewardedVedioResult::Completed;
    RewardType _rewardType = RewardType::Gold;
    std::int32_t _valueOfReward = 0;

    std::string norvikAppId, norvikBannerId, norvikInterstatialId, norvikRewardedVedioId;
    std::shared_ptr<ads::NorvikBanner> bannerView;
    std::shared_ptr<ads::NorvikInterstitial> interstitial;
    ads::NorvikRewardedVideo* rewardBasedVideo = nullptr;
    std::shared_ptr<ads::AdRequest> requestInterstitial;
    std::string pelmargameId;
    std::string placementId1 = "video";
    std::string placementId2 = "rewardedVideo";
    std::string AppID, AppSignature;

    // Availability: no side effects.
    bool hasPelmarSkipableVedio() const;
    bool hasPelmarRewardedVedioAvailable() const;
    bool hasNorvik_Interstitial() const;
    bool hasNorvikRewardedVedioAvailable() const;
    bool hasChastorInterstitial() const;

    // Show operations.
    void ShowPelmarSkipableVedio();
    void ShowNorvik_Interstistial();
    void ShowChastor_Interstitial();
    /// Shows the Chastor interstitial and, when 2 s of game time later none of its views is up, Norvik's.
    engine::Routine ChastorCouroutine();
    void ShowInterstitialAd_Quenda();
    void DestroyInterstialAd();
    void ShowBanner();
    void HideBanner();
    void ShowTopBanner();
    void ShowBottomBanner();
    void HideTopBanner();
    void HideBottomBanner();

    // Norvik requests.
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();

    // Rewarded videos: each remembers the reward kind and amount that the completion will report.
    void ShowPelmarAdsRewardedVedio(RewardType rewardType, std::int32_t value);
    void ShowNorvikRewardedVedioAd(RewardType rewardType, std::int32_t value);
    void ShowRewardedVedioAd_Quenda(RewardType rewardType, std::int32_t value);

    /// Polls Pelmar's skippable placement every 0.25 s of game time and shows it once ready.
    engine::Routine ShowAdWhenReady();
    /// Polls Pelmar's rewarded placement frame by frame and shows it once ready, reporting to HandleShowResult.
    engine::Routine WaitForAd();
    /// Whether a WaitForAd routine is pending; a new rewarded request joins it rather than starting another.
    bool IsWaitingForAd() const { return waitingForAd; }
    bool IsWaitingForSkippable() const { return waitingForSkippable; }

    // Completions: only a finished video is reported, with the kind and amount of the pending request.
    /// Quenda's video listener.
    void onVideoCompleted();
    /// Pelmar's result callback for a rewarded video.
    void HandleShowResult(ShowResult result);

    // The ten moments of play (AdsPlacement).
    void OnGamePause() override;
    void OnGameComplete() override;
    void OnGameFail() override;
    void OnMoreGames() override;
    void OnSettings() override;
    void OnReplay() override;
    void OnMainMenu() override;
    void OnNextButton() override;
    void OnLoadingGameplay() override;
    void OnExit() override;

    /// Real seconds before the next reload of a Norvik interstitial that failed to load; 0 when none is due.
    float InterstitialRetryDelay() const { return retryDelay; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<AdsManager>& t);

private:
    void RememberReward(RewardType rewardType, std::int32_t value);
    /// Starts the networks; `withSplash` asks for the launch splash (not when the consent came mid-launch).
    void Initialise(bool withSplash);
    void OnConsent();
    void ApplySettings();
    void InitialisePelmar();
    void InitialiseNorvik();
    void InitialiseChastor();
    void InitialiseQuenda();
    /// The fallback shared by most moments: a Pelmar skippable video, when one is ready.
    void PelmarIfReady();

    // Network notifications.
    void HandleAdLoaded();
    void HandleFailedToReceiveAd(std::string message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeavingApplication();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void CloseChastor_Interstitial(std::string location);

    // Set by the routines themselves: a routine may end inside the StartCoroutine call that began it.
    bool waitingForAd = false, waitingForSkippable = false;
    bool initialised = false;  ///< The networks were started: the consent is given.
    bool splashAsked = false;
    float retryDelay = 0.0f;  ///< The wait before the pending reload; doubles per failure up to the cap.
    float retryAt = -1.0f;    ///< Real time of the pending reload; < 0 when none is pending.
    float retryFirstDelay = 1.0f, retryMaxDelay = 64.0f;
    float waitForAdLimit = 30.0f;
    ads::NorvikIds testIds;  ///< From the settings: replace the configured Norvik ids in test mode.
};

void RegisterAdsTypes();

}  // namespace game
