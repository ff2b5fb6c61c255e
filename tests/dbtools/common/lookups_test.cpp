/*
 * Pins down how records are found by name, id or link: which field is compared first, whether case
 * counts, and what a miss returns. The fixture opens a database from an index without entries, and
 * the tests then append their own records to its tables. Clubs, nations, leagues and persons get
 * their position as id, so they can be referred to by small numbers. Where a test sets a split,
 * the records before that position form the first part and the rest the second, which some lookups
 * skip.
 */
#include "dbtools/common/lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbtools/common/records.h"
#include "tests/dbtools/common/database_fixture.h"

namespace {

using testing_support::ScratchFolder;

// An empty database whose tables the tests fill by hand.
class Lookups : public testing::Test {
 protected:
  Lookups() {
    // The index has to exist before the database is opened from the folder.
    testing_support::write_file(scratch.path() / "index.dat", dbtest::index_bytes({}));
    db = dbtest::open_database(scratch.path());
  }
  // Runs before the members are destroyed, so the database is closed while its scratch folder
  // still exists.
  ~Lookups() override { database_close(db); }

  // Appends a record with a name and a short name (clubs, nations and leagues share their
  // offsets); returns it.
  uint8_t* add_named(DArray* table, int size, const std::string& name,
                     const std::string& short_name) {
    uint8_t* record = new_record(size);
    // The count is read before the push, so the first record gets id 0 and the next one id 1.
    set_field(record, record_id, table->count);
    set_text(record, club::name, name);
    set_text(record, club::short_name, short_name);
    darray_push(table, record);
    return record;
  }
  uint8_t* add_club(const std::string& name, const std::string& short_name, int32_t league_id) {
    uint8_t* record = add_named(db->clubs, club::size, name, short_name);
    set_field(record, club::league_id, league_id);
    return record;
  }
  void add_name(DArray* names, const std::string& text) {
    uint8_t* record = new_record(name_record::size);
    set_text(record, name_record::text, text);
    darray_push(names, record);
  }
  // A person with the given name ids and links.
  uint8_t* add_person(int32_t first, int32_t second, int32_t player = -1, int32_t staff = -1,
                      int32_t prefs = -1) {
    uint8_t* record = new_record(person::size);
    set_field(record, person::id, db->persons->count);
    set_field(record, person::first_name_id, first);
    set_field(record, person::second_name_id, second);
    set_field(record, person::player_data_id, player);
    set_field(record, person::staff_data_id, staff);
    set_field(record, person::preferences_id, prefs);
    darray_push(db->persons, record);
    return record;
  }

  ScratchFolder scratch;
  Database* db = nullptr;
};

TEST_F(Lookups, NationsCompareShortNameThenNamePerRecordExactly) {
  uint8_t* alpha = add_named(db->nations, nation::size, "Alpha", "Beta");
  uint8_t* beta = add_named(db->nations, nation::size, "Beta", "Gamma");
  EXPECT_EQ(nation_by_name(db, "Beta"), alpha);  // the first record matching either way
  EXPECT_EQ(nation_by_name(db, "Gamma"), beta);
  EXPECT_EQ(nation_by_name(db, "Alpha"), alpha);
  // Case counts, and a prefix is not enough.
  EXPECT_EQ(nation_by_name(db, "beta"), nullptr);
  EXPECT_EQ(nation_by_name(db, "Bet"), nullptr);
}

TEST_F(Lookups, LeaguesCompareAllNamesBeforeShortNames) {
  uint8_t* first = add_named(db->leagues, league::size, "Premier", "Second");
  // Puts position 0 in the first part and position 1, added next, in the second.
  db->league_split = 1;
  uint8_t* second_part = add_named(db->leagues, league::size, "Second", "Cup");
  EXPECT_EQ(league_by_name(db, "Second"), second_part);  // a name match wins, in either part
  EXPECT_EQ(league_by_name(db, "Cup"), second_part);
  EXPECT_EQ(league_by_name(db, "Premier"), first);
  EXPECT_EQ(league_by_name(db, "premier"), nullptr);
}

TEST_F(Lookups, TheTwoClubLookupsDifferInOrderAndSearchTheFirstPartOnly) {
  uint8_t* rovers_united = add_club("Rovers United", "Rovers", 0);
  uint8_t* rovers = add_club("Rovers", "RFC", 0);
  db->club_split = 2;
  add_club("Hidden Athletic", "Hidden", 0);  // second part: never found by name
  struct Case {
    const char* text;
    uint8_t* adjuster;   // club_by_name: all names, then all short names
    uint8_t* extractor;  // club_by_short_name_first: short name, then name, per club
  } cases[] = {
      {"Rovers", rovers, rovers_united},
      {"rOVERS", rovers, rovers_united},
      {"ROVERS UNITED", rovers_united, rovers_united},
      {"rfc", rovers, rovers},
      {"Hidden", nullptr, nullptr},
      {"Hidden Athletic", nullptr, nullptr},
      {"Rover", nullptr, nullptr},
  };
  // Created once the clubs and the split are in place; it must give the same answers as
  // club_by_short_name_first.
  const ClubsByShortNameFirst extractor_index(db);
  // For "Rovers" the pass over all names reaches the second club, while the search club by club
  // already stops at the first, whose short name matches. Case is ignored here, unlike for nations
  // and leagues, but the prefix "Rover" still finds nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(club_by_name(db, c.text), c.adjuster) << c.text;
    EXPECT_EQ(club_by_short_name_first(db, c.text), c.extractor) << c.text;
    EXPECT_EQ(extractor_index.find(c.text), c.extractor) << c.text;
  }
}

