#pragma once
// Where the patch sets live. They come from the game's release, not from the kit, so a player
// makes them once (make-set) into a data folder of their own; a kit packed with sets carries them
// in its installed data. Looked for in this order: the user's folder, then the installed data.

#include <filesystem>
#include <vector>

namespace exepatcher {

// The user's own patch-data folder: "matchgrid-kit/patch-data" in $XDG_DATA_HOME (else
// ~/.local/share), or in %APPDATA% on Windows. Empty when the environment names no such place.
std::filesystem::path user_patch_data_folder();

// The folder of the user's data that the environment names ($XDG_DATA_HOME or
// $HOME/.local/share; %APPDATA% on Windows), or empty.
std::filesystem::path user_data_home();

// The patch-data folders installed with a program whose executable lies in `program_folder`:
// beside its folder (as the build and the Windows package lay it out) and in the kit's share
// folder (PREFIX/share/matchgrid-kit/patch-data for PREFIX/bin).
std::vector<std::filesystem::path> installed_patch_data_folders(
    const std::filesystem::path& program_folder);

// Every folder looked in, in order: the user's folder (when known), then the installed ones.
std::vector<std::filesystem::path> patch_data_search(const std::filesystem::path& program_folder);

}  // namespace exepatcher
