/*
 * Shows what a save would change without making one. copy_loaded_tables takes a byte copy of each
 * table before the phases run, and table_changes later compares these copies slot by slot with the
 * same database. The league moves, the year shift and the repair count come ready from the
 * AdjusterRun, while the changes to player_setup.cfg are found by adjusting its text in memory and
 * comparing lines.
 */
#include "dbtools/hollinify/dry_run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "dbtools/common/index_file.h"
#include "dbtools/common/records.h"
#include "dbtools/common/table_files.h"
#include "dbtools/hollinify/player_setup.h"

namespace {

constexpr const char* player_setup_name = "player_setup.cfg";

// The table of `kind` among `tables`, or null.
LoadedTable* table_holding(LoadedTables& tables, Database* database, int32_t kind) {
  const DArray* table = database_table(database, kind);
  // Compares the tables themselves and not the kinds, so two kinds that lead to the same table
  // share one LoadedTable and are not counted twice.
  for (LoadedTable& loaded : tables.tables) {
    if (database_table(database, loaded.kind) == table) return &loaded;
  }
  return nullptr;
}

// Packs the records into one block, slot after slot: with records of 100 bytes, slot 3 begins at
// byte 300. record_size must be set beforehand. An empty slot keeps its zeros and is told from a
// record of zeros by present alone.
void copy_records(const DArray* table, LoadedTable& loaded) {
  const auto size = static_cast<size_t>(loaded.record_size);
  loaded.count = table->count;
  loaded.bytes.assign(static_cast<size_t>(table->count) * size, 0);
  loaded.present.assign(static_cast<size_t>(table->count), false);
  for (int32_t slot = 0; slot < table->count; ++slot) {
    const uint8_t* record = record_at(table, slot);
    if (record == nullptr) continue;
    std::memcpy(&loaded.bytes[static_cast<size_t>(slot) * size], record, size);
    loaded.present[static_cast<size_t>(slot)] = true;
  }
}

// A record is known by its slot, so one that moves to another slot shows up in both places. When a
// table grows from 3 slots to 5, records in slots 3 and 4 count as added; for one that shrinks,
// the count of dropped records relies on record_at giving null past the end.
TableChange compare(const LoadedTable& before, const DArray* now) {
  TableChange change;
  change.files = before.files;
  const auto size = static_cast<size_t>(before.record_size);
  const int32_t slots = std::max(before.count, now->count);
  for (int32_t slot = 0; slot < slots; ++slot) {
    // The count is tested first because present has no element for slots the table has gained
    // since.
    const bool was = slot < before.count && before.present[static_cast<size_t>(slot)];
    const uint8_t* record = record_at(now, slot);
    // The order of the tests matters: once the first has failed, a slot that was filled still has
    // a record, so memcmp gets no null pointer. A slot empty both times counts as nothing.
    if (was && record == nullptr) {
      ++change.dropped;
    } else if (!was && record != nullptr) {
      ++change.added;
    } else if (was && std::memcmp(&before.bytes[static_cast<size_t>(slot) * size], record, size)) {
      ++change.changed;
    }
  }
  return change;
}

// The lines of `text`, without their line feeds and carriage returns.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the line feed. A text that ends in one gives no empty last line, while "a\n\nb"
    // gives three lines, the middle one empty.
    start = end + 1;
  }
  return lines;
}

void print_table_changes(const LoadedTables& before, Database* database) {
  for (const TableChange& change : table_changes(before, database)) {
    if (change.added == 0 && change.changed == 0 && change.dropped == 0) {
      std::printf("  %s: unchanged\n", change.files.c_str());
    } else {
      std::printf("  %s: %i added, %i changed, %i dropped\n", change.files.c_str(), change.added,
                  change.changed, change.dropped);
    }
  }
}

