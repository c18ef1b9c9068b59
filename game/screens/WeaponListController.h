// The weapon screen's rifle list: pick a rifle to see it, buy it with coins or diamonds, equip it.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"
#include "game/data/Records.h"

namespace game {

class CoinManager;
class DiamondManager;
class WeaponsManager;
class WeaponsScreenController;

class WeaponListController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BuyBtn;  ///< Its child "Text" shows the price.
    engine::Ref<engine::ui::Button> SelectBtn;
    engine::Ref<WeaponsScreenController> WeaponScrnCtrl;
    engine::Ref<engine::GameObject> StorePopup;

    WeaponPtr selected;
    engine::Ref<WeaponsManager> WeaponsMngr;
    engine::Ref<CoinManager> CoinMngr;
    engine::Ref<DiamondManager> DiamondMngr;

    void WeaponSelected(std::string name);
    void BuySelectedWeapon();
    void ChangeWeapon();
    /// Rewrites each entry's status: its price while not owned, a mark on the equipped rifle.
    void RefreshEntries();

    void Start() override;

    static void Register(engine::TypeBuilder<WeaponListController>& t);

private:
    void TakeManagers();
};

}  // namespace game
