// dbresave: opens a game database and saves it again, as the adjuster does around its work;
// for timing the database layer from a script.
//
//   dbresave [--change-every-table] FOLDER
//
// With --change-every-table one byte of the first record of every table read is changed
// before the save, so that every table file is written: the save at its dearest.

#include <cstdio>
#include <cstring>
#include <set>

#include "base/program_help.h"
#include "dbtools/common/database.h"
#include "dbtools/common/records.h"

namespace {

constexpr const char* kUsage = "usage: dbresave [--change-every-table] FOLDER\n";
constexpr const char* kHelp =
    "\n"
    "Opens the game database in FOLDER (its index.dat and the table files it lists) and saves\n"
    "it again, as the adjuster does around its work, for timing the database layer.\n"
    "  --change-every-table  change one byte of the first record of every table first, so\n"
    "                        that every table file is written\n"
    "\n"
    "Exit codes:\n"
    "  0  saved\n"
    "  1  a wrong argument, or the database could not be saved\n";

// Flips the lowest bit of the last byte (never part of an id) of each table's first record.
void change_every_table(Database* database) {
  std::set<DArray*> changed;
  for (int32_t i = 0; i < database->entries->count; ++i) {
    const auto* entry = static_cast<const IndexEntry*>(database->entries->items[i]);
    DArray* table = database_table(database, entry->kind);
    if (table == nullptr || !changed.insert(table).second) continue;
    uint8_t* record = record_at(table, 0);
    if (record != nullptr) record[record_size_of_kind(entry->kind) - 1] ^= 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = answer_help(argc, argv, kUsage, kHelp, {"--change-every-table"}))
    return *code;
  const bool change = argc == 3 && std::strcmp(argv[1], "--change-every-table") == 0;
  if (argc != 2 && !change) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  Database* database = database_open(argv[argc - 1]);
  if (change) change_every_table(database);
  const bool saved = database_save(database);
  database_close(database);
  return saved ? 0 : 1;
}
