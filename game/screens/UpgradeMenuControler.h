// The weapon screen's upgrade panel: one button per part of the equipped rifle, the preview of the part's next
// step and buying it with coins.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/data/Records.h"

namespace game {

class CoinManager;
class WeaponsManager;
class WeaponStatHudController;
class WeaponsScreenController;

class UpgradeMenuControler : public engine::Component {
public:
    engine::Ref<engine::ui::Button> MuzzleBtn, AmmoBtn, GripBtn, ScopeBtn, BodyBtn, ClipBtn;
    engine::Ref<engine::ui::Button> BuyBtn;  ///< Its child "Text" shows the price.
    engine::Ref<WeaponStatHudController> StatController;
    engine::Ref<WeaponsScreenController> WeaponScreenController;
    engine::Ref<engine::GameObject> StorePopup;

    WeaponUpgradePtr SelectedUpgrade;
    engine::Ref<WeaponsManager> WeaponMngr;
    engine::Ref<CoinManager> CoinMngr;

    void ShowUpgradeInfo(int type);
    void BuyUpgrade();
    void CheckAvailableUpdates();

    void Start() override;
    void OnDisable() override;

    static void Register(engine::TypeBuilder<UpgradeMenuControler>& t);

private:
    engine::ui::Button* ButtonFor(Enums::Upgrade part) const;
    void TakeManagers();
    void MarkPicked(int type);
};

}  // namespace game
