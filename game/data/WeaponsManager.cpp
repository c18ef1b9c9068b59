// The rifle manager: the catalogue merged with the player's saved ownership and upgrade levels.
#include "game/data/WeaponsManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/ContentLoaders.h"
#include "game/data/KeepAside.h"
#include "game/data/SaveText.h"

namespace game {

namespace {
// Awake reads two stored values, the upgrades text and the selected name, then builds AllWeapons
// from the catalogue and lays the saved levels and ownership over it. Selection comes last because
// it searches that list. Later purchases change the shared weapon objects in place and write the
// whole list back as one text, so AllWeapons must be filled before anything is stored. An
// unreadable save and an unreadable catalogue are treated differently: the first is copied aside
// and replaced, the second stops the merge before the store is touched.
constexpr const char* kSaveKey = "UserUpgrades";
constexpr const char* kSelectedKey = "SelectedWeaponName";
constexpr const char* kDefaultWeapon = "Dragunov SVD";
constexpr const char* kCatalogue = "weapons";
}  // namespace

void WeaponsManager::Register(engine::TypeBuilder<WeaponsManager>& t) {
    t.Method("SelectWeapon", &WeaponsManager::SelectWeapon);
    t.Method("WeaponPurchased", &WeaponsManager::WeaponPurchased);
}

void WeaponsManager::Awake() {
    Instance = this;
    AllWeapons.clear();
    // The list has just been cleared, so the default text holds an empty "Weapons" array. A first
    // run therefore parses as a save with no rifles, not as a damaged one.
    SavedUserUpgrades = engine::PlayerPrefs::GetString(kSaveKey, CreateWeaponDataJson());
    SelectedWeaponName = engine::PlayerPrefs::GetString(kSelectedKey, kDefaultWeapon);
    ParseAllWeapons();
    SelectWeapon(SelectedWeaponName);
}

void WeaponsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string WeaponsManager::CreateWeaponDataJson() {
    nlohmann::ordered_json weapons = nlohmann::ordered_json::array();
    for (const auto& weapon : AllWeapons) {
        // try_emplace adds only the missing slots and leaves existing levels alone, so a rifle
        // with just Scope at 2 is written with Scope 2 and the other slots at 0.
        for (auto slot : Enums::kSavedSlotOrder) weapon->UpgradeLevels.try_emplace(slot, 0);
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["Name"] = weapon->Name;
        for (auto slot : Enums::kSavedSlotOrder) entry[Enums::ToString(slot)] = weapon->UpgradeLevels[slot];
        entry["Purchased"] = weapon->Purchased;
        weapons.push_back(std::move(entry));
    }
    std::string text = WriteSaveText(nlohmann::ordered_json::object({{"Weapons", std::move(weapons)}}));
    engine::Log::Debug(text);
    return text;
}

// The match is exact, including case, and the first rifle of that name wins. Callers must handle
// null for an unknown name.
WeaponPtr WeaponsManager::GetWeaponWithName(std::string_view name) const {
    for (std::size_t i = 0; i < AllWeapons.size(); ++i) {
        if (AllWeapons[i]->Name != name) continue;
        engine::Log::Debug("AllWeapons[i] is ::::::Weapon");
        return AllWeapons[i];
    }
    return nullptr;
}

void WeaponsManager::SelectWeapon(const std::string& name) {
    WeaponPtr weapon = GetWeaponWithName(name);
    // An unknown name leaves both the current selection and the stored name as they were.
    if (!weapon) return;
    SelectedWeapon = weapon;
    engine::PlayerPrefs::SetString(kSelectedKey, name);
}

void WeaponsManager::WeaponPurchased(const std::string& name) {
    WeaponPtr weapon = GetWeaponWithName(name);
    if (!weapon) return;
    weapon->Purchased = true;
    StoreUserUpgrades();
}

void WeaponsManager::UpgradePurchased(const WeaponUpgrade& upgrade) {
    if (!SelectedWeapon) {
        engine::Log::Warning("WeaponsManager: an upgrade was bought with no rifle selected; nothing changes");
        return;
    }
    // The level is replaced, not added to: buying a step with Level 3 gives 3 whatever the slot
    // held. SelectedWeapon points to the same object as the list entry, so the store below
    // includes the change.
    SelectedWeapon->UpgradeLevels[upgrade.Type] = upgrade.Level;
    StoreUserUpgrades();
}

void WeaponsManager::StoreUserUpgrades() { engine::PlayerPrefs::SetString(kSaveKey, CreateWeaponDataJson()); }

void WeaponsManager::ParseAllWeapons() {
    AllWeapons.clear();

    // The player's rifles by name. A damaged save is kept aside before anything is stored over it.
    std::map<std::string, UpgradeLevelParseHelper, std::less<>> saved;
    ReadSite saveSite(LogProblems(), kSaveKey);
    std::optional<std::vector<UpgradeLevelParseHelper>> entries;
    // An engaged but empty list means there is nothing to merge; a disengaged one means the text
    // could not be read. Only the second takes the keep-aside path.
    if (SavedUserUpgrades.empty()) {
        entries.emplace();  // nothing saved yet
    } else if (auto save = ParseDocument(SavedUserUpgrades, saveSite)) {
        entries = ReadUserUpgrades(*save, saveSite);
    }
    if (!entries) {
        // This must come before the store at the end of the method, which overwrites the same key.
        std::string kept = KeepSaveAside(kSaveKey, SavedUserUpgrades);
        engine::Log::Error("WeaponsManager: the saved rifles \"" + std::string(kSaveKey) + "\" cannot be read; they are kept under \"" +
                           kept + "\" and the rifles start from the catalogue");
    } else {
        for (auto& entry : *entries) {
            if (!saved.try_emplace(entry.Name, entry).second)
                engine::Log::Warning("WeaponsManager: \"" + entry.Name + "\" is saved twice in \"" + kSaveKey +
                                     "\"; the first entry is used");
        }
    }

    auto catalogue = LoadDocument(kCatalogue, LogProblems());
    if (!catalogue) {
        // Storing now would wipe the player's rifles with an empty list.
        engine::Log::Error("WeaponsManager: the rifle catalogue \"" + std::string(kCatalogue) +
                           "\" could not be read; no rifles, and the saved rifles are left as they are");
        return;
    }
    AllWeapons = ReadWeaponCatalogue(*catalogue, ReadSite(LogProblems(), kCatalogue));
    // The catalogue decides which rifles exist. One without a saved entry keeps its catalogue
    // state, and a saved name absent from the catalogue is not carried into the text stored below.
    for (const auto& weapon : AllWeapons) {
        auto it = saved.find(weapon->Name);
        if (it == saved.end()) continue;
        const UpgradeLevelParseHelper& e = it->second;
        weapon->UpgradeLevels = {{Enums::Upgrade::Ammo, e.Ammo},   {Enums::Upgrade::Body, e.Body},
                                 {Enums::Upgrade::Clip, e.Clip},   {Enums::Upgrade::Grip, e.Grip},
                                 {Enums::Upgrade::Muzzle, e.Muzzle}, {Enums::Upgrade::Scope, e.Scope}};
        weapon->Purchased = e.Purchased;
    }
    StoreUserUpgrades();
}

}  // namespace game
