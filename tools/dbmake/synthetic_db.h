#pragma once
// Synthetic game databases for tests and benchmarks: index.dat and the table files of every kind
// the tools read (persons, clubs, leagues, nations, player data, staff data, preferences, player
// history, the three name tables) and of the kinds carried through unchanged (11, 15, 19/20, 21,
// and a kind that is not read at all), each record in its layout, and beside them the game's
// euro.cfg (every nation and its league clubs) and a player_setup.cfg naming the database's
// season and the two after it, so that the adjuster runs on it as it comes. The same options
// always give the same bytes.
//
// Options can build in the inconsistencies that loading and the adjuster's repairs put right,
// each applied on top of the clean database with a generator of its own, so that asking for one
// changes nothing else. --move-clubs likewise changes only the league of the clubs it moves, so
// two databases that differ by it are an adjusted and an unadjusted copy for the league
// extractor.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A person added with given names and birth year (for the season shift's reference persons).
struct NamedPerson {
  std::string first;
  std::string second;
  int16_t birth_year = 0;
};

struct DbMakeOptions {
  uint32_t random = 1;  // starting value of the generator
  int32_t persons = 2000;
  int32_t clubs = 0;    // first-part clubs; 0 chooses one per 20 persons
  int32_t nations = 0;  // nations of the built-in list; 0 takes them all
  std::vector<NamedPerson> named_persons;
  // The adjuster's three reference persons (dbtools/hollinify/reference_persons.h), added after
  // the named persons, born this many years after their reference years: 0 for a database of
  // the 2001 season, n for one already moved n years on.
  std::optional<int16_t> reference_persons_moved;

  // Loading repairs: records of one table (`bad_ids_kind`) whose id disagrees with their slot.
  int32_t negative_ids = 0;
  int32_t too_large_ids = 0;
  int32_t duplicate_ids = 0;
  int32_t bad_ids_kind = 6;

  // The adjuster's repairs.
  int32_t shared_player_data = 0;    // persons pointing at another person's player data
  int32_t shared_staff_data = 0;     // ... staff data
  int32_t shared_preferences = 0;    // ... preferences
  int32_t extra_player_sharers = 0;  // persons without player data pointing at someone's
  int32_t missing_preferences = 0;   // persons whose preferences link is beyond the table
  int32_t dangling_links = 0;        // persons whose player-data link is beyond the table
  int32_t unowned_records = 0;       // player data, staff data and preferences nobody links to
  bool unordered_records = false;    // player and staff data not in the order of their persons

  // The adjuster's league checks: leagues (in table order, of at least four clubs) in which two
  // clubs share the previous league position 3.
  int32_t previous_position_clashes = 0;

  // Clubs moved into another league of their nation.
  int32_t move_clubs = 0;
};

// What was built in, for tests that check the repairs. Positions are record positions in the
// table file part of their entry; slots are person slots.
struct DbMakeReport {
  int32_t persons = 0;
  int32_t club_split = 0;
  int32_t league_split = 0;
  std::string bad_ids_file;  // table file of the entry that got the bad ids
  std::vector<int32_t> negative_id_positions;
  std::vector<int32_t> too_large_id_positions;
  std::vector<int32_t> duplicate_id_positions;
  struct Sharing {
    int32_t owner;  // person slot that keeps the record
    int32_t other;  // person slot pointed at it too
  };
  std::vector<Sharing> shared_player_data, shared_staff_data, shared_preferences;
  std::vector<Sharing> extra_player_sharers;  // owner: the earlier of the two slots
  std::vector<int32_t> missing_preferences;   // person slots
  std::vector<int32_t> dangling_links;        // person slots
  std::vector<int32_t> clash_leagues;         // league ids
  struct Move {
    int32_t club;  // club slot
    int32_t from_league;
    int32_t to_league;
  };
  std::vector<Move> moved_clubs;
};

// Writes the database into `folder` (made when missing; files of the same names are replaced).
// False, with the reason in `error`, when the options are out of range or a file cannot be
// written. `report` may be null.
bool make_database(const std::filesystem::path& folder, const DbMakeOptions& options,
                   DbMakeReport* report, std::string* error);
