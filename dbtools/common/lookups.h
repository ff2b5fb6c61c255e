#pragma once
// Lookups over a loaded database by name and by link, and the queries about persons that the
// tools share. Records are found by walking their tables in slot order; empty slots are skipped.
// Returned records and texts point into the database and live as long as it does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dbtools/common/database.h"

// The first nation, in table order, whose short name or else name equals `name` (exactly); for
// each nation the short name is compared first.
uint8_t* nation_by_name(const Database* db, std::string_view name);

// The first league (of both parts) whose name equals `name`; when none, the first whose short
// name does. Exact comparison.
uint8_t* league_by_name(const Database* db, std::string_view name);

// The adjuster's club lookup: among the first-part clubs, the first whose name equals `name`;
// when none, the first whose short name does. ASCII letters compare without regard to case.
uint8_t* club_by_name(const Database* db, std::string_view name);

// The league extractor's club lookup: the first of the first-part clubs whose short name or else
// name equals `name`, the short name compared first for each club. ASCII letters compare without
// regard to case.
uint8_t* club_by_short_name_first(const Database* db, std::string_view name);

// The same lookup for many names: built once over the clubs as they are, it answers each name
// in constant time with the record club_by_short_name_first finds. Changes to the clubs after it
// is built are not seen.
class ClubsByShortNameFirst {
 public:
  explicit ClubsByShortNameFirst(const Database* db);
  uint8_t* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, uint8_t*> first_club_;  // folded name -> first club bearing it
};

// The name of the first league of the first part whose id is `id`; nullopt when there is none.
std::optional<std::string_view> league_name_by_id(const Database* db, int32_t id);

// The short name of the nation in slot `id`; "No Nation" for a negative id, and also for an id
// with no nation (beyond the table or an empty slot).
std::string_view nation_name_by_id(const Database* db, int32_t id);

// The slots of the persons whose first-name text equals `first` and whose second-name text
// equals `second` (exactly), in slot order. A null `first` or `second` is not tested; a person
// whose name id lies outside its name table matches no given name.
std::vector<int32_t> persons_named(const Database* db, const char* first, const char* second);

// The text of the first or second name of a person; empty when its name id lies outside the
// name table. Not terminated: print it with "%.*s".
std::string_view first_name_of(const Database* db, const uint8_t* person_record);
std::string_view second_name_of(const Database* db, const uint8_t* person_record);

// The slot of the first person whose link to player data, staff data or preferences is `id`,
// or -1 when nobody's is.
int32_t person_holding_player_data(const Database* db, int32_t id);
int32_t person_holding_staff_data(const Database* db, int32_t id);
int32_t person_holding_preferences(const Database* db, int32_t id);

// The number of first-part clubs whose league id is the league's id; -1 for a null league.
int32_t club_count_of(const Database* db, const uint8_t* league_record);
