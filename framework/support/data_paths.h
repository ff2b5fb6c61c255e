#pragma once
// Folder settings: where each kind of file lives. A setting is the environment variable of the
// same name, unless the command line holds "-ignoreenv"; otherwise a fixed folder relative to the
// current directory (MG3_DATA -> "data", MG3_DEBUG -> the current directory itself...). A fixed
// folder that does not exist there is looked for among the data installed with the program, so
// that the program runs from any folder.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Longest file name that make_path keeps; longer names are shortened.
constexpr std::size_t max_file_name_length = 255;

// Longest folder that make_path joins whole: a Linux path can be no longer.
constexpr std::size_t max_folder_length = 4096;

// Room in make_path's result buffer, terminating zero included.
constexpr std::size_t make_path_capacity = max_folder_length + 1 + max_file_name_length + 1;

// The folder of `setting` (names compare without regard to case): the environment's own text
// (even when empty), else the built-in folder, else the installed copy of the built-in folder
// when only that exists. Null for a name that is no setting. Callers copy it before keeping it.
const char* get_setting_folder(const char* setting);

// Folders that hold the data installed with the program, tried in this order for a built-in
// folder that does not exist under the current folder. None until the program names them.
void set_installed_data_folders(std::vector<std::string> folders);

// Where the data of a program whose executable lies in `program_folder` is installed: beside
// that folder (as the build lays it out) and in the kit's share folder.
std::vector<std::string> installed_data_folders(const std::filesystem::path& program_folder);

// The folder of `setting` joined with `file_name` (shortened to 255 characters) by the native
// separator; the name alone when the folder is empty or unknown. The result lives in one buffer
// that the next call overwrites: use it at once or copy it.
const char* make_path(const char* setting, const char* file_name);