void print_player_setup_changes(const AdjusterRun& run) {
  const std::string folder = run.database->folder;
  const auto path = file_in_folder(folder, player_setup_name);
  std::ifstream file;
  if (path) file.open(*path, std::ios::binary);
  if (!file) {
    std::printf("  %s: not found in %s, so a save leaves it as it is\n", player_setup_name,
                folder.c_str());
    return;
  }
  const std::string content((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  const int32_t season = run.start_year - run.shift;
  for (const std::string& change : player_setup_changes(content, run.start_year, season)) {
    std::printf("  %s %s\n", player_setup_name, change.c_str());
  }
}

}  // namespace

// Works in two passes: the first gathers the tables and the names of their files from the index,
// the second copies the records, so a table spread over several files is copied once.
LoadedTables copy_loaded_tables(Database* database) {
  LoadedTables tables;
  std::vector<std::vector<std::string>> names;  // per table, its files in order
  for (int32_t i = 0; i < database->entries->count; ++i) {
    const auto* entry = static_cast<const IndexEntry*>(database->entries->items[i]);
    if (database_table(database, entry->kind) == nullptr) continue;
    const std::string name(index_entry_name(*entry));
    LoadedTable* loaded = table_holding(tables, database, entry->kind);
    if (loaded == nullptr) {
      tables.tables.push_back({entry->kind, {}, record_size_of_kind(entry->kind), 0, {}, {}});
      names.emplace_back();
      // Fetched anew because push_back may have moved the elements. names grows in the same step,
      // which keeps its positions equal to those of tables.tables.
      loaded = &tables.tables.back();
    }
    // The distance from the start of the vector is the table's position, which finds its list in
    // names.
    std::vector<std::string>& files = names[static_cast<size_t>(loaded - tables.tables.data())];
    if (std::find(files.begin(), files.end(), name) == files.end()) files.push_back(name);
  }
  for (size_t t = 0; t < tables.tables.size(); ++t) {
    LoadedTable& loaded = tables.tables[t];
    for (const std::string& name : names[t]) {
      loaded.files += (loaded.files.empty() ? "" : ", ") + name;
    }
    copy_records(database_table(database, loaded.kind), loaded);
  }
  return tables;
}

// Gives one entry per copied table in the order of the copy, unchanged ones included, so the
// caller can say so. The current table is looked up again by its kind.
std::vector<TableChange> table_changes(const LoadedTables& before, Database* database) {
  std::vector<TableChange> changes;
  for (const LoadedTable& loaded : before.tables) {
    changes.push_back(compare(loaded, database_table(database, loaded.kind)));
  }
  return changes;
}

std::vector<std::string> player_setup_changes(std::string_view content, int32_t start_year,
                                              int32_t season) {
  const std::vector<std::string> old_lines = lines_of(content);
  const std::vector<std::string> new_lines =
      lines_of(adjusted_player_setup(content, start_year, season));
  std::vector<std::string> changes;
  // The save puts a line before and after the file's own lines and changes years within them,
  // so line k of the file is line k + 1 of the new text.
  if (new_lines.size() != old_lines.size() + 2) {
    changes.push_back("is replaced by " + std::to_string(new_lines.size()) + " lines");
    return changes;
  }
  // From here new_lines has at least two entries, even for an empty file, so front and back exist.
  changes.push_back("first line added: " + new_lines.front());
  for (size_t k = 0; k < old_lines.size(); ++k) {
    if (old_lines[k] == new_lines[k + 1]) continue;
    changes.push_back("line " + std::to_string(k + 1) + ": " + old_lines[k] + " -> " +
                      new_lines[k + 1]);
  }
  changes.push_back("last line added: " + new_lines.back());
  return changes;
}

void print_dry_run(const AdjusterRun& run, const LoadedTables& before) {
  std::printf("\nDry run: a save would change\n");
  print_table_changes(before, run.database);
  for (const AdjusterRun::LeagueMoves& moves : run.league_moves) {
    std::printf("  %s: %i %s moved\n", moves.file.c_str(), moves.clubs,
                moves.clubs == 1 ? "club" : "clubs");
  }
  // With a start year of 2010 and a shift of 9 this reads "moved by 9, the 2001 season becoming
  // 2010".
  std::printf("  years: moved by %i, the %i season becoming %i\n", run.shift,
              run.start_year - run.shift, run.start_year);
  if (run.repair_warnings == 0) {
    std::printf("  repairs: none\n");
  } else {
    std::printf("  repairs: %li, each a warning above\n", run.repair_warnings);
  }
  print_player_setup_changes(run);
}
