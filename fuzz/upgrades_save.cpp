// The rifles save ("UserUpgrades").
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoaders.h"

// Hands input that parses as a document to the rifles reader; reported problems are dropped, not
// treated as failures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    game::ReadSite site([](const game::ContentProblem&) {}, "UserUpgrades");
    if (auto save = game::ParseDocument(fuzz::Text(data, size), site)) game::ReadUserUpgrades(*save, site);
    return 0;
}
