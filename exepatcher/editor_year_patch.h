#pragma once
// The editor-year patch: the start year written into the game's database editor, and the check
// that a file is that editor before anything is written into it.

#include <filesystem>
#include <optional>

#include "exepatcher/executable.h"

namespace exepatcher {

// The smallest file that holds every year location of the editor.
inline constexpr std::size_t kEditorMinSize = 0x09FDB3;

// The year that every year location of the editor agrees on (1970-2047, 2001 for the release),
// or none when the file is too small or its locations hold no year this patch writes: then it is
// not the database editor, or not the release the locations belong to.
std::optional<int> read_editor_year(const Executable& editor);
// Throws a PatchError naming the file unless read_editor_year finds a year.
void check_editor(const Executable& editor);

// Writes the year into the database editor executable held in memory.
void write_editor_year(Executable& editor, int year);
// Loads the editor at `path`, checks it, writes the year and saves it; errors name the editor.
void patch_editor_year(const std::filesystem::path& path, int year);

}  // namespace exepatcher
