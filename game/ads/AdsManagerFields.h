// The ad manager's fields that a scene file may set: one list for the build with adverts and the one without,
// so that the same scenes load in both.
#pragma once
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdsManager.h"

namespace game {

inline void RegisterAdsManagerFields(engine::TypeBuilder<AdsManager>& t) {
    t.Field("TestMode", &AdsManager::TestMode);
    t.Field("norvikAppId", &AdsManager::norvikAppId);
    t.Field("norvikBannerId", &AdsManager::norvikBannerId);
    t.Field("norvikInterstatialId", &AdsManager::norvikInterstatialId);
    t.Field("norvikRewardedVedioId", &AdsManager::norvikRewardedVedioId);
    t.Field("pelmargameId", &AdsManager::pelmargameId);
    t.Field("placementId1", &AdsManager::placementId1);
    t.Field("placementId2", &AdsManager::placementId2);
    t.Field("AppID", &AdsManager::AppID);
    t.Field("AppSignature", &AdsManager::AppSignature);
}

}  // namespace game
