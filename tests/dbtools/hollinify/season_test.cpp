/*
 * Tests the arithmetic that moves a database to another start season: the shift is worked out from
 * the birth years of reference persons, then applied to person years and player histories. The
 * season tests build a database per case and compare the shift it yields. The history tests share
 * a fixture holding an open database and the run that points to it; a test adds its persons and
 * records, sets the start year and perhaps a shift, calls fill_histories and reads the rows back
 * in slot order. The year test works on a database of its own.
 */
#include "dbtools/hollinify/season.h"

#include <gtest/gtest.h>

#include <tuple>

#include "dbtools/hollinify/reference_persons.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

using adjuster_test::make;
using adjuster_test::small_database;
using testing_support::ScratchFolder;

// A difference counts once two entries share it, wherever they stand: {1, 2, 1} gives 1. A lone
// entry or entries that all differ give 0, the same answer as for a database that never moved.
// Differences may be negative, as {-9, -9} shows.
TEST(SeasonShift, TheYearsAlreadyMovedAreWhatTwoReferencePersonsAgreeOn) {
  const std::pair<std::vector<int32_t>, int32_t> cases[] = {
      {{}, 0},        {{4}, 0},       {{4, 4}, 4},    {{4, 5}, 0},    {{3, 3, 3}, 3},
      {{1, 2, 1}, 1}, {{1, 2, 2}, 2}, {{1, 2, 3}, 0}, {{1, 1, 3}, 1}, {{-9, -9}, -9}};
  for (const auto& [differences, years] : cases) {
    EXPECT_EQ(years_already_moved(differences), years) << testing::PrintToString(differences);
  }
}

// The three reference persons born `moved` years after their reference years, one per entry;
// a missing entry leaves that person out.
std::vector<NamedPerson> references_moved(const std::vector<std::optional<int>>& moved) {
  std::vector<NamedPerson> persons;
  // The index also picks the reference person, so `moved` may not have more entries than there are
  // reference persons. A missing entry is skipped without shifting the ones after it.
  for (size_t k = 0; k < moved.size(); ++k) {
    if (!moved[k]) continue;
    const ReferencePerson& reference = reference_persons[k];
    persons.push_back(
        {reference.first, reference.second, static_cast<int16_t>(reference.year + *moved[k])});
  }
  return persons;
}

// The expected shift is the start year less 2001 less the years already moved: 2010 - 2001 - 3 = 6
// when the reference persons were born three years late, and 2005 - 2001 - 9 = -5 when the
// database has to go back. Without two persons who agree, the years already moved count as 0,
// which gives 9 for a start in 2010.
TEST(SeasonShift, MovesADatabaseFromTheSeasonItsReferencePersonsTellToTheStartSeason) {
  const auto none = std::nullopt;
  const struct {
    const char* what;
    std::vector<NamedPerson> persons;
    int32_t start_year;
    int32_t shift;
  } cases[] = {
      {"game's own database", references_moved({0, 0, 0}), 2010, 9},
      {"no reference persons", {}, 2010, 9},
      {"start in 2001", references_moved({0, 0, 0}), 2001, 0},
      {"moved to 2004 before", references_moved({3, 3, 3}), 2010, 6},
      {"moved to 2010 before", references_moved({9, 9, 9}), 2010, 0},
      {"moved back", references_moved({9, 9, 9}), 2005, -5},
      {"two agree", references_moved({none, 3, 3}), 2010, 6},
      {"first and third agree", references_moved({1, 2, 1}), 2010, 8},
      {"second and third agree", references_moved({1, 2, 2}), 2010, 7},
      {"none agree", references_moved({1, 2, 3}), 2010, 9},
      {"one alone", references_moved({5, none, none}), 2010, 9},
      // A name held by two persons tells nothing.
      {"twice",
       [] {
         auto persons = references_moved({3, 3, 3});
         // The first reference name now belongs to two persons, born in different years, so it
         // drops out. The other two still agree on 3, and the shift stays 2010 - 2001 - 3 = 6.
         persons.push_back(persons[0]);
         persons.back().birth_year = 1990;
         return persons;
       }(),
       2010, 6},
      {"unknown birth year", references_moved({3, -100, 3}), 2010, 6},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that each case builds its "db" in a new folder. The database is
    // closed at the end of the body, before the folder object goes.
    ScratchFolder scratch;
    DbMakeOptions options = small_database();
    // Leaves the reference persons to named_persons, so that the case alone decides which of them
    // exist and when they were born.
    options.reference_persons_moved.reset();
    options.named_persons = c.persons;
    make("db", options);
    Database* db = dbtest::open_database("db");
    EXPECT_EQ(season_shift(db, c.start_year), c.shift) << c.what;
    database_close(db);
  }
}