TEST_F(Lookups, NamesByIdForTheLeagueExtractor) {
  add_named(db->leagues, league::size, "Premier", "P");
  add_named(db->leagues, league::size, "Second", "S");
  db->league_split = 1;
  EXPECT_EQ(league_name_by_id(db, 0), std::optional<std::string_view>("Premier"));
  // Id 1 belongs to an existing league, yet with the split at 1 it gives no name, just like the
  // unused id 7.
  EXPECT_EQ(league_name_by_id(db, 1), std::nullopt);  // second part
  EXPECT_EQ(league_name_by_id(db, 7), std::nullopt);

  add_named(db->nations, nation::size, "Korea Republic", "South Korea");
  // The short name is returned, not the name; an id without a nation yields a fixed text.
  EXPECT_EQ(nation_name_by_id(db, 0), "South Korea");
  EXPECT_EQ(nation_name_by_id(db, -1), "No Nation");
  EXPECT_EQ(nation_name_by_id(db, 5), "No Nation");
}

TEST_F(Lookups, PersonsByNameAndTheirNames) {
  add_name(db->first_names, "Ann");
  add_name(db->first_names, "Bo");
  add_name(db->second_names, "Smith");
  add_person(0, 0);  // Ann Smith
  add_person(1, 0);  // Bo Smith
  add_person(0, 0);  // Ann Smith
  add_person(9, 0);  // first name outside the table
  uint8_t* nameless = add_person(0, -1);
  // A null name matches anything: with only "Smith" given, person 3 is found although its first
  // name id 9 has no record, and with only "Ann" given, person 4 is found although it has no
  // second name.
  EXPECT_EQ(persons_named(db, "Ann", "Smith"), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(persons_named(db, nullptr, "Smith"), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(persons_named(db, "Ann", nullptr), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(persons_named(db, "ann", "Smith"), (std::vector<int32_t>{}));
  EXPECT_EQ(persons_named(db, nullptr, nullptr).size(), 5u);
  // An id outside its table, whether 9 or -1, reads as an empty name.
  EXPECT_EQ(first_name_of(db, nameless), "Ann");
  EXPECT_EQ(second_name_of(db, nameless), "");
  EXPECT_EQ(first_name_of(db, record_at(db->persons, 3)), "");
}

TEST_F(Lookups, PersonHoldingALinkIsTheFirstOne) {
  add_person(0, 0, 4, -1, 7);
  add_person(0, 0, 5, 2, 7);
  add_person(0, 0, 5, 3, 8);
  // Persons 1 and 2 both hold player data 5, and the lower position wins; a link nobody holds
  // gives -1.
  EXPECT_EQ(person_holding_player_data(db, 5), 1);
  EXPECT_EQ(person_holding_player_data(db, 6), -1);
  EXPECT_EQ(person_holding_staff_data(db, 3), 2);
  EXPECT_EQ(person_holding_preferences(db, 7), 0);
  EXPECT_EQ(person_holding_preferences(db, -1), -1);
}

TEST_F(Lookups, ClubCountCountsFirstPartClubsOfTheLeague) {
  uint8_t* premier = add_named(db->leagues, league::size, "Premier", "P");
  uint8_t* empty = add_named(db->leagues, league::size, "Empty", "E");
  add_club("A", "A", 0);
  add_club("B", "B", 0);
  add_club("C", "C", 1);
  db->club_split = 3;
  add_club("National", "N", 0);  // second part
  EXPECT_EQ(club_count_of(db, premier), 2);
  // Until now this league had id 1, which club C refers to. With id 9 no club is left and the
  // count is 0, so it is the id stored in the record that is compared, not its position.
  set_field(empty, league::id, 9);
  EXPECT_EQ(club_count_of(db, empty), 0);
  EXPECT_EQ(club_count_of(db, nullptr), -1);
}

}  // namespace
