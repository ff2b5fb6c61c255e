#pragma once
// Writes the translation columns of a language database out as .po files, so that a player can
// edit the texts and compile them again. A database that ldbmake compiled comes back from its
// dump byte for byte when compiled again.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "framework/language/language_file.h"
#include "tools/ldbmake/diagnostics.h"

struct DumpedFile {
  std::string name;  // "fr.po" ...
  std::string text;
};

// Reads the database `bytes` (in either byte order, version 1 or 2; `path` names it in
// messages) and makes one .po text for each of its columns 1 to C - 1. Records that a lookup
// can never reach (their text is empty, or the same as an earlier one's for the lookup) are
// kept as obsolete entries. `notes` tells of such records and of translations that will not
// compile as they stand. False with `problem` when the bytes are not a database whose columns
// all have a .po name.
bool dump_database(const std::string& path, std::span<const uint8_t> bytes,
                   std::vector<DumpedFile>* files, Diagnostics* notes, std::string* problem);

// The msgstr of a stored translation: the k-th backspace as %N$s with N = order[k] + 1 (%0$s
// past the tenth, which has no order). A '%' that is not one of a pair is written "%%", which
// translate shows the same way; `doubled` tells whether that happened.
std::string msgstr_of(const LdbTranslation& translation, bool* doubled);
