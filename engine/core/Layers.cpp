// The layer table: a few engine layers and the game's own.
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Keeps one table of 32 layer names, built on first use and constant afterwards, and searches it
// in both directions. Masks are built through the same name lookup, so the table alone decides
// which bit a name sets.
const std::array<std::string_view, Layers::kCount>& Names() {
    static const std::array<std::string_view, Layers::kCount> names = [] {
        std::array<std::string_view, Layers::kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "PossibleTarget";
        n[9] = "Shootable";
        n[10] = "Weapon";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so an empty name would otherwise match index 3, the first
    // gap.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return "";
    return std::string(Names()[layer]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        // "Default" and "Shootable" give 1 << 0 | 1 << 9 = 513.
        int layer = Layers::NameToLayer(name);
        if (layer < 0) Log::Warning("LayerMask: no layer named \"" + std::string(name) + "\"");
        else mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
