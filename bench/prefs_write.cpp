// How long one preference write takes: a SetInt that has reached the database when it returns.
#include "engine/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "longshot-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void BM_SetInt(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    {
        auto store = engine::PrefStore::Open(folder / "prefs.sqlite");
        int coins = 0;
        for (auto _ : state) store->SetInt("UserCoin", ++coins);
    }
    fs::remove_all(folder);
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

}  // namespace

BENCHMARK_MAIN();
