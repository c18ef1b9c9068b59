// The weapon screen played headless through the driver, with a fresh data folder, and short ways to its parts.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/TopBarController.h"
#include "game/screens/UpgradeMenuControler.h"
#include "game/screens/WeaponListController.h"
#include "game/screens/WeaponStatHudController.h"
#include "game/screens/WeaponsScreenController.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace weaponscreen {

class WeaponScreenTest : public scenario::ScenarioTest {
protected:
    /// Starts the game and opens the weapon screen; with `ads`, an ad manager lives beside the managers.
    void Open(bool ads = false) {
        Launch();
        Run("wait-scene MainMenu 6");
        // The first scene brings an ad manager; a screen that must work without one has it taken away.
        if (ads) game::PrivacyConsent::Accept();  // adverts wait for it
        if (ads && !game::AdsManager::Instance) engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
        if (!ads && game::AdsManager::Instance) {
            engine::Object::Destroy(&game::AdsManager::Instance->gameObject());
            Run("frames 1");
        }
        Run("load WeaponScreen\nframes 2");
        ASSERT_NE(Screen(), nullptr);
    }

    static engine::GameObject* Main() { return game::MainScripts(); }
    static game::CoinManager& Coins() { return *Main()->GetComponent<game::CoinManager>(); }
    static game::DiamondManager& Diamonds() { return *Main()->GetComponent<game::DiamondManager>(); }
    static game::WeaponsManager& Weapons() { return *Main()->GetComponent<game::WeaponsManager>(); }
    static game::ScreenManager& Screens() { return *Main()->GetComponent<game::ScreenManager>(); }

    template <class T>
    static T* At(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static game::WeaponsScreenController* Screen() { return At<game::WeaponsScreenController>("Canvas"); }
    static game::WeaponListController* List() { return At<game::WeaponListController>("Canvas/WeaponListPanel"); }
    static game::UpgradeMenuControler* Upgrades() { return At<game::UpgradeMenuControler>("Canvas/UpgradePanel"); }
    static game::WeaponStatHudController* Stats() { return At<game::WeaponStatHudController>("Canvas/StatPanel"); }

    static std::string TextAt(const std::string& path) {
        auto* t = At<engine::ui::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }
    /// The name of the rifle on the turntable.
    static std::string ModelName() {
        engine::GameObject* model = Screen()->SelectedWeapon.Get();
        return model ? model->name : "<none>";
    }
    /// Gives the player exactly these balances.
    static void SetWallet(int coins, int diamonds) {
        Coins().SetCoin(coins);
        Diamonds().SetDiamond(diamonds);
    }

    static constexpr const char* kList = "Canvas/WeaponListPanel";
    static constexpr const char* kUpgrades = "Canvas/UpgradePanel";
    static constexpr const char* kStore = "Canvas/Overlay/StorePopup";
};

}  // namespace weaponscreen
