#pragma once
// The adjuster's configuration: where its own files are, hollinify.cfg, and the check of the
// game's euro.cfg against the database.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dbtools/common/database.h"

// What hollinify.cfg holds: a start year, then the nations whose league files are applied.
struct Configuration {
  bool found = false;                     // the file could be opened
  std::optional<int32_t> start_year;      // the leading number; nullopt when there is none
  std::vector<std::string> nation_words;  // every further word, in order
};

// Reads hollinify.cfg from `folder` (the name matched without regard to case).
Configuration read_configuration(const std::filesystem::path& folder);

// Parses the text of hollinify.cfg: a number as C's "%i" reads it, then white-space separated
// words of any length. A word that begins with '#' starts a comment up to the end of its line,
// before the number as well as after it.
Configuration parse_configuration(const std::string& text);

// The start year to use for `year`: itself within 2001 ... 2100, the default otherwise.
int32_t usable_start_year(int32_t year);

// The folder of the adjuster's own files: `current` when it holds hollinify.cfg, else `program`
// when that does, else `current`.
std::filesystem::path choose_tool_folder(const std::filesystem::path& current,
                                         const std::filesystem::path& program);

// Checks that every club and nation named in euro.cfg of the database folder exists, printing
// one line per name that does not and the outcome. Returns the error text: empty when all is
// well, "Errors in EURO.CFG\n" otherwise (a missing file included).
std::string check_euro_cfg(const Database* database);

// The kind of a line of euro.cfg.
enum class EuroLine { ignored, nation, club };
EuroLine classify_euro_line(const std::string& line);
