// The campaign reader, as the levels manager and the checker run it on a campaign resource's text.
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    game::ReadSite site([](const game::ContentProblem&) {}, "fuzz");
    if (auto document = game::ParseDocument(fuzz::Text(data, size), site)) game::ReadCampaign(*document, site);
    return 0;
}