// A database with no tables but the persons and the player history, which the tests fill.
class HistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::write_file("index.dat", dbtest::index_bytes({}));
    db_ = dbtest::open_database(".");
    run_.database = db_;
  }
  void TearDown() override { database_close(db_); }

  // The id is the count before the push, so it equals the slot: the first person is 0, the second
  // 1. History records refer to persons by this number. The returned pointer lets a test read back
  // what the run changed in the record.
  uint8_t* add_person(int32_t club_id, int16_t club_year, int16_t club_day = 100) {
    uint8_t* record = new_record(person::size);
    set_field(record, person::id, db_->persons->count);
    set_field(record, person::club_id, club_id);
    set_field(record, person::club_year, club_year);
    set_field(record, person::club_day, club_day);
    darray_push(db_->persons, record);
    return record;
  }
  void add_history(int32_t person_id, int16_t year, int32_t club_id) {
    uint8_t* record = new_history_record();
    set_field(record, history::id, db_->history_records->count);
    set_field(record, history::person_id, person_id);
    set_field(record, history::year, year);
    set_field(record, history::club_id, club_id);
    set_field(record, history::further_byte(0), uint8_t{0x5A});
    darray_push(db_->history_records, record);
  }
  // (person, season, club) of every history record from `first` on.
  std::vector<std::tuple<int32_t, int, int32_t>> histories(int32_t first = 0) {
    std::vector<std::tuple<int32_t, int, int32_t>> rows;
    for (int32_t slot = first; slot < db_->history_records->count; ++slot) {
      const uint8_t* record = record_at(db_->history_records, slot);
      EXPECT_EQ(get_field(record, history::id), slot);
      rows.emplace_back(get_field(record, history::person_id), get_field(record, history::year),
                        get_field(record, history::club_id));
    }
    return rows;
  }

  ScratchFolder scratch_;
  Database* db_ = nullptr;
  AdjusterRun run_;
};

using Rows = std::vector<std::tuple<int32_t, int, int32_t>>;

// Seasons run from the club year to the start year, both included: 2005 to 2010 makes six rows for
// person 0. A club date after the start season is pulled back, here from day 200 of 2012 to day
// 180 of 2010, and yields one row. Day 90 of 2010 is left as it is.
TEST_F(HistoryTest, APersonWithoutHistoryGetsEverySeasonFromTheClubDateOn) {
  add_person(4, 2005);
  uint8_t* late = add_person(7, 2012, 200);
  uint8_t* early_day = add_person(8, 2010, 90);
  add_person(-1, 2003);  // no club: no history
  add_person(9, 1900);   // no club date
  run_.start_year = 2010;
  fill_histories(run_);
  EXPECT_EQ(histories(), (Rows{{0, 2005, 4},
                               {0, 2006, 4},
                               {0, 2007, 4},
                               {0, 2008, 4},
                               {0, 2009, 4},
                               {0, 2010, 4},
                               {1, 2010, 7},
                               {2, 2010, 8}}));
  EXPECT_EQ(get_field(late, person::club_year), 2010);
  EXPECT_EQ(get_field(late, person::club_day), 180);
  EXPECT_EQ(get_field(early_day, person::club_day), 90);
  for (int32_t slot = 0; slot < db_->history_records->count; ++slot) {
    const uint8_t* record = record_at(db_->history_records, slot);
    EXPECT_EQ(get_field(record, history::further_byte(0)), 0);
  }
}

