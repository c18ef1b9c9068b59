// Buying rifles in their own currency and upgrade steps in coins, through the screen's buttons: a balance
// exactly equal to the price is enough, a diamond rifle is never paid in coins, a refusal opens the store saying which balance is short.
#include <gtest/gtest.h>

#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

// Each case goes through the real buttons: reload the screen, set the wallet, open the list, pick
// the rifle, press buy. It then checks ownership, both balances and the store. Purchases outlast
// the reload, so a row that buys a rifle has to come after the rows that are refused it.
TEST_F(WeaponScreenTest, RiflesArePaidInTheirOwnCurrencyWhenTheBalanceReachesThePrice) {
    struct Case {
        const char* what;
        int entry;  // position in the list
        const char* rifle;
        int coins, diamonds;
        bool bought;
        int coinsAfter, diamondsAfter;
        const char* shortNote;  // what the store says is short; nullptr when bought
        bool exchange;          // whether the store offers the exchange (it spends diamonds)
    };
    // Refusals first: a bought rifle stays bought for the cases after it.
    const Case cases[] = {
        {"one coin short", 1, "Remington M24", 1799, 500, false, 1799, 500, "Not enough coins", true},
        {"diamonds short, coins would cover it", 5, "PGM Hecate II", 100000, 39, false, 100000, 39, "Not enough diamonds", false},
        {"coins exactly the price", 1, "Remington M24", 1800, 7, true, 0, 7, nullptr, false},
        {"diamonds exactly the price", 5, "PGM Hecate II", 250, 40, true, 250, 0, nullptr, false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading gives each case a fresh screen, with the list and the store popup closed. The
        // wallet is set after it and before the list is opened.
        Run("load WeaponScreen\nframes 2");
        SetWallet(c.coins, c.diamonds);
        Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
        EXPECT_EQ(Screens().ActiveScreen, game::Enums::Screen::WeaponBuy);
        std::string entry = std::string(kList) + "/Entry" + std::to_string(c.entry);
        Run("tap " + entry + "\nframes 2");
        EXPECT_EQ(ModelName(), c.rifle);
        // The label is compared with the catalogue, but the table above has its own numbers: 1799
        // refused and 1800 spent down to 0 fix the Remington at 1800 coins, and 39 and 40 fix the
        // Hecate at 40 diamonds. Changing either price means changing those rows too.
        EXPECT_EQ(TextAt(entry + "/Status"), std::to_string(Weapons().GetWeaponWithName(c.rifle)->Price));
        ASSERT_TRUE(Shown(std::string(kList) + "/BuyButton"));
        EXPECT_EQ(TextAt(std::string(kList) + "/BuyButton/Text"), std::to_string(Weapons().GetWeaponWithName(c.rifle)->Price));
        // The two icon checks are opposites, so exactly one currency is shown on the button.
        bool diamondPrice = Weapons().GetWeaponWithName(c.rifle)->PriceType == game::Enums::CoinType::Diamond;
        EXPECT_EQ(Shown(std::string(kList) + "/BuyButton/DiamondIcon"), diamondPrice);
        EXPECT_EQ(Shown(std::string(kList) + "/BuyButton/CoinIcon"), !diamondPrice);

        Run("tap " + std::string(kList) + "/BuyButton\nframes 30");
        EXPECT_EQ(Weapons().GetWeaponWithName(c.rifle)->Purchased, c.bought);
        // Both balances are checked in each case, so a payment from the wrong wallet shows up: the
        // Hecate bought with 250 coins and 40 diamonds must leave 250 and 0.
        EXPECT_EQ(Coins().Coin(), c.coinsAfter);
        EXPECT_EQ(Diamonds().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Shown(kStore), !c.bought) << "the store opens exactly when the price cannot be paid";
        if (c.shortNote) {
            EXPECT_EQ(TextAt(std::string(kStore) + "/Panel/ShortNote"), c.shortNote);
            // The exchange turns diamonds into coins, so it is offered when coins are short and
            // withheld when diamonds are what is missing.
            EXPECT_EQ(Shown(std::string(kStore) + "/Panel/ExchangeButton"), c.exchange);
            Run(std::string("tap ") + kStore + "/Panel/CloseButton\nframes 2");
        }
        if (c.bought) {
            // Bought, not equipped: the buy button goes, the select button waits until the rifle is picked again.
            EXPECT_FALSE(Shown(std::string(kList) + "/BuyButton"));
            EXPECT_FALSE(Shown(std::string(kList) + "/SelectButton"));
            EXPECT_EQ(TextAt(entry + "/Status"), "") << "an owned rifle shows no price";
            // The buy button is hidden by now, so the handler is called directly. It has to refuse
            // an owned rifle by itself and not rely on the button being gone.
            Run(std::string("call ") + kList + " WeaponListController.BuySelectedWeapon");
            EXPECT_EQ(Coins().Coin(), c.coinsAfter) << "an owned rifle is never paid for again";
            EXPECT_EQ(Diamonds().Diamond(), c.diamondsAfter);
            Run("tap " + entry + "\nframes 2");
            EXPECT_TRUE(Shown(std::string(kList) + "/SelectButton"));
        }
    }
    // Ownership in memory was checked above; this reads the stored preference. The value asked for
    // is the last thing printed, hence back().
    Run("print pref UserUpgrades");
    std::string saved = Printed().back()["value"];
    EXPECT_NE(saved.find("Remington M24"), std::string::npos);
}

TEST_F(WeaponScreenTest, EquippingAPickedRifleStoresItAndBackShowsTheEquippedRifle) {
    Open();
    // Grants the rifle without a payment, so the wallet plays no part in this test. It is the
    // third entry of the list, Entry2, while the Dragunov at Entry0 is the one equipped at the
    // start.
    Weapons().WeaponPurchased("Sako TRG-42");
    Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
    // Browsing: the owned rifle offers Select, the equipped one does not.
    Run(std::string("tap ") + kList + "/Entry0\nframes 2");
    // The equipped rifle offers neither button: it is owned, so there is nothing to buy, and it is
    // already in use, so there is nothing to select.
    EXPECT_FALSE(Shown(std::string(kList) + "/SelectButton"));
    EXPECT_FALSE(Shown(std::string(kList) + "/BuyButton"));
    Run(std::string("tap ") + kList + "/Entry4\nframes 2");  // Barrett: browsed, not owned
    EXPECT_EQ(ModelName(), "Barrett M82");
    EXPECT_EQ(TextAt("Canvas/StatPanel/WeaponName"), "Barrett M82");

    // Back from the list: the equipped rifle comes back, whatever was browsed last.
    Run("tap Canvas/BackButton\nframes 2");
    // The active screen changes within two frames, while the list itself stays up until its
    // animation ends. That is why the check that it is hidden comes only after 40 more.
    EXPECT_EQ(Screens().ActiveScreen, game::Enums::Screen::Weapon);
    Run("frames 40");
    EXPECT_FALSE(Shown(kList)) << "the list is hidden once its closing animation has played";
    // The Barrett was the last rifle browsed, so the model, the name and the damage value must all
    // have been put back to the equipped one.
    EXPECT_EQ(ModelName(), "Dragunov SVD");
    EXPECT_EQ(TextAt("Canvas/StatPanel/WeaponName"), "Dragunov SVD");
    EXPECT_EQ(TextAt("Canvas/StatPanel/DamageRow/Value"), "40");
    EXPECT_FALSE(Shown(std::string(kList) + "/BuyButton"));

    Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
    Run(std::string("tap ") + kList + "/Entry2\nframes 2");
    ASSERT_TRUE(Shown(std::string(kList) + "/SelectButton"));
    Run(std::string("tap ") + kList + "/SelectButton\nframes 2");
    // Equipping shows in four places that must agree: the selected weapon, the hidden button, the
    // status mark that moves from Entry0 to Entry2, and the stored name.
    EXPECT_EQ(Weapons().SelectedWeapon->Name, "Sako TRG-42");
    EXPECT_FALSE(Shown(std::string(kList) + "/SelectButton"));
    EXPECT_EQ(TextAt(std::string(kList) + "/Entry2/Status"), "Selected") << "the list marks the equipped rifle";
    EXPECT_EQ(TextAt(std::string(kList) + "/Entry0/Status"), "");
    Run("print pref SelectedWeaponName");
    EXPECT_EQ(Printed().back()["value"], "Sako TRG-42");
    // Browses another rifle and goes back once more. The model must return to the newly equipped
    // rifle, not to the one equipped when the screen was opened.
    Run(std::string("tap ") + kList + "/Entry6\nframes 2\ntap Canvas/BackButton\nframes 40");
    EXPECT_EQ(ModelName(), "Sako TRG-42");

    // A rifle the player does not own is never equipped, even when asked for directly.
    Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"CheyTac M200\"");
    // Picking a rifle by name and asking to equip it bypasses the buttons, so ChangeWeapon must
    // check ownership on its own.
    Run(std::string("call ") + kList + " WeaponListController.ChangeWeapon");
    EXPECT_EQ(Weapons().SelectedWeapon->Name, "Sako TRG-42");
}

