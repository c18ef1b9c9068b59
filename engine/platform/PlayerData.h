// Where the player's data lives and how its files are made private: the only code that knows the device's folders.
#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::platform {

/// The device's folder for the player's data. Phones: SDL's preference path (the app's private storage).
/// Desktop: $XDG_DATA_HOME/longshot, else $HOME/.local/share/longshot (the account's home when HOME is unset);
/// relative or empty variables are ignored, as the XDG rules ask. Last resort: ./longshot-data, with a warning.
std::filesystem::path PlayerDataFolder();

/// Creates `folder` and any missing folders above it, each readable by the owner only. False with `why` filled.
bool MakePrivateFolders(const std::filesystem::path& folder, std::string& why);

/// What CreatePrivateFile found.
enum class PrivateFile { Ready, Unavailable, Unusable };
/// Creates `file` if missing and makes it owner-only (read and write), so files created beside it by the
/// database get the same mode. Unusable: it exists but is not a plain file or cannot be opened;
/// Unavailable: it does not exist and cannot be created. `why` names the reason.
PrivateFile CreatePrivateFile(const std::filesystem::path& file, std::string& why);

/// Moves a broken file, and the companions beside it (FILE + each suffix), to a name no earlier file has
/// (FILE.corrupt-DATE-TIME[-N]), keeping it for the player's sake. The new name, or nothing if it could not.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::span<const std::string_view> companions);

}  // namespace engine::platform
