// The one ad manager: its reward channels, what each network has ready and the show requests.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/RewardedVideo.h"

namespace game {

/// Lives on its own persistent object; `Instance` is empty while no scene carries one, so every caller
/// checks it first. The networks behind the queries are not wired in yet: until they are, nothing is
/// ever ready and the show calls only remember the pending reward.
class AdsManager : public engine::Component {
public:
    using RewardVedio = game::RewardVedio;
    /// The Quenda channel's own name for the same callback.
    using RewardVedio_Quenda = game::RewardVedio;
    /// How Pelmar reports a video it was asked to show.
    enum class ShowResult { Failed, Skipped, Finished };

    static inline AdsManager* Instance = nullptr;

    bool TestMode = false;
    /// Pelmar and Norvik rewarded videos report here.
    RewardVedio onRewardedVedioCallBack;
    /// Quenda rewarded videos report here.
    RewardVedio onRewardedVedioCallBack_Quenda;
    RewardedVedioResult _rewardedVedioResult = RewardedVedioResult::Completed;
    RewardType _rewardType = RewardType::Gold;
    std::int32_t _valueOfReward = 0;

    std::string norvikAppId, norvikBannerId, norvikInterstatialId, norvikRewardedVedioId;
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

    // Rewarded videos: each remembers the reward kind and amount that the completion will report.
    void ShowPelmarAdsRewardedVedio(RewardType rewardType, std::int32_t value);
    void ShowNorvikRewardedVedioAd(RewardType rewardType, std::int32_t value);
    void ShowRewardedVedioAd_Quenda(RewardType rewardType, std::int32_t value);

    // Completions: only a finished video is reported, with the kind and amount of the pending request.
    /// Quenda's video listener.
    void onVideoCompleted();
    /// Pelmar's result callback for a rewarded video.
    void HandleShowResult(ShowResult result);

    /// Hides the bottom banner; no banner is requested while the networks are not wired in.
    void HideBanner();

    // The ten moments of play at which an interstitial or a video may be shown (AdsPlacement).
    void OnGamePause();
    void OnGameComplete();
    void OnGameFail();
    void OnMoreGames();
    void OnSettings();
    void OnReplay();
    void OnMainMenu();
    void OnNextButton();
    void OnLoadingGameplay();
    void OnExit();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<AdsManager>& t);

private:
    void RememberReward(RewardType rewardType, std::int32_t value);
};

void RegisterAdsTypes();

}  // namespace game
