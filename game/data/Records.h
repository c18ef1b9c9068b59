// The game's content records: rifles and their upgrade steps, the campaign tree, rewards and languages.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/Enums.h"

namespace game {

/// A small map that keeps its entries in insertion order; the rifle statistics add steps in load order.
template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        for (auto& e : entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    /// The entry for `key`, added at the end when missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return entries.emplace_back(key, V{}).second;
    }
    /// Adds an entry; false (and nothing changes) when the key is already present.
    bool Insert(const K& key, V value) {
        if (Contains(key)) return false;
        entries.emplace_back(key, std::move(value));
        return true;
    }
    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<Entry> entries;
};

// ---- rifles ----

struct BaseWeapon {
    std::string Name;
    std::int32_t Price = 0;
    Enums::CoinType PriceType = Enums::CoinType::Gold;
    std::int32_t BaseDamage = 0;
    std::int32_t BaseRange = 0;
    std::int32_t BaseStability = 0;
    std::int32_t BaseMaxZoom = 0;
    std::int32_t BaseClipSize = 0;
    float BaseReloadTime = 0.0f;
    bool Purchased = false;

    template <class V>
    void Fields(V& v) {
        v("Name", Name), v("Price", Price), v("PriceType", PriceType), v("BaseDamage", BaseDamage);
        v("BaseRange", BaseRange), v("BaseStability", BaseStability), v("BaseMaxZoom", BaseMaxZoom);
        v("BaseClipSize", BaseClipSize), v("BaseReloadTime", BaseReloadTime), v("Purchased", Purchased);
    }
};

/// The statistic changes of one upgrade step, added while the step is owned; values may be negative.
struct BaseWaponUpgrade {
    std::int32_t Damage = 0;
    std::int32_t Range = 0;
    std::int32_t Stability = 0;
    std::int32_t MaxZoom = 0;
    std::int32_t ClipSize = 0;
    float ReloadTime = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("Damage", Damage), v("Range", Range), v("Stability", Stability), v("MaxZoom", MaxZoom);
        v("ClipSize", ClipSize), v("ReloadTime", ReloadTime);
    }
};

struct WeaponUpgrade : BaseWaponUpgrade {
    Enums::Upgrade Type = Enums::Upgrade::Muzzle;
    std::int32_t Level = 0;
    std::int32_t Price = 0;  ///< In coins.

    template <class V>
    void Fields(V& v) {
        BaseWaponUpgrade::Fields(v);
        v("Type", Type), v("Level", Level), v("Price", Price);
    }
};
using WeaponUpgradePtr = std::shared_ptr<WeaponUpgrade>;

struct Weapon : BaseWeapon {
    /// The player's level per slot; 0 means nothing bought. Every slot is present once the catalogue is loaded.
    std::map<Enums::Upgrade, std::int32_t> UpgradeLevels;
    /// The catalogue's steps by slot and level, in load order; a slot without steps has no entry.
    OrderedMap<Enums::Upgrade, OrderedMap<std::int32_t, WeaponUpgradePtr>> WeaponUpgrades;

    /// The owned level of a slot (0 when the slot has no entry).
    std::int32_t LevelOf(Enums::Upgrade slot) const;
    /// The catalogue step of a slot at a level, or nullptr.
    WeaponUpgradePtr StepAt(Enums::Upgrade slot, std::int32_t level) const;

    // The six statistics: the base value plus every step whose level is at or below the owned level of its
    // slot. Computed afresh on each read, never clamped.
    std::int32_t Damage() const;
    std::int32_t Range() const;
    std::int32_t Stability() const;
    std::int32_t MaxZoom() const;
    std::int32_t ClipSize() const;
    float ReloadTime() const;

private:
    template <class T>
    T Total(T base, T BaseWaponUpgrade::*field) const;
};
using WeaponPtr = std::shared_ptr<Weapon>;

/// One rifle entry of the user-upgrades save as it is read back.
struct UpgradeLevelParseHelper {
    std::int32_t Ammo = 0;
    std::int32_t Muzzle = 0;
    std::int32_t Body = 0;
    std::int32_t Grip = 0;
    std::int32_t Scope = 0;
    std::int32_t Clip = 0;
    std::string Name;
    bool Purchased = false;

    template <class V>
    void Fields(V& v) {
        v("Ammo", Ammo), v("Muzzle", Muzzle), v("Body", Body), v("Grip", Grip), v("Scope", Scope), v("Clip", Clip);
        v("Name", Name), v("Purchased", Purchased);
    }
};

// ---- campaign ----

struct RewardVO {
    std::int32_t Coin = 0;
    std::int32_t Energy = 0;
    std::int32_t Diamond = 0;  ///< Paid with the coins; the campaign gives them for the first win of a group's finale.

    template <class V>
    void Fields(V& v) {
        v("Coin", Coin), v("Energy", Energy), v("Diamond", Diamond);
    }
};

struct Mission {
    std::string Name;
    std::string Description;
    std::string Goal;
    std::string FailMessage;
    std::string SuccessMessage;
    std::int32_t EnergyConsume = 0;
    std::int32_t Id = 0;  ///< Equals the mission's position in its group.
    std::int32_t Health = 0;
    bool Completed = false;
    RewardVO FirstReward;
    RewardVO ReplayReward;

    template <class V>
    void Fields(V& v) {
        v("Name", Name), v("Description", Description), v("Goal", Goal), v("FailMessage", FailMessage);
        v("SuccessMessage", SuccessMessage), v("EnergyConsume", EnergyConsume), v("Id", Id), v("Health", Health);
        v("Completed", Completed);
    }
};
using MissionPtr = std::shared_ptr<Mission>;

struct MissionGroup {
    std::string Name;
    std::int32_t Id = 0;  ///< Unique within its city; looked up by value.
    bool Completed = false;
    bool ShowTarget = false;
    std::vector<MissionPtr> Missions;

    template <class V>
    void Fields(V& v) {
        v("Name", Name), v("Id", Id), v("Completed", Completed), v("ShowTarget", ShowTarget);
    }
};
using MissionGroupPtr = std::shared_ptr<MissionGroup>;

struct City {
    std::string Name;
    std::int32_t Id = 0;  ///< Equals the city's position in the campaign.
    std::vector<MissionGroupPtr> MissionGroups;

    template <class V>
    void Fields(V& v) {
        v("Name", Name), v("Id", Id);
    }
};
using CityPtr = std::shared_ptr<City>;

// ---- languages ----

struct Language {
    std::string Name;
    std::int32_t Id = 0;
    std::string LevelJsonName;
    std::map<std::string, std::string, std::less<>> Words;

    template <class V>
    void Fields(V& v) {
        v("Name", Name), v("Id", Id), v("LevelJsonName", LevelJsonName);
    }
};
using LanguagePtr = std::shared_ptr<Language>;

}  // namespace game
