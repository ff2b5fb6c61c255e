/*
 * Checks the byte layout of the records: where the field accessors write, how texts are cut and
 * padded, how a birth year is chosen, and what new and copied records contain. The write tests
 * start from a record filled with a marker byte and then look at which bytes changed, so a wrong
 * offset or width shows up at once. New records are compared whole with the bytes expected of
 * them.
 */
#include "dbtools/common/records.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A record of `size` bytes, every byte 0xEE, so that a write outside its field shows.
std::vector<uint8_t> marked_record(int size) {
  return std::vector<uint8_t>(static_cast<size_t>(size), 0xEE);
}

// Bytes of `record` that are no longer 0xEE, as offsets.
std::vector<int> changed_offsets(const std::vector<uint8_t>& record) {
  std::vector<int> changed;
  for (size_t i = 0; i < record.size(); ++i) {
    // A write of 0xEE itself would go unnoticed, so the values checked this way contain no such
    // byte.
    if (record[i] != 0xEE) changed.push_back(static_cast<int>(i));
  }
  return changed;
}

TEST(RecordFields, IntegersAreLittleEndianAtTheirOffsetAndNowhereElse) {
  // Fields whose offsets are computed, at the ends of their ranges, and one of each width.
  std::vector<uint8_t> staff = marked_record(staff_data::size);
  // As 32 bits, -2 is 0xFFFFFFFE, so its low byte 0xFE comes first, at offset 59.
  set_field(staff.data(), staff_data::player_slot(6), int32_t{-2});
  EXPECT_EQ(changed_offsets(staff), (std::vector<int>{59, 60, 61, 62}));
  EXPECT_EQ((std::vector<uint8_t>(staff.begin() + 59, staff.begin() + 63)),
            (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(get_field(staff.data(), staff_data::player_slot(6)), -2);

  std::vector<uint8_t> person_bytes = marked_record(person::size);
  // 2005 is 0x07D5: 0xD5 lands at offset 64 and 0x07 at 65.
  set_field(person_bytes.data(), person::club_year, int16_t{2005});
  EXPECT_EQ(changed_offsets(person_bytes), (std::vector<int>{64, 65}));
  EXPECT_EQ(person_bytes[64], 0xD5);
  EXPECT_EQ(person_bytes[65], 0x07);
  EXPECT_EQ(get_field(person_bytes.data(), person::club_year), 2005);

  std::vector<uint8_t> player = marked_record(player_data::size);
  set_field(player.data(), player_data::attribute(41), int8_t{-3});
  set_field(player.data(), player_data::position_rating(0), int8_t{18});
  EXPECT_EQ(changed_offsets(player), (std::vector<int>{15, 68}));
  EXPECT_EQ(get_field(player.data(), player_data::attribute(41)), -3);

  std::vector<uint8_t> preferences_bytes = marked_record(preferences::size);
  set_field(preferences_bytes.data(), preferences::byte(15), uint8_t{0x80});
  // The values are four bytes wide, so number 7 starts at 4 + 7 * 4 = 32; the single bytes follow
  // from 36, which puts number 15 at 51.
  set_field(preferences_bytes.data(), preferences::value(7), 1);
  EXPECT_EQ(changed_offsets(preferences_bytes), (std::vector<int>{32, 33, 34, 35, 51}));
  // The byte is unsigned: 0x80 must read as 128, not -128.
  EXPECT_EQ(get_field(preferences_bytes.data(), preferences::byte(15)), 0x80);
}

TEST(RecordFields, TextsAreCutWithinTheirWidthAndAlwaysTerminated) {
  struct Case {
    TextField field;
    std::string text;
    std::string stored;
  } cases[] = {
      {club::name, std::string(60, 'n'), std::string(51, 'n')},
      {club::name, std::string(51, 'n'), std::string(51, 'n')},
      {club::short_name, "A much longer short name than fits", "A much longer short name t"},
      {league::abbreviation, std::string(30, 'a'), std::string(21, 'a')},
      {name_record::text, std::string(70, 'x'), std::string(59, 'x')},
      {club::name, std::string("Cut\0here", 8), "Cut"},
      {club::name, "", ""},
  };
  for (const Case& c : cases) {
    // Club-sized for the fields of other records too: the buffer only has to reach past the
    // field's end, where a marker byte is checked.
    std::vector<uint8_t> record = marked_record(club::size);
    set_text(record.data(), c.field, c.text);
    EXPECT_EQ(get_text(record.data(), c.field), c.stored) << c.text;
    // The rest of the field is zero, the bytes around it untouched.
    const int end = c.field.offset + c.field.width;
    // A text that fills the field still leaves one zero: the short name is 27 bytes wide and keeps
    // 26 characters. For the text with an embedded zero, this also shows that nothing after "Cut"
    // was stored.
    for (int i = c.field.offset + static_cast<int>(c.stored.size()); i < end; ++i) {
      EXPECT_EQ(record[static_cast<size_t>(i)], 0) << c.text << " at " << i;
    }
    EXPECT_EQ(record[static_cast<size_t>(end)], 0xEE) << c.text;
    if (c.field.offset > 0) {
      EXPECT_EQ(record[static_cast<size_t>(c.field.offset - 1)], 0xEE) << c.text;
    }
  }
}

TEST(RecordFields, TextWithoutTerminatorEndsAtTheFieldWidth) {
  std::vector<uint8_t> record(club::size, 'z');
  // The bytes after the field are 'z' as well, so only the width can stop the read, at 27
  // characters, one more than set_text would store.
  EXPECT_EQ(get_text(record.data(), club::short_name), std::string(27, 'z'));
}

TEST(Persons, BirthYearIsTheLargerYearFrom1920On) {
  struct Case {
    int16_t date_year;
    int16_t second_year;
    int expected;
  } cases[] = {
      {1975, 0, 1975}, {0, 1981, 1981}, {1970, 1980, 1980},
      {1905, 1910, 0}, {1919, 0, 0},    {0, 1920, 1920},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> record(person::size);
    set_field(record.data(), person::birth_date_year, c.date_year);
    set_field(record.data(), person::birth_year, c.second_year);
    // 1905 and 1910 give 0, since even the larger year lies before 1920; 1970 and 1980 give 1980.
    EXPECT_EQ(person_birth_year(record.data()), c.expected)
        << c.date_year << " and " << c.second_year;
  }
}

TEST(RecordConstructors, NewAndCopiedRecords) {
  uint8_t* history_record = new_history_record();
  EXPECT_EQ(std::vector<uint8_t>(history_record, history_record + history::size),
            std::vector<uint8_t>(history::size, 0));

  uint8_t* fresh = new_preferences_record();
  std::vector<uint8_t> expected(preferences::size, 0xFF);
  // Four zero bytes lead and 0xFF fills the rest, so the eight values of a new record read as -1.
  std::fill(expected.begin(), expected.begin() + 4, 0);
  EXPECT_EQ(std::vector<uint8_t>(fresh, fresh + preferences::size), expected);

  // A copy keeps the sixteen bytes of its source and clears the eight values to -1.
  std::vector<uint8_t> source(preferences::size);
  // Each byte holds its own offset, so a byte copied from the wrong place would differ.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i);
  uint8_t* copy = copy_preferences_record(source.data());
  for (int k = 0; k < preferences::value_count; ++k) {
    EXPECT_EQ(get_field(copy, preferences::value(k)), -1) << k;
  }
  EXPECT_EQ(std::vector<uint8_t>(copy + 36, copy + 52),
            std::vector<uint8_t>(source.begin() + 36, source.end()));

  // The caller owns these records and releases them with free.
  std::free(history_record);
  std::free(fresh);
  std::free(copy);
}

}  // namespace
