// Named layers of game objects and the masks built from them, which ray casts filter colliders by.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The fixed table of layer names. A GameObject's `layer` is an index into it.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kPossibleTarget = 8;
    static constexpr int kShootable = 9;
    static constexpr int kWeapon = 10;  ///< The rifle in the shooter's hands, which a scope's camera does not draw.

    /// The index of a named layer, or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed index. [Limit: 0..31, others give ""]
    static std::string LayerToName(int layer);
};

class LayerMask {
public:
    /// Every layer but "Ignore Raycast": the mask a ray cast uses when none is given.
    static constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);
    static constexpr int kEverything = ~0;

    /// The mask with the bits of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
