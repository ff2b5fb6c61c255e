#pragma once
// The game's install folder from the registry. On Windows that is the system's registry, and its
// paths are this machine's. Elsewhere it is the registry of a Wine prefix: system.reg stands for
// HKEY_LOCAL_MACHINE and user.reg for HKEY_CURRENT_USER, and a Windows path is mapped through the
// prefix's dosdevices folder. On Windows the prefix the functions take is not used.

#include <filesystem>
#include <optional>
#include <string>

namespace exepatcher {

// The key of the game and its value that names the install folder.
inline constexpr const char* kGameKey = "Software\\Brightfold Ltd\\Matchgrid 01-02";
inline constexpr const char* kLocationValue = "Location";
// The largest value read, terminating zero included.
inline constexpr std::size_t kLocationCapacity = 511;

// The prefix in use: WINEPREFIX when set and not empty, else ~/.wine; empty on Windows.
std::filesystem::path wine_prefix();

// What the text of one .reg file says of a key.
struct RegKeyLookup {
  bool key_found = false;
  std::optional<std::string> value;  // as Windows-1252 bytes; none when missing or unreadable
};

// Finds `key` (case-insensitive, single backslashes) in the text of a .reg file and reads its
// string value `name`; a 32-bit program's view under Wow6432Node counts as the key too.
RegKeyLookup read_reg_string(const std::string& reg_text, const std::string& key,
                             const std::string& name);

// Where the game is installed, as the registry says.
struct InstallLookup {
  bool key_found = false;             // the key exists under one of the two roots
  std::optional<std::string> folder;  // the Windows path, when it could be read
};

// Looks under HKEY_LOCAL_MACHINE (system.reg) first and, when the key is not there, under
// HKEY_CURRENT_USER (user.reg).
InstallLookup find_install_folder(const std::filesystem::path& prefix);

// The executables the registry points at.
struct GamePaths {
  bool key_found = false;
  std::optional<std::string> executable;  // "%s\Mg0102.exe" in the install folder, mapped
  std::optional<std::string> editor;      // "%s\Editor\Mg0102ed.exe", mapped
};

// Reads the install folder and maps both executables into the prefix; when the folder cannot
// be read or mapped only key_found is set.
GamePaths find_game_paths(const std::filesystem::path& prefix);

// Maps a Windows path ("C:\Games\x.exe") to a path of this machine through the prefix's
// dosdevices; each component matches case-insensitively when the exact name is absent. None for
// a path without a drive letter. On Windows the path as it is.
std::optional<std::filesystem::path> map_windows_path(const std::filesystem::path& prefix,
                                                      const std::string& windows_path);

// Where find_install_folder looks, for messages ("PREFIX/system.reg and PREFIX/user.reg").
std::string registry_places(const std::filesystem::path& prefix);
// How the user points the program at another registry, as the end of a sentence that names
// other ways (", or the Wine prefix with WINEPREFIX"); empty where there is no other registry.
std::string registry_choice_hint();

}  // namespace exepatcher
