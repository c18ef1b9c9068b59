// Coins and diamonds persist and notify on every assignment; the exchange clamps what was typed.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/wallet/ExchangePopup.h"
#include "game/wallet/WalletMath.h"
#include "WalletFixture.h"

namespace game::test {
namespace {

// The defaults come from reading, not from a write: the key is still absent after launch.
// Assigning 1000 over 1000 raises too, hence two events for two assignments.
TEST_F(WalletTest, FreshInstallHoldsDefaultBalancesAndEverySetRaises) {
    Launch();
    EXPECT_EQ(coins->Coin(), 1000);
    EXPECT_EQ(diamonds->Diamond(), 10);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserCoin"));

    std::vector<int> seen;
    coins->CoinChanged.Subscribe([&](int v) { seen.push_back(v); });
    coins->SetCoin(1000);
    coins->SetCoin(1250);
    EXPECT_EQ(seen, (std::vector<int>{1000, 1250}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserCoin"), 1250);

    diamonds->SetDiamond(3);
    Restart();
    EXPECT_EQ(coins->Coin(), 1250);
    EXPECT_EQ(diamonds->Diamond(), 3);
}

// Every payout and spend goes through one helper for both balances: at either end it stops, and each addition
// still writes and raises like any assignment.
TEST_F(WalletTest, AddingToABalanceStopsAtZeroAndAtTheMostAnIntHolds) {
    // Held in 64 bits so that the table can negate it and subtract from it before narrowing. One
    // row starts at 2147483547 and adds 175; the sum 2147483722 is past 2147483647, so the balance
    // stops there. In the row 5 plus the largest 64-bit amount, even a plain 64-bit sum would
    // overflow.
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t balance;
        std::int64_t amount;
        std::int32_t after;
    } cases[] = {
        {1000, 250, 1250},
        {1000, -1000, 0},
        {10, -15, 0},  // a spend the caller should have refused leaves no debt
        {0, std::numeric_limits<std::int64_t>::min(), 0},
        {static_cast<std::int32_t>(kMost), 1, static_cast<std::int32_t>(kMost)},
        {static_cast<std::int32_t>(kMost - 100), 175, static_cast<std::int32_t>(kMost)},
        {5, std::numeric_limits<std::int64_t>::max(), static_cast<std::int32_t>(kMost)},
        {static_cast<std::int32_t>(kMost), -kMost, 0},
    };
    Launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(AddToBalance(c.balance, c.amount), c.after);
        std::vector<int> seen;
        // The starting balances are set before subscribing, so seen holds just the events of the
        // two additions.
        coins->SetCoin(c.balance);
        diamonds->SetDiamond(c.balance);
        int coinToken = coins->CoinChanged.Subscribe([&](int v) { seen.push_back(v); });
        int diamondToken = diamonds->DiamondChanged.Subscribe([&](int v) { seen.push_back(v); });
        coins->AddCoin(c.amount);
        diamonds->AddDiamond(c.amount);
        // The handlers refer to this row's seen, which ends with the row, so they must not stay
        // subscribed into the next one.
        coins->CoinChanged.Unsubscribe(coinToken);
        diamonds->DiamondChanged.Unsubscribe(diamondToken);
        // One event from the coins, then one from the diamonds, even where the amount changes
        // nothing, as with one more on a full balance.
        EXPECT_EQ(seen, (std::vector<int>{c.after, c.after}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UserCoin"), c.after);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UserDiamond"), c.after);
    }
}

TEST_F(WalletTest, ANegativeStoredBalanceIsUsedAsZeroAndKeptUntilTheNextChange) {
    engine::PlayerPrefs::SetInt("UserCoin", -1);
    engine::PlayerPrefs::SetInt("UserDiamond", -40);
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(coins->Coin(), 0);
    EXPECT_EQ(diamonds->Diamond(), 0);
    EXPECT_TRUE(log.Contains("UserCoin holds -1 in the store; it is used as 0 until the next change"));
    EXPECT_TRUE(log.Contains("UserDiamond holds -40 in the store"));
    // Reading as 0 leaves the stored -1 alone. The next assignment starts from the 0 in use, so 25
    // is stored and not 24, while the untouched diamonds keep their -40.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserCoin"), -1);
    coins->SetCoin(coins->Coin() + 25);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserCoin"), 25);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserDiamond"), -40);
}

// Adds an open exchange popup to the wallet: a test types into input, reads the preview from
// exchange->CoinText, then calls Exchange() and checks both balances.
class ExchangeTest : public WalletTest {
protected:
    void Open() {
        Launch();
        auto popupTemplate = engine::Resources::LoadTemplate("Popups/ExchangePopup");
        ASSERT_TRUE(popupTemplate);
        popup = engine::Instantiate(*popupTemplate);
        ASSERT_TRUE(popup);
        Frame();
        exchange = popup->GetComponent<ExchangePopup>();
        input = popup->FindChild("Panel/DiamondInput")->GetComponent<engine::ui::InputField>();
        ASSERT_TRUE(exchange && input && exchange->CoinText);
    }
    engine::GameObject* popup = nullptr;
    ExchangePopup* exchange = nullptr;
    engine::ui::InputField* input = nullptr;
};

// One typed text against a fresh 10 diamonds and 1000 coins, at 20 coins a diamond. Typing "3"
// previews 60 and leaves 7 diamonds and 1060 coins.
struct ExchangeCase {
    const char* typed;
    const char* shownInput;
    const char* preview;
    int diamondsAfter;
    int coinsAfter;
};

