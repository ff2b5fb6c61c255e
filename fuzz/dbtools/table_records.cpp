/*
 * Counts records per table in two ways, from the loaded tables and from the index entries, as maps
 * that can be compared directly. Both use the first kind of a split table as its key.
 */
#include "fuzz/dbtools/table_records.h"

namespace fuzz {
namespace {

// The kind that stands for the table holding `kind`.
int32_t table_kind(int32_t kind) {
  switch (kind) {
    case kind_clubs_second: return kind_clubs;
    case kind_leagues_second: return kind_leagues;
    case kind_table20: return kind_table19;
    default: return kind;
  }
}

bool is_read(int32_t kind) {
  return record_size_of_kind(kind) > 0;
}

}  // namespace

TableRecords records_held(Database* database) {
  TableRecords records;
  for (int32_t kind = 0; kind <= kind_preferences; ++kind) {
    // A second kind is skipped, or its table would be listed twice.
    if (!is_read(kind) || table_kind(kind) != kind) continue;
    const DArray* table = database_table(database, kind);
    records[kind] = 0;
    for (int32_t slot = 0; slot < table->count; ++slot)
      records[kind] += table->items[slot] != nullptr;
  }
  return records;
}

TableRecords records_indexed(const Database* database) {
  TableRecords records;
  // Every table starts at 0, as in records_held; a table without entries would otherwise make the
  // maps differ.
  for (int32_t kind = 0; kind <= kind_preferences; ++kind)
    if (is_read(kind) && table_kind(kind) == kind) records[kind] = 0;
  for (int32_t i = 0; i < database->entries->count; ++i) {
    const auto* entry = static_cast<const IndexEntry*>(database->entries->items[i]);
    // Entries of 40 for kind_clubs and 2 for kind_clubs_second add up to 42 under kind_clubs.
    if (is_read(entry->kind) && !entry->refused) records[table_kind(entry->kind)] += entry->count;
  }
  return records;
}

}  // namespace fuzz
