// The date-time readers: the refill stamp in every culture's pattern, and the neutral form.
#include "engine/platform/Culture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    for (const engine::Culture& culture : engine::Culture::Known()) {
        if (auto read = culture.ParseDateTime(text)) {
            // What a culture reads, it writes back and reads again as the same moment.
            if (!read->IsValid() || culture.ParseDateTime(culture.FormatDateTime(*read)) != read) __builtin_trap();
        }
    }
    if (auto iso = engine::DateTime::ParseIso(text)) {
        if (!iso->IsValid() || engine::DateTime::ParseIso(iso->ToIso()) != iso) __builtin_trap();
    }
    return 0;
}
