// How long the player's writes take to reach the database: one SetInt, and the whole of one player action (a
// purchase: the coins and the rifles' save; a win: the coins, the diamonds and the campaign's save) as the game
// writes it, in one transaction. Each action reports its p50 and p99 over every iteration.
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

// The sizes of the real saves of a played game: the rifles' upgrades and the campaign's progress.
constexpr std::size_t kRiflesSave = 860, kCampaignSave = 640;

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "longshot-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

/// Times each iteration of `action` on a fresh store and reports the percentiles in microseconds.
template <class Action>
void Timed(benchmark::State& state, Action&& action) {
    const fs::path folder = FreshFolder();
    {
        auto store = engine::PrefStore::Open(folder / "prefs.sqlite");
        std::vector<double> us;
        int n = 0;
        for (auto _ : state) {
            auto start = std::chrono::steady_clock::now();
            action(*store, ++n);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(us.begin(), us.end());
        auto at = [&](double q) { return us.empty() ? 0.0 : us[static_cast<std::size_t>(q * (us.size() - 1))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = at(1.0);
    }
    fs::remove_all(folder);
}

void BM_SetInt(benchmark::State& state) {
    Timed(state, [](engine::PrefStore& store, int n) { store.SetInt("UserCoin", n); });
}
BENCHMARK(BM_SetInt);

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

// A rifle bought: the coins taken and the rifles' save with the rifle owned.
void BM_Purchase(benchmark::State& state) {
    Timed(state, [save = std::string(kRiflesSave, 'r')](engine::PrefStore& store, int n) {
        engine::PrefStore::Batch together(store);
        store.SetInt("UserCoin", n);
        store.SetString("UserUpgrades", save + std::to_string(n));
    });
}
BENCHMARK(BM_Purchase);

// A mission won: the coins paid (reward and headshot bonus), the diamonds earned and the mission saved as won.
void BM_Win(benchmark::State& state) {
    Timed(state, [save = std::string(kCampaignSave, 'c')](engine::PrefStore& store, int n) {
        engine::PrefStore::Batch together(store);
        store.SetInt("UserCoin", n);
        store.SetInt("UserDiamond", n);
        store.SetString("LevelSaveData", save + std::to_string(n));
    });
}
BENCHMARK(BM_Win);

}  // namespace

BENCHMARK_MAIN();
