/*
 * Answers questions about a loaded database by walking its tables from slot 0 up and passing over
 * null slots, so where one record is wanted the lowest matching slot wins. Name searches hand a
 * comparison function to one of two shared scans: one tests a single field over the whole range,
 * the other tests two fields of a record before moving on, and they can pick different records.
 * ClubsByShortNameFirst does the second walk once and then answers from a hash map. Nation and
 * name-table ids serve as slot numbers, while a league id is a field to search for.
 */
#include "dbtools/common/lookups.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "dbtools/common/records.h"

namespace {

// Gives the exact comparison the same signature as same_ignoring_case, so that either can be
// passed to the scans as match.
bool equal_exactly(std::string_view a, std::string_view b) {
  return a == b;
}

// ASCII letters compared without regard to case, every other byte exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  return equal_ignoring_case(a, b);
}

// The first record of slots 0 ... last - 1 whose `field` matches `text`.
uint8_t* first_with_text(const DArray* table, int32_t last, TextField field, std::string_view text,
                         bool (*match)(std::string_view, std::string_view)) {
  // The limit may lie beyond the table: with last at 500 and 300 slots the walk stops after slot
  // 299, and a limit of zero or less tests nothing.
  for (int32_t slot = 0; slot < std::min(last, table->count); ++slot) {
    uint8_t* record = record_at(table, slot);
    if (record != nullptr && match(get_text(record, field), text)) return record;
  }
  return nullptr;
}

// The first record of slots 0 ... last - 1 whose short name or else name matches, per record.
uint8_t* first_short_name_or_name(const DArray* table, int32_t last, TextField short_name,
                                  TextField name, std::string_view text,
                                  bool (*match)(std::string_view, std::string_view)) {
  for (int32_t slot = 0; slot < std::min(last, table->count); ++slot) {
    uint8_t* record = record_at(table, slot);
    if (record == nullptr) continue;
    // Both fields are tested before the next slot is looked at, so a name in slot 2 beats a short
    // name in slot 5.
    if (match(get_text(record, short_name), text) || match(get_text(record, name), text)) {
      return record;
    }
  }
  return nullptr;
}

// The text of record `id` of a name table; empty outside the table.
std::string_view name_text(const DArray* names, int32_t id) {
  const uint8_t* record = record_at(names, id);
  return record ? get_text(record, name_record::text) : std::string_view();
}

// Whether the name with id `id` is `wanted`; an id outside the table matches nothing.
bool name_matches(const DArray* names, int32_t id, const char* wanted) {
  // This comes before the record is fetched, so a name that is not asked for lets a person through
  // even when the id lies outside the table.
  if (wanted == nullptr) return true;
  const uint8_t* record = record_at(names, id);
  return record != nullptr && get_text(record, name_record::text) == wanted;
}

// The slot of the first person whose `link` is `id`, or -1.
int32_t person_holding(const Database* db, Int32Field link, int32_t id) {
  for (int32_t slot = 0; slot < db->persons->count; ++slot) {
    const uint8_t* record = record_at(db->persons, slot);
    if (record != nullptr && get_field(record, link) == id) return slot;
  }
  return -1;
}

}  // namespace

uint8_t* nation_by_name(const Database* db, std::string_view name) {
  return first_short_name_or_name(db->nations, db->nations->count, nation::short_name, nation::name,
                                  name, equal_exactly);
}

uint8_t* league_by_name(const Database* db, std::string_view name) {
  const DArray* leagues = db->leagues;
  uint8_t* found = first_with_text(leagues, leagues->count, league::name, name, equal_exactly);
  if (found == nullptr) {
    // Reached only when no league bears it as a name, so a name in the last slot still beats a
    // short name in slot 0.
    found = first_with_text(leagues, leagues->count, league::short_name, name, equal_exactly);
  }
  return found;
}

uint8_t* club_by_name(const Database* db, std::string_view name) {
  // If slot 2 has "Rovers" as its short name and slot 5 has it as its name, this finds slot 5,
  // where club_by_short_name_first finds slot 2.
  uint8_t* found = first_with_text(db->clubs, db->club_split, club::name, name, same_ignoring_case);
  if (found == nullptr) {
    found = first_with_text(db->clubs, db->club_split, club::short_name, name, same_ignoring_case);
  }
  return found;
}

