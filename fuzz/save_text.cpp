// The save writer's round trip: whatever value it is given, its text reads back, and writing that again gives
// the same text.
#include "engine/reflect/JsonText.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/SaveText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto value = engine::ParseJson(fuzz::Text(data, size), error);
    if (!value) return 0;
    const std::string written = game::WriteSaveText(nlohmann::ordered_json(*value));
    auto again = engine::ParseJson(written, error);
    if (!again) __builtin_trap();
    if (game::WriteSaveText(nlohmann::ordered_json(*again)) != written) __builtin_trap();
    return 0;
}
