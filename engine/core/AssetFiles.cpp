// The asset door's state, and the plain-file reader used until the platform layer installs the device's.
#include "engine/core/AssetFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The fallback for tools and tests, which run on a desktop with the assets in a folder.
std::optional<std::string> ReadPlainFile(const std::string& location) {
    // Binary mode keeps the bytes as stored, without newline translation.
    std::ifstream in(location, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Atomic, so a reader can be installed while another thread loads the pointer.
std::atomic<AssetFiles::Reader> reader{&ReadPlainFile};

struct RootState {
    std::mutex mutex;
    std::filesystem::path root = "assets";
};
// Built on first use, so it is ready even for calls made during static initialisation.
RootState& State() {
    static RootState state;
    return state;
}

// With root "assets", "Scenes/a.json" becomes a path under assets; an empty root leaves the asset
// path as it is.
std::string Location(std::string_view assetPath) {
    const std::filesystem::path root = AssetFiles::Root();
    return root.empty() ? std::string(assetPath) : (root / std::string(assetPath)).string();
}

}  // namespace

// Null brings back the plain-file reader, so the pointer is never null and Read can call it
// unchecked.
void AssetFiles::InstallReader(Reader r) { reader = r ? r : &ReadPlainFile; }

void AssetFiles::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(State().mutex);
    State().root = std::move(root);
}

std::filesystem::path AssetFiles::Root() {
    std::lock_guard lock(State().mutex);
    return State().root;
}

// Compares whole path parts: "a/../b" is refused even though it would stay inside, while "a..b"
// passes.
bool AssetFiles::IsAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    for (const auto& part : std::filesystem::path(std::string(path)))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> AssetFiles::Read(std::string_view assetPath) {
    if (!IsAssetPath(assetPath)) {
        Log::Error("asset path refused: \"" + std::string(assetPath) + "\"");
        return std::nullopt;
    }
    return reader.load()(Location(assetPath));
}

std::optional<std::string> AssetFiles::ReadFile(const std::filesystem::path& file) {
    // An absolute path goes to the reader as it is, without the root or the asset path check.
    if (file.is_absolute()) return reader.load()(file.string());
    // The generic form uses forward slashes, so Windows separators do not trip the backslash
    // check.
    return Read(file.generic_string());
}

std::string AssetFiles::Describe(std::string_view assetPath) { return Location(assetPath); }

}  // namespace engine
