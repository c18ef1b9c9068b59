// The rifle catalogue with the player's rifles and upgrade levels, and the selected rifle.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/Records.h"

namespace game {

class WeaponsManager : public engine::Component {
public:
    static inline WeaponsManager* Instance = nullptr;

    std::vector<WeaponPtr> AllWeapons;
    /// The user-upgrades text as read from the store at creation.
    std::string SavedUserUpgrades;
    /// The selected rifle's name as read from the store at creation.
    std::string SelectedWeaponName;
    /// None until a selection succeeds.
    WeaponPtr SelectedWeapon;

    /// The user-upgrades text of AllWeapons (written to the debug log); gives every rifle without levels
    /// its six slots at level 0.
    std::string CreateWeaponDataJson();
    WeaponPtr GetWeaponWithName(std::string_view name) const;
    void SelectWeapon(const std::string& name);
    /// Marks the rifle owned and stores the user upgrades; the caller has taken the payment.
    void WeaponPurchased(const std::string& name);
    /// Sets the selected rifle's slot to the step's level and stores the user upgrades.
    void UpgradePurchased(const WeaponUpgrade& upgrade);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<WeaponsManager>& t);

private:
    void ParseAllWeapons();
    void StoreUserUpgrades();
};

}  // namespace game
