// The local stand-ins for the four ad networks: nothing leaves the device, every advert is a house advert.
// Tests reach them through these types to read what was loaded and shown.
#pragma once
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "game/ads/AdNetworks.h"
#include "game/ads/StandInSlot.h"

namespace game::ads {

/// The templates of the house adverts.
struct HouseAdTemplates {
    static constexpr const char* kInterstitial = "Ads/Interstitial";
    static constexpr const char* kVideo = "Ads/RewardedVideo";
    static constexpr const char* kBanner = "Ads/Banner";
};

/// Puts a banner strip at the top or the bottom of the screen; nullptr when its template is broken.
HouseAdView* OpenBanner(const std::string& label, AdPosition position);

// Holds one slot for each configured placement. The answer to a shown advert starts that
// placement's next load, so this class offers no load call.
class StandInPelmar final : public PelmarNetwork {
public:
    StandInPelmar(const AdsSettings& settings, std::mt19937& rolls) : settings(settings), rolls(rolls) {}
    ~StandInPelmar() override;
    bool IsSupported() const override { return settings.pelmarSupported; }
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement, std::function<void(PelmarShowResult)> onResult) override;
    void Advance(float seconds);
    // Returns nullptr for an unknown name. The pointer is good until the next Initialize, which
    // replaces the slots.
    StandInSlot* Placement(const std::string& name);
    /// Whether the placement's videos earn a reward (the network's own setting for each placement).
    bool IsRewarded(const std::string& placement) const;
    bool Initialized() const { return initialized; }

private:
    // Refers into StandInNetworks, which has to outlive this object.
    const AdsSettings& settings;
    std::mt19937& rolls;
    // Empty until Initialize fills it, so lookups before that find nothing.
    std::map<std::string, std::unique_ptr<StandInSlot>> placements;
    bool initialized = false;
};

// Uses its slot only for loading and opens the strip itself, so the slot reaches Loaded and stays
// there. Ask this class's IsVisible, not the slot's, whether the banner is on screen.
class StandInNorvikBanner final : public NorvikBanner {
public:
    StandInNorvikBanner(const AdsSettings& settings, std::mt19937& rolls, AdPosition position);
    ~StandInNorvikBanner() override;
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    void Advance(float seconds);
    bool IsVisible() const;
    StandInSlot& Slot() { return slot; }

private:
    void Present();
    StandInSlot slot;
    AdPosition position;
    // Gives null while nothing is shown, and also when the view was destroyed from elsewhere, in
    // which case Show can open a new one.
    engine::Ref<HouseAdView> view;
    bool hidden = true;  ///< Until the game asks for it: a banner would cover the menus' bottom bars.
};

// Wraps one slot, turns its answers into events, and holds back a load requested while an advert
// is on screen.
class StandInNorvikInterstitial final : public NorvikInterstitial {
public:
    StandInNorvikInterstitial(const AdsSettings& settings, std::mt19937& rolls) : slot("Norvik interstitial", settings.norvikStandIn, rolls) {}
    // The slot's callbacks capture this object, so a shown view is closed before the members go.
    ~StandInNorvikInterstitial() override { slot.Reset(); }
    bool IsLoaded() const override { return slot.IsLoaded(); }
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Destroy() override;
    void Advance(float seconds) { slot.Advance(seconds); }
    StandInSlot& Slot() { return slot; }

private:
    StandInSlot slot;
    // Set by a LoadAd during a showing; cleared when the view answers and the held load starts.
    bool loadAfterClose = false;
};

// Loading raises no event here, whether it succeeds or fails, so callers have to check IsLoaded.
class StandInNorvikRewardedVideo final : public NorvikRewardedVideo {
public:
    StandInNorvikRewardedVideo(const AdsSettings& settings, std::mt19937& rolls)
        : settings(settings), slot("Norvik rewarded video", settings.norvikStandIn, rolls) {}
    ~StandInNorvikRewardedVideo() override { slot.Reset(); }
    bool IsLoaded() const override { return slot.IsLoaded(); }
    void LoadAd(const AdRequest& request, const std::string& unitId) override;
    void Show() override;
    StandInSlot& Slot() { return slot; }

private:
    const AdsSettings& settings;
    StandInSlot slot;
};

// Banners and interstitials belong to the callers that create them, while the single rewarded
// video is a member and lives as long as the network.
class StandInNorvik final : public NorvikNetwork {
public:
    StandInNorvik(const AdsSettings& settings, std::mt19937& rolls)
        : rewarded(settings, rolls), settings(settings), rolls(rolls) {}
    void Initialize(const std::string& appId) override { this->appId = appId; }
    std::shared_ptr<NorvikBanner> CreateBanner(const std::string& unitId, AdPosition position) override;
    std::shared_ptr<NorvikInterstitial> CreateInterstitial(const std::string& unitId) override;
    NorvikRewardedVideo& RewardBasedVideo() override { return rewarded; }
    void Advance(float seconds);

