#pragma once
// Looking before saving: a copy of the tables as they were loaded, and what a save of the
// adjusted database would change against it, told per table (records added, changed and
// dropped, slot by slot), with the clubs the league files moved, the years shifted, the repairs
// made and the lines of player_setup.cfg that would change. Nothing is written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbtools/common/database.h"
#include "dbtools/hollinify/adjuster_run.h"

// The records of one table, copied slot by slot.
struct LoadedTable {
  int32_t kind = 0;   // the first kind of the table in index.dat: database_table finds it again
  std::string files;  // the table files of its entries, as index.dat names them
  int32_t record_size = 0;
  int32_t count = 0;           // slots, empty ones included
  std::vector<uint8_t> bytes;  // count * record_size; an empty slot's bytes are zero
  std::vector<bool> present;   // per slot: whether it held a record
};

// Every table that index.dat lists, in the order of its first entry.
struct LoadedTables {
  std::vector<LoadedTable> tables;
};

// Copies the tables of `database` as they are now: call right after opening it.
LoadedTables copy_loaded_tables(Database* database);

// What a save would do to one table.
struct TableChange {
  std::string files;
  int32_t added = 0;    // slots that hold a record now and held none
  int32_t changed = 0;  // slots whose record's bytes differ
  int32_t dropped = 0;  // slots that held a record and hold none now
};

// The changes of each table of `before` in `database`, slot by slot.
std::vector<TableChange> table_changes(const LoadedTables& before, Database* database);

// What a save does to player_setup.cfg whose text is `content`, as lines for the player: the
// lines added, and each line whose years change ("line 2: first=2001 -> first=2010").
std::vector<std::string> player_setup_changes(std::string_view content, int32_t start_year,
                                              int32_t season);

// Prints what saving the run's database would change against `before`, and that nothing was
// written.
void print_dry_run(const AdjusterRun& run, const LoadedTables& before);
