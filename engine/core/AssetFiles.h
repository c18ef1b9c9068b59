// The one door to the game's shipped files (scenes, resources, templates, fonts, textures, models, sounds):
// bytes by asset path. The platform layer installs the device's reader at start (SDL's, which also reads
// from an Android package); tools and tests that never install one get plain files under the assets folder.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetFiles {
public:
    /// Reads every byte at `location` (an asset path joined to the assets folder, or a file a developer
    /// named); nullopt when there is no such file or it cannot be read.
    using Reader = std::optional<std::string> (*)(const std::string& location);

    /// Installs the device's reader; nullptr goes back to plain files.
    static void InstallReader(Reader reader);

    /// The assets folder asset paths are relative to. Empty: asset paths are used as they are (a phone's
    /// package, where the reader resolves them). Root() is a copy taken under the lock: a reference would
    /// outlive the lock while another thread sets the root.
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Root();

    /// A shipped file by asset path ("Scenes/MainMenu.json", "Fonts/DejaVuSans.ttf"). Absolute paths, ".."
    /// and backslashes are refused (logged): content names files inside the assets only.
    static std::optional<std::string> Read(std::string_view assetPath);
    static bool Exists(std::string_view assetPath) { return Read(assetPath).has_value(); }
    /// A file a developer named on a command line or a test wrote: a relative path is an asset path, an
    /// absolute one is read as it is. Through the same reader.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    /// Where Read looks for `assetPath`, for messages.
    static std::string Describe(std::string_view assetPath);

    /// True for a relative path without ".." or backslashes.
    static bool IsAssetPath(std::string_view path);
};

}  // namespace engine
