#pragma once
// Record layouts of the game database: the fields the tools read and change, by offset from the
// start of the record, little-endian, signed unless said otherwise. Every other byte of a record
// is carried from load to save as it is. A record is a block of exactly its kind's size; where
// it lives and who frees it is the database's business (database.h).
//
// A field is named by a small constant and read or written with get_field / set_field:
//   int32_t club_id = get_field(person_record, person::club_id);
//   set_text(club_record, club::short_name, "Rovers");
// In every link field a negative id means that there is no linked record.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/byte_io.h"
#include "dbtools/common/darray.h"

// Field kinds: an offset, and for a text its width including the terminator.
struct Int32Field {
  int offset;
};
struct Int16Field {
  int offset;
};
struct Int8Field {  // a signed byte
  int offset;
};
struct UInt8Field {
  int offset;
};
struct TextField {
  int offset;
  int width;  // bytes reserved; the text holds at most width - 1 characters
};

inline int32_t get_field(const uint8_t* record, Int32Field field) {
  return get_le_i32(record + field.offset);
}
inline int16_t get_field(const uint8_t* record, Int16Field field) {
  return get_le_i16(record + field.offset);
}
inline int8_t get_field(const uint8_t* record, Int8Field field) {
  return static_cast<int8_t>(record[field.offset]);
}
inline uint8_t get_field(const uint8_t* record, UInt8Field field) {
  return record[field.offset];
}

// A field that already holds the value is not written: a record read from a table file shares
// its page with the file until something on the page really changes (record_store.h).
inline void set_field(uint8_t* record, Int32Field field, int32_t value) {
  if (get_le_i32(record + field.offset) != value) put_le_i32(record + field.offset, value);
}
inline void set_field(uint8_t* record, Int16Field field, int16_t value) {
  if (get_le_i16(record + field.offset) != value) put_le_i16(record + field.offset, value);
}
inline void set_field(uint8_t* record, Int8Field field, int8_t value) {
  if (record[field.offset] != static_cast<uint8_t>(value))
    record[field.offset] = static_cast<uint8_t>(value);
}
inline void set_field(uint8_t* record, UInt8Field field, uint8_t value) {
  if (record[field.offset] != value) record[field.offset] = value;
}

// The text of a field: up to its terminator, or the whole width when a record from a file
// lacks one. The view points into the record.
inline std::string_view get_text(const uint8_t* record, TextField field) {
  const char* start = reinterpret_cast<const char*>(record + field.offset);
  return std::string_view(start, strnlen(start, static_cast<size_t>(field.width)));
}

// Writes `text` into the field, cut to width - 1 characters (and at an embedded NUL), and fills
// the rest of the field with zero bytes, so the text is always terminated.
void set_text(uint8_t* record, TextField field, std::string_view text);

// The record in slot `slot` of a table, or null for an empty slot or one outside 0 ... count - 1.
inline uint8_t* record_at(const DArray* table, int32_t slot) {
  if (table == nullptr || slot < 0 || slot >= table->count) return nullptr;
  return static_cast<uint8_t*>(table->items[slot]);
}

// The id in the first four bytes, common to every record except the name records.
inline constexpr Int32Field record_id{0};

// Person (kind 6).
namespace person {
inline constexpr int size = 110;
inline constexpr Int32Field id{0};
inline constexpr Int32Field first_name_id{4};   // position in the first-name table
inline constexpr Int32Field second_name_id{8};  // position in the second-name table
inline constexpr Int16Field birth_date_year{18};
inline constexpr Int16Field birth_year{24};   // second copy of the year of birth
inline constexpr Int32Field match_value{26};  // compared between persons when filling slots
inline constexpr Int16Field year_at_43{43};   // years moved with the season shift
inline constexpr Int16Field year_at_51{51};
inline constexpr Int16Field year_at_72{72};
inline constexpr Int32Field club_id{57};
inline constexpr Int16Field club_day{62};   // day within the year of the club date
inline constexpr Int16Field club_year{64};  // year from which the person is at the club
inline constexpr Int32Field player_data_id{97};
inline constexpr Int32Field preferences_id{101};
inline constexpr Int32Field staff_data_id{105};
}  // namespace person

// The birth year of a person: the larger of its two year fields when that is at least 1920,
// else 0 (unknown).
int person_birth_year(const uint8_t* person_record);

