#pragma once
// renamings.txt: new names for leagues, clubs and nations, and the number of teams each renamed
// league must have.
//
// The file is a sequence of five-line records: the old name (of a league, a club or a nation, or
// several of them), the new name, the new short name, the new abbreviation or "n/a" to keep the
// old one, and the expected number of teams (negative: not checked).

#include <filesystem>
#include <string>
#include <vector>

#include "dbtools/common/database.h"

struct Renaming {
  std::string old_name;
  std::string name;
  std::string short_name;
  std::string abbreviation;  // "n/a": the old one stays
  int teams = -1;
};

// The records of the text of renamings.txt. Lines longer than their limit are cut, with a
// warning; a record that the file ends in the middle of is left out, with a warning.
std::vector<Renaming> parse_renamings(std::FILE* file);

// Applies the renamings of the file at `path`, printing a warning for every old name that names
// nothing. Returns the error text: a line for each league whose number of clubs differs from the
// expected one, or the reason the file could not be read; empty when all is well.
std::string apply_renamings(Database* database, const std::filesystem::path& path);
