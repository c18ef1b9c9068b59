// What the player's writes cost: one SetInt, and the whole of one player action (a purchase: the coins and the
// rifles' save; a win: the coins, the diamonds and the campaign's save) as the game writes it, in one
// transaction. For each, the game thread's cost (the call) and the time until it is on the disk (the call and
// the wait for the store's sync), p50 and p99 over every iteration. Actions come apart, as a player's do: each
// waits until the one before is durable, outside its timing. The back-to-back case times the commit while the
// sync of the one before is still under way.
#include "engine/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The sizes of the real saves of a played game: the rifles' upgrades and the campaign's progress.
constexpr std::size_t kRiflesSave = 860, kCampaignSave = 640;
constexpr int kActions = 500;  // enough for a p99 that is not the maximum

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "longshot-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

double Us(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Percentiles(benchmark::State& state, const std::string& name, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us.empty() ? 0.0 : us[static_cast<std::size_t>(q * (us.size() - 1))]; };
    state.counters[name + "_p50_us"] = at(0.50);
    state.counters[name + "_p99_us"] = at(0.99);
}

enum class Pace { Apart, BackToBack };

/// Times each iteration of `action` on a fresh store.
template <class Action>
void Timed(benchmark::State& state, Pace pace, Action&& action) {
    const fs::path folder = FreshFolder();
    {
        auto store = engine::PrefStore::Open(folder / "prefs.sqlite");
        std::vector<double> game, durable;
        int n = 0;
        for (auto _ : state) {
            const auto start = Clock::now();
            action(*store, ++n);
            const auto committed = Clock::now();
            game.push_back(Us(committed - start));
            if (pace == Pace::Apart) {
                store->WaitUntilDurable();
                durable.push_back(Us(Clock::now() - start));
            }
        }
        Percentiles(state, "game", game);
        if (pace == Pace::Apart) Percentiles(state, "durable", durable);
    }
    fs::remove_all(folder);
}

void SetInt(engine::PrefStore& store, int n) { store.SetInt("UserCoin", n); }

// A rifle bought: the coins taken and the rifles' save with the rifle owned.
void Purchase(engine::PrefStore& store, int n) {
    static const std::string save(kRiflesSave, 'r');
    engine::PrefStore::Batch together(store);
    store.SetInt("UserCoin", n);
    store.SetString("UserUpgrades", save + std::to_string(n));
}

// A mission won: the coins paid (reward and headshot bonus), the diamonds earned and the mission saved as won.
void Win(engine::PrefStore& store, int n) {
    static const std::string save(kCampaignSave, 'c');
    engine::PrefStore::Batch together(store);
    store.SetInt("UserCoin", n);
    store.SetInt("UserDiamond", n);
    store.SetString("LevelSaveData", save + std::to_string(n));
}

void BM_SetInt(benchmark::State& state) { Timed(state, Pace::Apart, SetInt); }
BENCHMARK(BM_SetInt)->Iterations(kActions);

void BM_Purchase(benchmark::State& state) { Timed(state, Pace::Apart, Purchase); }
BENCHMARK(BM_Purchase)->Iterations(kActions);

void BM_Win(benchmark::State& state) { Timed(state, Pace::Apart, Win); }
BENCHMARK(BM_Win)->Iterations(kActions);

void BM_PurchaseBackToBack(benchmark::State& state) { Timed(state, Pace::BackToBack, Purchase); }
BENCHMARK(BM_PurchaseBackToBack)->Iterations(kActions);

// A game's worth of keys already in the file, to see that a write does not grow with the store.
void BM_SetIntAmongManyKeys(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    {
        auto store = engine::PrefStore::Open(folder / "prefs.sqlite");
        for (int i = 0; i < 1000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
        int coins = 0;
        for (auto _ : state) store->SetInt("UserCoin", ++coins);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_SetIntAmongManyKeys);

}  // namespace

BENCHMARK_MAIN();