TEST_F(WeaponScreenTest, AnUnknownRifleHidesBothListButtonsAndKeepsTheModel) {
    Open();
    Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"Remington M24\"");
    // The list is not opened in this test, so the buttons' own active flags are read instead of
    // whether they can be seen. Having Buy active first makes its hiding below a real change.
    ASSERT_TRUE(List()->BuyBtn->gameObject().activeSelf());
    Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"Mosin Nagant\"\nframes 1");
    // An unknown name clears the selection, so neither button has a rifle to act on, while the
    // model stays on the last known one, the Remington.
    EXPECT_EQ(List()->selected, nullptr);
    EXPECT_FALSE(List()->BuyBtn->gameObject().activeSelf());
    EXPECT_FALSE(List()->SelectBtn->gameObject().activeSelf());
    EXPECT_EQ(ModelName(), "Remington M24");
}

TEST_F(WeaponScreenTest, UpgradeStepsArePaidInCoinsWhenTheBalanceReachesThePrice) {
    struct Case {
        const char* what;
        int coins;
        bool bought;
    };
    // The refusal comes first, because the second case needs the same step still unbought.
    // Together 49 and 50 fix the price of the first muzzle step at 50 coins.
    const Case cases[] = {{"one coin short", 49, false}, {"exactly the price", 50, true}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("load WeaponScreen\nframes 2");
        // A large diamond balance would cover the step, so a fallback to the other currency would
        // show as a changed amount.
        SetWallet(c.coins, 1000);
        Run("tap Canvas/BottomMenu/UpgradeButton\nframes 40");
        EXPECT_EQ(Screens().ActiveScreen, game::Enums::Screen::WeaponUpgrade);
        Run(std::string("tap ") + kUpgrades + "/MuzzleButton\nframes 2");
        EXPECT_EQ(TextAt(std::string(kUpgrades) + "/BuyButton/Text"), "50");
        Run(std::string("tap ") + kUpgrades + "/BuyButton\nframes 30");
        // Upgrades go to the equipped rifle. It is fetched anew in each case, after the reload and
        // the purchase.
        const game::Weapon& svd = *Weapons().SelectedWeapon;
        EXPECT_EQ(svd.LevelOf(game::Enums::Upgrade::Muzzle), c.bought ? 1 : 0);
        EXPECT_EQ(Coins().Coin(), c.bought ? 0 : c.coins);
        EXPECT_EQ(Diamonds().Diamond(), 1000) << "upgrades never take diamonds";
        EXPECT_EQ(Shown(kStore), !c.bought);
        if (!c.bought) {
            EXPECT_EQ(TextAt(std::string(kStore) + "/Panel/ShortNote"), "Not enough coins");
            EXPECT_TRUE(Shown(std::string(kStore) + "/Panel/ExchangeButton")) << "the way to more coins";
        }
        if (c.bought) {
            EXPECT_FALSE(Shown(std::string(kUpgrades) + "/BuyButton"));
            // The wallet is filled to ten times the price, so the second call could afford the
            // step. The balance staying at 500 shows that it was refused because the step is
            // owned, not for lack of coins.
            Coins().SetCoin(500);
            Run(std::string("call ") + kUpgrades + " UpgradeMenuControler.BuyUpgrade");
            EXPECT_EQ(Coins().Coin(), 500) << "a bought step is not paid for twice";
            EXPECT_EQ(TextAt("Canvas/StatPanel/RangeRow/Value"), "420ft") << "the stats show the bought step";
            // Once the step is owned its gain is part of the main value, so no offered value may
            // remain beside it.
            EXPECT_EQ(TextAt("Canvas/StatPanel/RangeRow/UpgradeValue"), "");
        }
    }
}

TEST_F(WeaponScreenTest, AClosedStorePopupOpensAgainOnTheNextRefusal) {
    Open();
    // With both balances empty each attempt is refused, so the second call must bring the store up
    // just as the first did.
    SetWallet(0, 0);
    Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"Remington M24\"");
    Run(std::string("call ") + kList + " WeaponListController.BuySelectedWeapon\nframes 30");
    ASSERT_TRUE(Shown(kStore));
    Run(std::string("tap ") + kStore + "/Panel/CloseButton\nframes 2");
    EXPECT_FALSE(Shown(kStore));
    Run(std::string("call ") + kList + " WeaponListController.BuySelectedWeapon\nframes 30");
    game::WeaponsScreenController* screen = Screen();
    // The popup is looked up again after the second refusal and checked for being set before use.
    // The test does not care whether it is the same object as before, only that it is visible.
    ASSERT_TRUE(screen->StorePopup);
    EXPECT_TRUE(screen->StorePopup->activeInHierarchy());
    EXPECT_EQ(Coins().Coin(), 0);
}

}  // namespace
}  // namespace weaponscreen
