// The rifle manager: the catalogue, the user-upgrades save, selection and purchases.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Log.h"
#include "game/data/WeaponsManager.h"

namespace game::test {
namespace {

using WeaponsTest = DataTest;
using U = Enums::Upgrade;

// The save expected after a first launch: rifles in catalogue order, slots in a fixed order, and
// each "Purchased" taken from the catalogue. It is compared as a whole string, so a changed space
// or key order fails the tests that use it.
const char* kFreshSave =
    R"({"Weapons":[ {"Name":"Dragunov SVD", "Ammo":"0", "Body":"0", "Clip":"0", "Grip":"0", "Muzzle":"0", "Scope":"0", "Purchased":"true"}, )"
    R"({"Name":"M24", "Ammo":"0", "Body":"0", "Clip":"0", "Grip":"0", "Muzzle":"0", "Scope":"0", "Purchased":"false"}, )"
    R"({"Name":"Barrett M82", "Ammo":"0", "Body":"0", "Clip":"0", "Grip":"0", "Muzzle":"0", "Scope":"0", "Purchased":"false"} ]})";

TEST_F(WeaponsTest, AFreshInstallSelectsTheDragunovAndStoresEveryRifleAtLevelZero) {
    auto m = Launch(false, true, false);
    EXPECT_EQ(WeaponsManager::Instance, m.weapons);
    // The indexes used below need all three rifles, so a shorter list has to stop the test here.
    ASSERT_EQ(m.weapons->AllWeapons.size(), 3u);
    ASSERT_NE(m.weapons->SelectedWeapon, nullptr);
    EXPECT_EQ(m.weapons->SelectedWeapon->Name, "Dragunov SVD");
    EXPECT_EQ(m.weapons->SelectedWeaponName, "Dragunov SVD");
    // SavedUserUpgrades still holds the empty list while the stored key already lists three
    // rifles, so the two are not interchangeable after a launch.
    EXPECT_EQ(m.weapons->SavedUserUpgrades, R"({"Weapons":[  ]})");
    EXPECT_EQ(engine::PlayerPrefs::GetString("UserUpgrades"), kFreshSave);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedWeaponName"), "Dragunov SVD");

    const auto& m24 = m.weapons->AllWeapons[1];
    EXPECT_EQ(m24->Price, 1500);
    EXPECT_FLOAT_EQ(m24->BaseReloadTime, 3.5f);
    EXPECT_FALSE(m24->Purchased);
    EXPECT_EQ(m.weapons->AllWeapons[2]->PriceType, Enums::CoinType::Diamond);
    // The lookup with at() throws for a missing slot, so this also shows that every slot was given
    // an entry and not merely read as 0.
    for (const auto& w : m.weapons->AllWeapons)
        for (auto slot : Enums::kSavedSlotOrder) EXPECT_EQ(w->UpgradeLevels.at(slot), 0);

    // Steps by slot and level, slots in the order of their first step.
    const auto& svd = *m.weapons->AllWeapons[0];
    std::vector<U> slots;
    for (const auto& [slot, levels] : svd.WeaponUpgrades) slots.push_back(slot);
    // The order differs from that of the save, which begins with Ammo: the catalogue's steps
    // decide this one.
    EXPECT_EQ(slots, (std::vector<U>{U::Muzzle, U::Clip, U::Ammo}));
    EXPECT_EQ(svd.StepAt(U::Clip, 2)->ReloadTime, -0.5f);
    // A slot without steps answers with null, so callers must test the result before they use it.
    EXPECT_EQ(svd.StepAt(U::Scope, 1), nullptr);
}

TEST_F(WeaponsTest, PurchasesAndUpgradesAreStoredAndReadBackAfterARestart) {
    auto m = Launch(false, true, false);
    m.weapons->WeaponPurchased("M24");
    m.weapons->SelectWeapon("M24");
    m.weapons->UpgradePurchased(*m.weapons->AllWeapons[1]->StepAt(U::Scope, 1));
    EXPECT_EQ(m.weapons->SelectedWeapon->MaxZoom(), 8);
    // A step is applied to the selected rifle at its level, whatever rifle lists it.
    m.weapons->UpgradePurchased(*m.weapons->AllWeapons[0]->StepAt(U::Clip, 2));
    // Both this step and the Clip step come from the Dragunov's list but are meant for the
    // selected M24. The checks after the restart tell the two rifles apart.
    m.weapons->UpgradePurchased(*m.weapons->AllWeapons[0]->StepAt(U::Muzzle, 2));
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedWeaponName"), "M24");

    // The second launch has to rebuild its rifles from the stored text, so the levels checked
    // below prove the writing and the reading together.
    Restart();
    m = Launch(false, true, false);
    const auto& m24 = m.weapons->AllWeapons[1];
    // Compared as pointers: the selected rifle is the very entry of AllWeapons, so an upgrade
    // through one is seen through the other.
    EXPECT_EQ(m.weapons->SelectedWeapon, m24);
    EXPECT_TRUE(m24->Purchased);
    EXPECT_EQ(m24->UpgradeLevels.at(U::Scope), 1);
    EXPECT_EQ(m24->UpgradeLevels.at(U::Clip), 2);
    EXPECT_EQ(m24->UpgradeLevels.at(U::Muzzle), 2);
    EXPECT_EQ(m24->UpgradeLevels.at(U::Ammo), 0);
    EXPECT_EQ(m24->MaxZoom(), 8);
    EXPECT_EQ(m24->Stability(), 12);
    // The Dragunov lent its Clip step but keeps level 0, in memory as well as in the save.
    EXPECT_EQ(m.weapons->AllWeapons[0]->UpgradeLevels.at(U::Clip), 0);
}

TEST_F(WeaponsTest, AnUpgradeSetsTheLevelEvenWhenItIsLower) {
    auto m = Launch(false, true, false);
    auto& svd = *m.weapons->SelectedWeapon;
    // The level is set directly on the rifle, past the manager, to give the purchase of step 2
    // something higher to replace.
    svd.UpgradeLevels[U::Muzzle] = 4;
    m.weapons->UpgradePurchased(*svd.StepAt(U::Muzzle, 2));
    EXPECT_EQ(svd.UpgradeLevels.at(U::Muzzle), 2);
    EXPECT_EQ(svd.Damage(), 38);
    // The search names no rifle, yet it can match just the Dragunov's entry, as the other two
    // still store Muzzle at "0".
    EXPECT_NE(engine::PlayerPrefs::GetString("UserUpgrades").find(R"("Muzzle":"2")"), std::string::npos);
}

TEST_F(WeaponsTest, UnknownNamesChangeNothing) {
    auto m = Launch(false, true, false);
    std::string before = engine::PlayerPrefs::GetString("UserUpgrades");
    // With the key removed, any write would bring it back. Its absence after the call shows that
    // an unknown name stores nothing at all, not even an unchanged save.
    engine::PlayerPrefs::DeleteKey("UserUpgrades");
    m.weapons->WeaponPurchased("dragunov svd");  // names match exactly
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserUpgrades"));
    m.weapons->SelectWeapon("AWM");
    // A failed selection leaves the earlier rifle in place and does not clear it.
    EXPECT_EQ(m.weapons->SelectedWeapon->Name, "Dragunov SVD");
    EXPECT_EQ(m.weapons->GetWeaponWithName("AWM"), nullptr);
}

TEST_F(WeaponsTest, AStoredRifleThatNoLongerExistsSelectsNothingAndKeepsTheName) {
    // The name must be stored before Launch, because the selection is restored there.
    engine::PlayerPrefs::SetString("SelectedWeaponName", "AWM");
    auto m = Launch(false, true, false);
    EXPECT_EQ(m.weapons->SelectedWeapon, nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedWeaponName"), "AWM");
    // The capture begins after the launch, so the message found below comes from the refused
    // upgrade.
    engine::LogCapture log;
    m.weapons->UpgradePurchased(*m.weapons->AllWeapons[0]->StepAt(U::Muzzle, 1));  // no rifle to upgrade
    EXPECT_TRUE(log.Contains("no rifle selected"));
}

TEST_F(WeaponsTest, SavedEntriesAreMatchedByNameDroppedWhenGoneAndFirstWinsOnDuplicates) {
    engine::PlayerPrefs::SetString(
        "UserUpgrades",
        R"({"Weapons":[ {"Name":"Old Rifle", "Ammo":"3", "Purchased":"true"}, )"
        R"({"Name":"Barrett M82", "Ammo":"1", "Body":"2", "Clip":"3", "Grip":"4", "Muzzle":"5", "Scope":"6", "Purchased":"true"}, )"
        R"({"Name":"Barrett M82", "Ammo":"9", "Purchased":"false"} ]})");
    // Opened before Launch, since the duplicate is reported while the save is being read.
    engine::LogCapture log;
    auto m = Launch(false, true, false);
    EXPECT_TRUE(log.Contains("\"Barrett M82\" is saved twice"));
    const auto& barrett = m.weapons->AllWeapons[2];
    EXPECT_TRUE(barrett->Purchased);
    // The later entry is dropped whole and not merged: Ammo stays 1 rather than 9, and the rifle
    // stays purchased.
    EXPECT_EQ(barrett->UpgradeLevels, (std::map<U, int>{{U::Ammo, 1}, {U::Body, 2}, {U::Clip, 3}, {U::Grip, 4}, {U::Muzzle, 5}, {U::Scope, 6}}));
    EXPECT_TRUE(m.weapons->AllWeapons[0]->Purchased);   // new to the save: the catalogue's flag
    EXPECT_FALSE(m.weapons->AllWeapons[1]->Purchased);
    std::string stored = engine::PlayerPrefs::GetString("UserUpgrades");
    EXPECT_EQ(stored.find("Old Rifle"), std::string::npos);
    // The pattern runs on to the closing brackets, so it also shows that Barrett is the last entry
    // and that no second copy follows it.
    EXPECT_NE(stored.find(R"({"Name":"Barrett M82", "Ammo":"1", "Body":"2", "Clip":"3", "Grip":"4", "Muzzle":"5", "Scope":"6", "Purchased":"true"} ]})"),
              std::string::npos);
}

TEST_F(WeaponsTest, ACorruptSaveIsKeptAsideAndTheCatalogueFlagsApply) {
    const std::string cases[] = {
        R"({"Weapons":[ {"Name":"M24", "Purchased":"true")",           // cut off
        R"({"Weapons":{"Name":"M24"}})",                                 // wrong shape
        R"({"Weapons":[ {"Name":"M24", "Ammo":"many", "Purchased":"true"} ]})",  // a level that is no number
        R"({"Weapons":[ "M24" ]})",
        R"({"Weapons":[{"Name":"Dragunov SVD","Ammo":1e999}]})",         // a number no double holds
        std::string(30000, '[') + std::string(30000, ']'),                // nested past any sane depth
    };
    for (const auto& text : cases) {
        // Clears the copy set aside by the case before, which could otherwise pass for this one's.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetString("UserUpgrades", text);
        engine::LogCapture log;
        auto m = Launch(false, true, false);
        EXPECT_TRUE(log.Contains("cannot be read")) << text;
        // The rejected text is kept unchanged under a second key, before the main key is
        // overwritten with a new save.
        EXPECT_EQ(engine::PlayerPrefs::GetString("UserUpgrades.corrupt"), text);
        EXPECT_EQ(engine::PlayerPrefs::GetString("UserUpgrades"), kFreshSave) << text;
        // One bad value rejects the whole save: the case with "many" marks the M24 as purchased,
        // and even that flag is not taken over.
        EXPECT_FALSE(m.weapons->AllWeapons[1]->Purchased);
        // Each case ends with a restart, so the next text is read by a launch of its own.
        Restart();
    }
}

TEST_F(WeaponsTest, CreateWeaponDataJsonOfNoRiflesIsAnEmptyList) {
    auto m = Launch(false, true, false);
    // Emptying the list by hand reaches the writer without a catalogue. The result equals the text
    // that a fresh install starts from.
    m.weapons->AllWeapons.clear();
    EXPECT_EQ(m.weapons->CreateWeaponDataJson(), R"({"Weapons":[  ]})");
}

}  // namespace
}  // namespace game::test
