#pragma once
// The game database in memory: the entries of index.dat and one table (a DArray of records) per
// table kind, each record in the slot given by its id. Loading repairs ids that disagree with
// their slots, one warning line each; saving writes every table and the index back.
//
// The records read from the table files, and those made with database_new_record, live in the
// database's RecordStore and go with it. A record made with std::malloc or new_record may be put
// into a table as well: the table then owns it, and database_close frees it. Records appended to
// a table after loading belong to the last part of a table that is split in two.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"

#include "dbtools/common/darray.h"
#include "dbtools/common/index_file.h"
#include "dbtools/common/load_report.h"

// The table kinds that are read and written; index.dat lists others, which are carried through.
inline constexpr int32_t kind_clubs = 0;         // first part of the clubs
inline constexpr int32_t kind_clubs_second = 1;  // second part of the clubs
inline constexpr int32_t kind_nations = 4;
inline constexpr int32_t kind_persons = 6;
inline constexpr int32_t kind_staff_data = 9;
inline constexpr int32_t kind_player_data = 10;
inline constexpr int32_t kind_table11 = 11;       // loaded and saved unchanged
inline constexpr int32_t kind_leagues = 12;       // first part of the leagues
inline constexpr int32_t kind_first_names = 13;   // stored by position, no id
inline constexpr int32_t kind_second_names = 14;  // stored by position, no id
inline constexpr int32_t kind_names15 = 15;       // stored by position, no id; unchanged
inline constexpr int32_t kind_leagues_second = 16;
inline constexpr int32_t kind_history = 17;  // ids are positions
inline constexpr int32_t kind_table19 = 19;  // first part of the table of kinds 19/20
inline constexpr int32_t kind_table20 = 20;
inline constexpr int32_t kind_table21 = 21;  // loaded and saved unchanged
inline constexpr int32_t kind_preferences = 22;

class RecordStore;

struct Database {
  std::string folder;         // the database folder, without a file name
  DArray* entries = nullptr;  // IndexEntry*, in the order of index.dat

  DArray* clubs = nullptr;               // kinds 0 and 1
  DArray* nations = nullptr;             // kind 4
  DArray* persons = nullptr;             // kind 6
  DArray* staff_records = nullptr;       // kind 9, staff data
  DArray* player_records = nullptr;      // kind 10, player data
  DArray* table11 = nullptr;             // kind 11
  DArray* leagues = nullptr;             // kinds 12 and 16
  DArray* first_names = nullptr;         // kind 13
  DArray* second_names = nullptr;        // kind 14
  DArray* names15 = nullptr;             // kind 15
  DArray* history_records = nullptr;     // kind 17, player history
  DArray* table19_20 = nullptr;          // kinds 19 and 20
  DArray* table21 = nullptr;             // kind 21
  DArray* preference_records = nullptr;  // kind 22

  int32_t club_split = 0;     // clubs of the first part: slots 0 ... club_split - 1
  int32_t league_split = 0;   // leagues of the first part
  int32_t table19_split = 0;  // records of kind 19

  RecordStore* store = nullptr;  // where the records read and made live
  LoadReport load_report;        // what opening could not read; empty when it read everything
  // The length of each table file read, by its path, as it was read or last saved: the bytes of
  // it that a save keeps are those of the file the tables came from.
  std::map<std::string, int64_t> table_file_sizes;
};

// Opens the database at `path`: its folder, or the path of its index.dat. Prints a progress bar
// with one cell per index entry, and the id repairs and file problems as they are met. A save
// that was cut short among its renames is completed first, and said so in a line after the bar.
// A database whose index cannot be read, or whose cut-short save cannot be completed, is
// returned empty, never null. Whatever the index describes but could not be read (a missing
// or short table file, an entry that describes no table, an index cut short) is listed in its
// load_report.
Database* database_open(const char* path);

// Writes every table and the index. Each table file is written from the first entry that names
// it, the following entries of the same file behind it; each entry gets its new count and
// offset. The bytes of a table file that no entry of a read kind covers (another kind's, or
// bytes between or after the tables) are written again as they were, each before the entry it
// came before, and the offsets of the entries that point into them follow them. A file that already
// holds exactly the bytes it would get is left as it is. The others are written in full beside the
// old ones before any of them replaces its old file, so a failed save leaves the database on disk
// as it was: then the failure is reported and false returned, and the entries keep their old counts
// and offsets.
bool database_save(Database* database);

// What a save does besides writing the database.
struct SaveOptions {
  // Finished files that replace theirs in the same step as the tables (player_setup.cfg).
  std::vector<AtomicFile*> also_replaced;
  // Keep the old files (every table file, the index and the files above) in a new backup folder
  // beside the database before anything is replaced.
  bool keep_backup = false;
  std::filesystem::path backup;  // set by the save: the backup folder, empty when none was made
  // Set by a save that failed among its renames: some files are new, and the next open of the
  // database puts the others in place.
  bool unfinished = false;
};
// database_save, with the files that join its step. The step is one for every later reader: a
// save cut short among its renames is completed by the next database_open.
bool database_save(Database* database, SaveOptions& options);

// A new zeroed record of `size` bytes that lives as long as the database: for runs that make
// many records, far cheaper than one heap block each.
uint8_t* database_new_record(Database* database, int32_t size);
// Every record of `table` is about to change: the store makes their pages writable in a few
// steps instead of a fault for each page. Only a matter of speed.
void database_expect_changes(Database* database, const DArray* table);
// Frees a record taken out of its table, unless it lives in the database's store.
void database_release_record(Database* database, void* record);

// Frees every record, table and entry, and the database.
void database_close(Database* database);

// The table that holds the records of `kind`, or null for a kind that is not read.
DArray* database_table(Database* database, int32_t kind);
// The record size of `kind`, or 0 for a kind that is not read.
int32_t record_size_of_kind(int32_t kind);
