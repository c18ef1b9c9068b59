// The language tables reader.
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoaders.h"

// Parses the input as a document and reads languages only when that succeeds; reported problems go
// to an empty callback.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    game::ReadSite site([](const game::ContentProblem&) {}, "fuzz");
    if (auto document = game::ParseDocument(fuzz::Text(data, size), site)) game::ReadLanguages(*document, site);
    return 0;
}
