// The store behind PlayerPrefs.
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {

// Holds the one store that Use replaces and Store hands out; being function-local, it is built on
// first use, whatever the start-up order.
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

}  // namespace

void PlayerPrefs::Use(std::unique_ptr<PrefStore> store) { Current() = std::move(store); }

PrefStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) store = PrefStore::OpenInMemory();
    return *store;
}

}  // namespace engine
