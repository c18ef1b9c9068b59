// Registers the advert component types by the names scenes and templates use.
#include "game/ads/AdsManager.h"
#include "game/ads/CallAds.h"
#include "game/ads/HouseAdView.h"
#include "game/ads/QuendaComponents.h"

namespace game {

void RegisterAdsTypes() {
    engine::TypeRegistry::Register<AdsManager>("AdsManager");
    engine::TypeRegistry::Register<QuendaBannerPlugin>("QuendaBannerPlugin");
    engine::TypeRegistry::Register<QuendaBackPlugin>("QuendaBackPlugin");
    engine::TypeRegistry::Register<QuendaAdsManager>("QuendaAdsManager");
    engine::TypeRegistry::Register<CallAds>("CallAds");
    engine::TypeRegistry::Register<AdsOnly>("AdsOnly");
    engine::TypeRegistry::Register<ads::HouseAdView>("HouseAdView");
}

}  // namespace game