// The recorded rows keep their slots and come first, with 9 added to their years; new rows follow
// them. Club 1 of 2001 carries on into 2002, and club 3 of 2005 into 2006 to 2010. Person 7 does
// not exist, so that record moves from 1990 to 1999 but gets no further seasons.
TEST_F(HistoryTest, RecordedSeasonsMoveWithTheShiftAndOverrideTheClubDate) {
  add_person(4, 2003);
  add_history(0, 1995, 2);   // 2004 after the shift
  add_history(0, 1996, 3);   // 2005: its club carries on
  add_history(0, 1992, 1);   // 2001: before the club date
  add_history(0, 1994, -1);  // 2003 without a club: it overrides the club date, fills nothing
  add_history(7, 1990, 5);   // of no person: moved, but of nobody's history
  run_.start_year = 2010;
  run_.shift = 9;
  fill_histories(run_);
  EXPECT_EQ(histories(0), (Rows{{0, 2004, 2},
                                {0, 2005, 3},
                                {0, 2001, 1},
                                {0, 2003, -1},
                                {7, 1999, 5},
                                {0, 2003, 4},
                                {0, 2002, 1},
                                {0, 2006, 3},
                                {0, 2007, 3},
                                {0, 2008, 3},
                                {0, 2009, 3},
                                {0, 2010, 3}}));
}

// Filling must be repeatable: the rows made by the first run count as recorded in the second, so
// no season may be added twice. Person 1 starts with a club date after the start season, so the
// pulled back date is covered as well.
TEST_F(HistoryTest, ASecondRunAddsNothing) {
  add_person(4, 2005);
  add_person(6, 2012);
  add_history(0, 2001, 2);
  run_.start_year = 2010;
  fill_histories(run_);
  const Rows first = histories();
  fill_histories(run_);
  EXPECT_EQ(histories(), first);
}

// In these cases years after 1910 move and those up to 1910 stay: 1911 becomes 1920, while 1910,
// 1, 0 and -5 are kept. The two birth years complete each other: if just one is known, both end up
// with its moved value, so 0 and 1976 become 1985 twice. If neither is known, as with 1905 and
// 1910, both stay.
TEST(PersonYears, DatedYearsMoveAndUnknownOnesStay) {
  ScratchFolder scratch;
  testing_support::write_file("index.dat", dbtest::index_bytes({}));
  Database* db = dbtest::open_database(".");
  // birth date year, birth year, club year, years at 72, 43, 51 -> the same after a shift of 9
  using Years = std::array<int16_t, 6>;
  const std::pair<Years, Years> cases[] = {
      {{1975, 1975, 1999, 2001, 1998, 0}, {1984, 1984, 2008, 2010, 2007, 0}},
      {{1975, 0, 1911, 1910, 1, -5}, {1984, 1984, 1920, 1910, 1, -5}},
      {{0, 1976, 0, 0, 0, 0}, {1985, 1985, 0, 0, 0, 0}},
      {{1905, 1910, 2000, 0, 0, 0}, {1905, 1910, 2009, 0, 0, 0}},
      {{1911, 1905, 0, 0, 0, 0}, {1920, 1920, 0, 0, 0, 0}},
  };
  const Int16Field fields[] = {person::birth_date_year, person::birth_year, person::club_year,
                               person::year_at_72,      person::year_at_43, person::year_at_51};
  for (const auto& [before, after] : cases) {
    uint8_t* record = new_record(person::size);
    for (size_t k = 0; k < 6; ++k) set_field(record, fields[k], before[k]);
    darray_push(db->persons, record);
  }
  shift_person_years(db, 9);
  // The records were pushed in the order of the cases onto an empty table, so slot i belongs to
  // case i.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const uint8_t* record = record_at(db->persons, static_cast<int32_t>(i));
    Years moved{};
    for (size_t k = 0; k < 6; ++k) moved[k] = get_field(record, fields[k]);
    EXPECT_EQ(moved, cases[i].second) << i;
  }
  database_close(db);
}

}  // namespace
