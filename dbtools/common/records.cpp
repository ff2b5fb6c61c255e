/*
 * Holds the display names of attributes and positions, and the helpers that fill or create raw
 * records. The creating functions all go through new_record, which takes zeroed memory from the C
 * heap, so such a record is released with std::free. The preferences functions then overwrite some
 * of those zeros with other starting values.
 */
#include "dbtools/common/records.h"

#include <algorithm>
#include <cstdlib>

// A name's place is its index, from 0 for Acceleration to 41 for Work Rate, so inserting or
// reordering entries changes which name an index gives.
const char* const attribute_names[attribute_count] = {"Acceleration",     "Aggression",
                                                      "Agility",          "Anticipation",
                                                      "Balance",          "Bravery",
                                                      "Consistency",      "Corners",
                                                      "Crossing",         "Decision",
                                                      "Dirtiness",        "Dribbling",
                                                      "Finishing",        "Flair",
                                                      "Free kicks",       "Handling",
                                                      "Heading",          "Important matches",
                                                      "Injury proneness", "Jumping",
                                                      "Leadership",       "Left foot",
                                                      "Long Shots",       "Marking",
                                                      "Movement",         "Natural fitness",
                                                      "One on ones",      "Pace",
                                                      "Passing",          "Penalties",
                                                      "Positioning",      "Reflexes",
                                                      "Right foot",       "Stamina",
                                                      "Strength",         "Tackling",
                                                      "Teamwork",         "Technique",
                                                      "Throw ins",        "Versatility",
                                                      "Vision",           "Work Rate"};

const char* const position_names[position_count] = {
    "Goalkeeper",           "Sweeper", "Defender", "Defensive Midfielder", "Midfielder",
    "Attacking Midfielder", "Forward", "Striker"};

void set_text(uint8_t* record, TextField field, std::string_view text) {
  // One byte is kept for the terminator, so the field's width must be at least 1.
  const size_t room = static_cast<size_t>(field.width) - 1;
  // The shortest limit wins: in a field of 51 bytes, 60 characters are cut to 50, and a zero byte
  // after 2 characters cuts the text to 2. Without a zero byte, find gives the largest size_t and
  // has no effect.
  text = text.substr(0, std::min({text.size(), room, text.find('\0')}));
  uint8_t* start = record + field.offset;
  // The text must not overlap the field being written, which memcpy does not allow.
  std::memcpy(start, text.data(), text.size());
  // Clears the whole rest of the field, at least one byte, so nothing of a longer earlier text
  // remains behind the new one.
  std::memset(start + text.size(), 0, static_cast<size_t>(field.width) - text.size());
}

int person_birth_year(const uint8_t* person_record) {
  // The later of the two years counts: 0 and 1980 give 1980. A result below 1920 is reported as 0.
  const int year = std::max(get_field(person_record, person::birth_date_year),
                            get_field(person_record, person::birth_year));
  return year >= 1920 ? year : 0;
}

uint8_t* new_record(int size) {
  return static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(size)));
}

uint8_t* new_history_record() {
  return new_record(history::size);
}

uint8_t* new_preferences_record() {
  uint8_t* record = new_record(preferences::size);
  // Zero is not the starting value here: the values begin at -1 and the bytes at 0xFF. Whatever
  // lies outside these two groups stays zero.
  for (int k = 0; k < preferences::value_count; ++k) set_field(record, preferences::value(k), -1);
  for (int k = 0; k < preferences::byte_count; ++k) set_field(record, preferences::byte(k), 0xFF);
  return record;
}

// Not a full duplicate: the id and the bytes are taken from the source, while the values start
// again at -1.
uint8_t* copy_preferences_record(const uint8_t* source) {
  uint8_t* record = new_record(preferences::size);
  set_field(record, preferences::id, get_field(source, preferences::id));
  for (int k = 0; k < preferences::value_count; ++k) set_field(record, preferences::value(k), -1);
  for (int k = 0; k < preferences::byte_count; ++k) {
    set_field(record, preferences::byte(k), get_field(source, preferences::byte(k)));
  }
  return record;
}