TEST_F(ExchangeTest, PreviewClampsAndExchangePaysThePreview) {
    const ExchangeCase cases[] = {
        {"12", "10", "200", 0, 1200},          // above the balance: clamped to it
        {"10", "10", "200", 0, 1200},          // exactly the balance: rewritten with the same number
        {"3", "3", "60", 7, 1060},
        {"0", "0", "0", 10, 1000},
        {"", "", "0", 10, 1000},               // cleared: counts as 0
        {"-5", "0", "0", 10, 1000},            // a minus sign never moves coins into diamonds
        {"99999999999", "10", "200", 0, 1200}, // beyond 32 bits: clamped, not wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The store is emptied before the restart, so each row begins with the default balances
        // and not with what the row before left.
        engine::PlayerPrefs::DeleteAll();
        Restart();
        popup = engine::Instantiate(*engine::Resources::LoadTemplate("Popups/ExchangePopup"));
        Frame();
        exchange = popup->GetComponent<ExchangePopup>();
        input = popup->FindChild("Panel/DiamondInput")->GetComponent<engine::ui::InputField>();
        input->SetText("7");  // a change, so clearing below notifies too
        input->SetText(c.typed);
        EXPECT_EQ(input->text(), c.shownInput);
        EXPECT_EQ(exchange->CoinText->text, c.preview);

        int diamondEvents = 0, coinEvents = 0;
        diamonds->DiamondChanged.Subscribe([&](int) { ++diamondEvents; });
        coins->CoinChanged.Subscribe([&](int) { ++coinEvents; });
        exchange->Exchange();
        EXPECT_EQ(diamonds->Diamond(), c.diamondsAfter);
        EXPECT_EQ(coins->Coin(), c.coinsAfter);
        // Each balance raises once per exchange, even when nothing moves, as in the rows for "0"
        // and "-5".
        EXPECT_EQ(diamondEvents, 1);
        EXPECT_EQ(coinEvents, 1);
        // The fallback of -1 tells a stored 0 from a key that was never written; the rows that
        // spend all ten diamonds end at 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UserDiamond", -1), c.diamondsAfter);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("UserCoin", -1), c.coinsAfter);
        EXPECT_TRUE(popup->IsDestroying());
        // Lets the popup marked for destruction go before the next row creates its own.
        Frame();
    }
}

TEST_F(ExchangeTest, ExchangeNeverOverflowsTheCoinBalance) {
    Open();
    coins->SetCoin(2147483600);  // room for 47 coins: two diamonds' worth
    input->SetText("10");
    exchange->Exchange();
    // The room is 2147483647 - 2147483600 = 47, and 47 / 20 gives two whole diamonds. They pay 40
    // coins, ending at 2147483640, and 10 - 2 = 8 diamonds stay.
    EXPECT_EQ(coins->Coin(), 2147483640);
    EXPECT_EQ(diamonds->Diamond(), 8) << "the diamonds whose coins cannot be paid are kept";
}

TEST_F(ExchangeTest, TheCoinsPaidDoNotDependOnTheLabel) {
    Open();
    input->SetText("3");
    // Cleared after typing, so the payout must come from the amount entered: 3 * 20 = 60 coins.
    exchange->CoinText = nullptr;  // a popup without its label still pays what the diamonds are worth
    exchange->Exchange();
    EXPECT_EQ(diamonds->Diamond(), 7);
    EXPECT_EQ(coins->Coin(), 1060);
}

// The process dies between the exchange's two balance writes (right after the diamonds are set): the store
// holds both old balances or both new ones, never diamonds taken without coins paid.
TEST_F(ExchangeTest, AnExchangeKilledBetweenItsTwoWritesLosesNoDiamonds) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot-exchange-" + std::to_string(::getpid()));
    // Clears whatever an earlier process with the same id left, since old balances would spoil the
    // check.
    std::filesystem::remove_all(dir);
    const auto file = dir / "prefs.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the file store itself, after the fork, so parent and child never share
        // an open store.
        engine::PlayerPrefs::Use(engine::PrefStore::Open(file));
        Open();
        // _exit ends the process without running destructors or exit handlers, so nothing gets
        // written on the way out. Exit code 0 proves the event was reached; 3 means the exchange
        // returned without it.
        diamonds->DiamondChanged.Subscribe([](int) { _exit(0); });
        input->SetText("4");
        exchange->Exchange();
        _exit(3);  // not reached: the diamonds' event ends the process first
    }
    int status = 0;
    // The child must be finished before its file is opened here.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto store = engine::PrefStore::Open(file);
    // The fallbacks are the fresh-install balances, so a store without these keys counts as the
    // old state.
    const int storedDiamonds = store->GetInt("UserDiamond", 10), storedCoins = store->GetInt("UserCoin", 1000);
    // Holds for both whole outcomes: untouched gives 0 = 0, and four diamonds exchanged gives 1080
    // - 1000 = (10 - 6) * 20. Six diamonds with 1000 coins would give 0 against 80 and fail.
    EXPECT_EQ(storedCoins - 1000, (10 - storedDiamonds) * 20) << storedDiamonds << " diamonds, " << storedCoins << " coins";
    // Drops the store before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(ExchangeTest, CloseButtonDestroysThePopupAndMovesNothing) {
    Open();
    input->SetText("5");
    // Called directly, with an amount typed but not exchanged. Destruction completes in the
    // following frame, after which the popup can no longer be found by name.
    exchange->DisposePopup();
    Frame();
    EXPECT_EQ(engine::GameObject::Find("ExchangePopup"), nullptr);
    EXPECT_EQ(diamonds->Diamond(), 10);
    EXPECT_EQ(coins->Coin(), 1000);
}

}  // namespace
}  // namespace game::test