// Player data (kind 10).
namespace player_data {
inline constexpr int size = 70;
inline constexpr Int32Field id{0};
inline constexpr Int16Field value_at_5{5};  // the three values that choose young players
inline constexpr Int16Field value_at_7{7};
inline constexpr Int16Field value_at_13{13};  // also the quality threshold
// Rating for position t = 0 ... 6 of the position list.
inline constexpr Int8Field position_rating(int t) {
  return Int8Field{15 + t};
}
// Attribute i = 0 ... 41 of the attribute list.
inline constexpr Int8Field attribute(int i) {
  return Int8Field{27 + i};
}
}  // namespace player_data

// Staff data (kind 9).
namespace staff_data {
inline constexpr int size = 68;
inline constexpr Int32Field id{0};
inline constexpr Int16Field rating{4};        // sets the rank window of the player slots
inline constexpr Int16Field default_gate{6};  // random defaults are drawn below 130
inline constexpr Int16Field value_at_8{8};    // 8, 10 and 12 must be 0 for the code change
inline constexpr Int16Field value_at_10{10};
inline constexpr Int16Field value_at_12{12};
inline constexpr Int8Field default_at_14{14};  // random default 0 ... 11
inline constexpr Int8Field default_at_26{26};  // random default 0 ... 4
inline constexpr Int8Field default_at_31{31};  // random default 10 ... 19
// Player slot s = 0 ... 6, one per position of the position list: a person id, negative = empty.
inline constexpr Int32Field player_slot(int s) {
  return Int32Field{35 + 4 * s};
}
inline constexpr Int8Field code{67};
}  // namespace staff_data

// Preferences (kind 22).
namespace preferences {
inline constexpr int size = 52;
inline constexpr int value_count = 8;
inline constexpr int byte_count = 16;
inline constexpr Int32Field id{0};
inline constexpr Int32Field value(int k) {
  return Int32Field{4 + 4 * k};
}  // k = 0 ... 7
inline constexpr UInt8Field byte(int k) {
  return UInt8Field{36 + k};
}  // k = 0 ... 15
}  // namespace preferences

// Club (kinds 0 and 1).
namespace club {
inline constexpr int size = 581;
inline constexpr Int32Field id{0};
inline constexpr TextField name{4, 52};
inline constexpr TextField short_name{56, 27};
inline constexpr Int32Field nation_id{83};
inline constexpr Int32Field league_id{87};
inline constexpr Int32Field previous_league_id{91};
inline constexpr Int8Field previous_position{95};
}  // namespace club

// Nation (kind 4).
namespace nation {
inline constexpr int size = 290;
inline constexpr Int32Field id{0};
inline constexpr TextField name{4, 52};
inline constexpr TextField short_name{56, 27};
inline constexpr TextField abbreviation{83, 30};
inline constexpr Int32Field continent_id{113};
}  // namespace nation

// League (kinds 12 and 16).
namespace league {
inline constexpr int size = 107;
inline constexpr Int32Field id{0};
inline constexpr TextField name{4, 52};
inline constexpr TextField short_name{56, 27};
inline constexpr TextField abbreviation{83, 22};
inline constexpr Int16Field limited_count{105};  // the adjuster limits it to 3 for one league
}  // namespace league

// First names, second names and the names of kind 15 (kinds 13, 14, 15): a text, no id.
namespace name_record {
inline constexpr int size = 60;
inline constexpr TextField text{0, 60};
}  // namespace name_record

// Player history (kind 17).
namespace history {
inline constexpr int size = 17;
inline constexpr Int32Field id{0};  // its position in the table
inline constexpr Int32Field person_id{4};
inline constexpr Int16Field year{8};
inline constexpr Int32Field club_id{10};
inline constexpr UInt8Field further_byte(int k) {
  return UInt8Field{14 + k};
}  // k = 0 ... 2
}  // namespace history

// Record sizes of the kinds loaded and saved unchanged.
inline constexpr int table11_record_size = 101;
inline constexpr int table19_20_record_size = 26;
inline constexpr int table21_record_size = 56;

// The attributes of player data, in the order of their bytes.
inline constexpr int attribute_count = 42;
extern const char* const attribute_names[attribute_count];

// The positions; the first seven index the position ratings and the staff's player slots.
inline constexpr int position_count = 8;
inline constexpr int rated_position_count = 7;
extern const char* const position_names[position_count];

// The name shown for the nation of a club that has none.
inline constexpr const char* no_nation_name = "No Nation";

// A new zeroed record of `size` bytes.
uint8_t* new_record(int size);
// A new player-history record: all 17 bytes zero.
uint8_t* new_history_record();
// A new preferences record: id 0, the eight values -1, the sixteen bytes 0xFF.
uint8_t* new_preferences_record();
// A copy of a preferences record: the eight values -1 and the sixteen bytes of `source`; its id
// is the source's until the caller sets it.
uint8_t* copy_preferences_record(const uint8_t* source);
