// What the game calls on each of the four ad networks, and what it relies on hearing back. A real network's
// SDK or a local stand-in sits behind each interface; the manager never knows which.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace game::ads {

/// Norvik's ad request. The game never targets adverts, so a request carries nothing.
struct AdRequest {};

enum class AdPosition { Top, Bottom };

/// How Pelmar reports a video it was asked to show.
enum class PelmarShowResult { Failed, Skipped, Finished };

class PelmarNetwork {
public:
    virtual ~PelmarNetwork() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    /// Returns at once; `onResult` is called when the viewer is done with the video.
    virtual void Show(const std::string& placement, std::function<void(PelmarShowResult)> onResult) = 0;
};

class NorvikBanner {
public:
    virtual ~NorvikBanner() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class NorvikInterstitial {
public:
    virtual ~NorvikInterstitial() = default;
    virtual bool IsLoaded() const = 0;
    /// A load asked for while one is under way is the same load.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    engine::Event<> OnAdLoaded;
    engine::Event<std::string> OnAdFailedToLoad;  ///< The network's message.
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdClosed;
    engine::Event<> OnAdLeavingApplication;
};

/// The network's single rewarded-video object.
class NorvikRewardedVideo {
public:
    virtual ~NorvikRewardedVideo() = default;
    virtual bool IsLoaded() const = 0;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual void Show() = 0;

    engine::Event<> OnAdRewarded;  ///< The viewer watched to the end.
    engine::Event<> OnAdClosed;
};

class NorvikNetwork {
public:
    virtual ~NorvikNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<NorvikBanner> CreateBanner(const std::string& unitId, AdPosition position) = 0;
    virtual std::shared_ptr<NorvikInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    virtual NorvikRewardedVideo& RewardBasedVideo() = 0;
};

class ChastorNetwork {
public:
    static constexpr const char* kDefaultLocation = "Default";

    virtual ~ChastorNetwork() = default;
    virtual void Start(const std::string& appId, const std::string& appSignature) = 0;
    virtual void SetAutoCacheAds(bool on) = 0;
    virtual void CacheInterstitial(const std::string& location) = 0;
    virtual void CacheRewardedVideo(const std::string& location) = 0;
    virtual bool HasInterstitial(const std::string& location) const = 0;
    virtual void ShowInterstitial(const std::string& location) = 0;
    /// Whether any of the network's views is on screen now.
    virtual bool IsAnyViewVisible() const = 0;

    engine::Event<std::string> DidDismissInterstitial;  ///< With the location.
};

class QuendaNetwork {
public:
    virtual ~QuendaNetwork() = default;
    virtual void Initialize() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    /// The one listener told of completed rewarded videos; registering another replaces it.
    virtual void SetVideoListener(std::function<void()> onVideoCompleted) = 0;
    virtual void ShowSplash() = 0;
    /// Banners of the automatic type.
    virtual void AddBanner(AdPosition position) = 0;
    virtual void RemoveBanner(AdPosition position) = 0;
    virtual bool BannerExists(AdPosition position) const = 0;
    /// True when the network took the back press (it closed one of its views).
    virtual bool OnBackPressed(const std::string& objectName) = 0;
};

/// The four networks the game talks to. Process-wide, like the SDKs they stand for.
struct AdNetworkSet {
    /// Moves loads and views on by the real seconds given; empty for networks that run by themselves. First,
    /// so that what it keeps alive for the networks goes after them.
    std::function<void(float)> advance;
    std::unique_ptr<PelmarNetwork> pelmar;
    std::unique_ptr<NorvikNetwork> norvik;
    std::unique_ptr<ChastorNetwork> chastor;
    std::unique_ptr<QuendaNetwork> quenda;
};

class AdNetworks {
public:
    /// The installed set; the local stand-ins, built from the ad settings, unless something else was installed.
    static AdNetworkSet& Current();
    /// Replaces the whole set (a real SDK binding, or a test's own networks).
    static void Install(AdNetworkSet set);
    /// Forgets the set; the next Current() builds fresh stand-ins from the settings.
    static void Reset();
    /// Advances the stand-ins' loads and views on real time; several callers in one frame advance it once.
    static void Tick();
};

}  // namespace game::ads
