#pragma once
// Where the running program's own executable lives, so that a program started from any folder
// finds the data installed beside it.

#include <filesystem>
#include <string_view>

// The folder of the running executable, absolute and with symbolic links resolved: what the
// system says (/proc/self/exe), else what `argv0` says. Call it before the current folder
// changes, since a relative `argv0` is read against it. Empty when neither tells.
std::filesystem::path program_folder(const char* argv0);

// The folder of the executable that `argv0` names: a path with a separator is read against the
// current folder, a bare name is looked for in the folders of `search_path` (as PATH lists
// them, `:` between folders). Empty when no such executable exists.
std::filesystem::path program_folder_from_argument(std::string_view argv0,
                                                   std::string_view search_path);