    std::string appId;
    std::vector<std::string> unitIdsUsed;  ///< Every unit id a banner or an interstitial was created with.
    // Weak so that tracking a banner does not keep it alive. Advance removes expired entries;
    // until then a lock may give null.
    std::vector<std::weak_ptr<StandInNorvikBanner>> banners;
    std::vector<std::weak_ptr<StandInNorvikInterstitial>> interstitials;
    // Declared before the settings and rolls members, so the constructor has to build it from its
    // parameters, not from those members.
    StandInNorvikRewardedVideo rewarded;

private:
    const AdsSettings& settings;
    std::mt19937& rolls;
};

// Has one interstitial slot whatever location is named: after loading for one location,
// HasInterstitial is true for every other as well.
class StandInChastor final : public ChastorNetwork {
public:
    StandInChastor(const AdsSettings& settings, std::mt19937& rolls)
        : interstitial("Chastor interstitial", settings.chastor, rolls), rewarded("Chastor rewarded video", settings.chastor, rolls) {}
    ~StandInChastor() override;
    void Start(const std::string& appId, const std::string& appSignature) override;
    void SetAutoCacheAds(bool on) override { autoCache = on; }
    void CacheInterstitial(const std::string& location) override { interstitial.Load(); }
    void CacheRewardedVideo(const std::string& location) override { rewarded.Load(); }
    bool HasInterstitial(const std::string& location) const override { return interstitial.IsLoaded(); }
    void ShowInterstitial(const std::string& location) override;
    bool IsAnyViewVisible() const override { return interstitial.IsVisible() || rewarded.IsVisible(); }
    void Advance(float seconds);

    std::string appId, appSignature;
    // Decides whether a dismissed interstitial loads the next one. Changing it starts no load by
    // itself.
    bool autoCache = false;
    StandInSlot interstitial, rewarded;
};

// Runs three slots that load and fail by the rolls, and two banners that open at once without any
// load.
class StandInQuenda final : public QuendaNetwork {
public:
    StandInQuenda(const AdsSettings& settings, std::mt19937& rolls)
        : splash("Quenda splash", settings.quenda, rolls), interstitial("Quenda interstitial", settings.quenda, rolls),
          rewarded("Quenda rewarded video", settings.quenda, rolls), settings(settings) {}
    ~StandInQuenda() override;
    void Initialize() override;
    void LoadInterstitial() override { interstitial.Load(); }
    void ShowInterstitial() override;
    void LoadRewardedVideo() override { rewarded.Load(); }
    void ShowRewardedVideo() override;
    // Holds one listener: a new one replaces the old, an empty function silences it, and
    // Initialize clears it.
    void SetVideoListener(std::function<void()> onVideoCompleted) override { listener = std::move(onVideoCompleted); }
    void ShowSplash() override;
    void AddBanner(AdPosition position) override;
    void RemoveBanner(AdPosition position) override;
    bool BannerExists(AdPosition position) const override;
    bool OnBackPressed(const std::string& objectName) override;
    void Advance(float seconds);

    // Counts requests since the last Initialize, including those that showed nothing.
    int splashRequests = 0;
    // These count calls, not banners: adding twice at the same edge gives 2. Initialize does not
    // zero them.
    int bannersAdded = 0, bannersRemoved = 0;
    std::vector<std::string> backPressesFrom;
    StandInSlot splash, interstitial, rewarded;
    bool HasListener() const { return static_cast<bool>(listener); }

private:
    const AdsSettings& settings;
    std::function<void()> listener;
    engine::Ref<HouseAdView> topBanner, bottomBanner;
    // What the game asked for, kept apart from the views because a view can be gone while its flag
    // is still set.
    bool hasTop = false, hasBottom = false;
    // True while a requested splash waits for its load to finish.
    bool splashWanted = false;
};

/// The whole stand-in set with the settings and the rolls it shares.
struct StandInNetworks {
    // The networks keep references to the settings and the rolls, so both must stay at the same
    // address while the networks live.
    AdsSettings settings;
    std::mt19937 rolls;
    // These pointers do not own: the set returned by Build owns the networks, and the pointers are
    // good only as long as it is.
    StandInPelmar* pelmar = nullptr;
    StandInNorvik* norvik = nullptr;
    StandInChastor* chastor = nullptr;
    StandInQuenda* quenda = nullptr;

    /// Builds the four stand-ins from the settings into an installable set; `out` keeps typed pointers.
    static AdNetworkSet Build(std::shared_ptr<StandInNetworks> out);
    /// The stand-ins currently installed, or nullptr when something else was installed.
    static StandInNetworks* Installed();
};

}  // namespace game::ads
