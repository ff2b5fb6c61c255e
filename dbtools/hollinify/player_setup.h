#pragma once
// The game's player_setup.cfg, which names the seasons of a new game: when the database is saved
// for a new start season its years move along, and a line at each end marks the file as changed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dbtools/common/table_files.h"

// The text that replaces `content` for a start in `start_year` of a database whose season is
// `season` (2001 for the game's own): a first line, the content and a last line, in which the
// years of the season and the two after it ("2001", "2002", "2003") take the last two digits of
// the start year and the two after it. The three years are replaced in three passes, the latest
// year first when the seasons move forward, so a year just written is never moved again.
std::string adjusted_player_setup(std::string_view content, int32_t start_year,
                                  int32_t season = 2001);

// Replaces the last two digits of each occurrence of the four digits of `from` (a year 2000 ...
// 2099) in `text` by the last two digits of `to`, scanning forward and continuing after each
// replacement.
void replace_year(std::string& text, int32_t from, int32_t to);

enum class PlayerSetupStep {
  missing,   // the database folder has no player_setup.cfg: nothing to adjust
  prepared,  // the new file is written beside the old one, waiting for install()
  failed,    // it could not be read or the new file could not be written
};

// Reads player_setup.cfg of `folder` and writes its adjusted text to a temporary file beside it,
// kept in `pending`; the file itself is replaced only by pending->install(). Reports a missing
// file with a warning and a failure with an error line.
PlayerSetupStep prepare_player_setup(const std::string& folder, int32_t start_year, int32_t season,
                                     std::unique_ptr<AtomicFile>* pending);
