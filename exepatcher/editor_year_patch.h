#pragma once
// The editor-year patch: the start year written into the game's database editor.

#include <filesystem>

#include "exepatcher/executable.h"

namespace exepatcher {

// Writes the year into the database editor executable held in memory.
void write_editor_year(Executable& editor, int year);
// Loads the editor at `path`, writes the year and saves it; errors name the editor file.
void patch_editor_year(const std::filesystem::path& path, int year);

}  // namespace exepatcher
