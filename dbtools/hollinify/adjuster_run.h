#pragma once
// The state of one run of the adjuster: the database, where its files are looked for, and what
// hollinify.cfg asked for.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "dbtools/common/database.h"

// The start season when hollinify.cfg gives none, or one outside the usable range.
inline constexpr int32_t default_start_year = 2010;
// The season of the game's own database.
inline constexpr int32_t database_season = 2001;

struct AdjusterRun {
  Database* database = nullptr;       // owned by whoever opened it
  std::filesystem::path tool_folder;  // hollinify.cfg, renamings.txt, the league files
  int32_t start_year = default_start_year;
  bool configuration_found = false;       // whether hollinify.cfg could be read
  std::vector<std::string> nation_words;  // the words of hollinify.cfg after the start year
  int32_t shift = 0;                      // years the season shift moved the database
  struct LeagueMoves {
    std::string file;  // the league file's name
    int clubs = 0;     // clubs it moved into another league
  };
  std::vector<LeagueMoves> league_moves;  // one per league file applied, in order
  long repair_warnings = 0;               // warnings the consistency repairs printed
};