uint8_t* club_by_short_name_first(const Database* db, std::string_view name) {
  return first_short_name_or_name(db->clubs, db->club_split, club::short_name, club::name, name,
                                  same_ignoring_case);
}

namespace {

// Names that differ only in ASCII case get the same key, which lets a hash lookup stand in for
// same_ignoring_case. Stored and searched names must both pass through here.
std::string folded(std::string_view text) {
  std::string key(text);
  for (char& c : key) c = ascii_lower(c);
  return key;
}

}  // namespace

ClubsByShortNameFirst::ClubsByShortNameFirst(const Database* db) {
  const int32_t last = std::min(db->club_split, db->clubs->count);
  // Each club adds up to two keys, so 300 clubs reserve room for 600 and filling the map needs no
  // rehash. A negative limit is raised to 0 first, as it would become a huge size_t.
  first_club_.reserve(2 * static_cast<size_t>(std::max(last, 0)));
  // In slot order, so that a name keeps the first club with it in either field.
  for (int32_t slot = 0; slot < last; ++slot) {
    uint8_t* record = record_at(db->clubs, slot);
    if (record == nullptr) continue;
    // try_emplace leaves a key that is already there alone, so the earlier slot keeps it. The
    // order of these two calls does not matter, since both store the same record.
    first_club_.try_emplace(folded(get_text(record, club::short_name)), record);
    first_club_.try_emplace(folded(get_text(record, club::name)), record);
  }
}

uint8_t* ClubsByShortNameFirst::find(std::string_view name) const {
  const auto found = first_club_.find(folded(name));
  return found == first_club_.end() ? nullptr : found->second;
}

std::optional<std::string_view> league_name_by_id(const Database* db, int32_t id) {
  // The id is compared with the field in the record, not with the slot number.
  for (int32_t slot = 0; slot < std::min(db->league_split, db->leagues->count); ++slot) {
    const uint8_t* record = record_at(db->leagues, slot);
    if (record != nullptr && get_field(record, league::id) == id) {
      return get_text(record, league::name);
    }
  }
  return std::nullopt;
}

std::string_view nation_name_by_id(const Database* db, int32_t id) {
  // Here the id is the slot itself, so no search is needed. A nation whose short name is empty
  // gives an empty text, not the fallback.
  const uint8_t* record = record_at(db->nations, id);
  return record ? get_text(record, nation::short_name) : std::string_view(no_nation_name);
}

std::vector<int32_t> persons_named(const Database* db, const char* first, const char* second) {
  std::vector<int32_t> slots;
  for (int32_t slot = 0; slot < db->persons->count; ++slot) {
    const uint8_t* record = record_at(db->persons, slot);
    // With both names null, each slot that holds a record is returned.
    if (record != nullptr &&
        name_matches(db->first_names, get_field(record, person::first_name_id), first) &&
        name_matches(db->second_names, get_field(record, person::second_name_id), second)) {
      slots.push_back(slot);
    }
  }
  return slots;
}

std::string_view first_name_of(const Database* db, const uint8_t* person_record) {
  return name_text(db->first_names, get_field(person_record, person::first_name_id));
}

std::string_view second_name_of(const Database* db, const uint8_t* person_record) {
  return name_text(db->second_names, get_field(person_record, person::second_name_id));
}

int32_t person_holding_player_data(const Database* db, int32_t id) {
  return person_holding(db, person::player_data_id, id);
}

int32_t person_holding_staff_data(const Database* db, int32_t id) {
  return person_holding(db, person::staff_data_id, id);
}

int32_t person_holding_preferences(const Database* db, int32_t id) {
  return person_holding(db, person::preferences_id, id);
}

int32_t club_count_of(const Database* db, const uint8_t* league_record) {
  // Keeps a null league (-1) apart from a league without clubs (0).
  if (league_record == nullptr) return -1;
  const int32_t league_id = get_field(league_record, league::id);
  int32_t count = 0;
  for (int32_t slot = 0; slot < std::min(db->club_split, db->clubs->count); ++slot) {
    const uint8_t* record = record_at(db->clubs, slot);
    if (record != nullptr && get_field(record, club::league_id) == league_id) ++count;
  }
  return count;
}
