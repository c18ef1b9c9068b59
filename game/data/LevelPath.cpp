// The level path rule, spelled out from its pattern.
#include "game/data/LevelPath.h"

namespace game {

std::string LevelPath(int city, int group, int mission) {
    std::string path(kLevelPathPattern);
    for (auto [name, id] : {std::pair<std::string_view, int>{"{city}", city}, {"{group}", group}, {"{mission}", mission}})
        path.replace(path.find(name), name.size(), std::to_string(id));
    return path;
}

}  // namespace game
