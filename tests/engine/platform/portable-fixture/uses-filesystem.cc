// A fixture for scripts/check-portable: engine code that asks the device's file system whether a shipped file
// is there, which fails inside an Android package; the check must refuse it. Not built.
#include <filesystem>
#include <string>

bool HasRifleModel(const std::filesystem::path& assets, const std::string& name) {
    return std::filesystem::exists(assets / "Resources" / "Weapons" / (name + ".json"));
}
