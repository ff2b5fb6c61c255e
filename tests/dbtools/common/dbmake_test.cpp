/*
 * Generates databases into scratch folders and checks them against the options given and the
 * generator's own report. Most tests run make_database, open the result with the database loader,
 * and compare slots, links and warnings with what the report says. Where the effect of an option
 * matters, two databases are made from the same `random` value, one with the option and one
 * without, so that a difference comes from the option. The last tests go through run_dbmake
 * instead and look at exit codes, both output streams and the files left on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/hollinify/reference_persons.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tools/dbmake/command.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

namespace fs = std::filesystem;
using dbtest::Console;
using testing_support::ScratchFolder;

// `random` decides the contents: two calls with the same value and the same options give identical
// databases, and the tests that compare two databases depend on it.
DbMakeOptions small(uint32_t random = 1) {
  DbMakeOptions options;
  options.random = random;
  options.persons = 300;
  return options;
}

DbMakeReport make(const fs::path& folder, const DbMakeOptions& options) {
  DbMakeReport report;
  std::string error;
  EXPECT_TRUE(make_database(folder, options, &report, &error)) << error;
  return report;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character after each match, so overlapping matches would count too:
  // "aa" occurs twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string hex(int32_t value) {
  // The loader prints the position of a negative id in hexadecimal, so position 26 has to be
  // searched for as "1a".
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

// Person slots whose `link` is `id`.
std::vector<int32_t> holders(const Database* db, Int32Field link, int32_t id) {
  std::vector<int32_t> slots;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    if (get_field(record_at(db->persons, i), link) == id) slots.push_back(i);
  }
  return slots;
}

// Records of `table` that no person links to through `link`.
int32_t unowned(const Database* db, const DArray* table, Int32Field link) {
  // Links may be shared or point beyond the table. The set keeps a shared slot once, and a link
  // outside the table matches no slot: links 0, 0 and 7 into a table of three records leave slots
  // 1 and 2, so the result is 2.
  std::set<int32_t> owned;
  for (int32_t i = 0; i < db->persons->count; ++i)
    owned.insert(get_field(record_at(db->persons, i), link));
  int32_t count = 0;
  for (int32_t slot = 0; slot < table->count; ++slot) count += owned.count(slot) ? 0 : 1;
  return count;
}

bool same_records(const DArray* a, const DArray* b, int32_t size) {
  // Unequal counts are settled first, as the loop runs over the slots of `a` and reads the same
  // slots of `b`.
  if (a->count != b->count) return false;
  for (int32_t slot = 0; slot < a->count; ++slot) {
    if (!std::equal(record_at(a, slot), record_at(a, slot) + size, record_at(b, slot)))
      return false;
  }
  return true;
}

TEST(Dbmake, TheSameOptionsGiveTheSameBytes) {
  ScratchFolder scratch;
  DbMakeOptions options = small(5);
  options.shared_player_data = 2;
  options.duplicate_ids = 3;
  options.move_clubs = 4;
  make(scratch.path() / "a", options);
  make(scratch.path() / "b", options);
  EXPECT_EQ(dbtest::snapshot(scratch.path() / "a"), dbtest::snapshot(scratch.path() / "b"));
  // Changing `random` alone has to change the files; a generator that ignored it would pass the
  // comparison above.
  options.random = 6;
  make(scratch.path() / "c", options);
  EXPECT_NE(dbtest::snapshot(scratch.path() / "a"), dbtest::snapshot(scratch.path() / "c"));
}

TEST(Dbmake, ACleanDatabaseLoadsWithoutRepairsAndItsLinksHold) {
  ScratchFolder scratch;
  const DbMakeReport report = make(scratch.path(), small());
  Console console;
  Database* db = dbtest::open_database(scratch.path(), &console);
  // One cell for each of the 18 index entries and nothing in between, so loading found no id to
  // repair.
  EXPECT_EQ(console.out, "|" + std::string(18, '#') + "|\n");
  EXPECT_EQ(console.err, "");
  EXPECT_EQ(db->persons->count, report.persons);
  EXPECT_EQ(db->club_split, report.club_split);
  EXPECT_EQ(db->league_split, report.league_split);
  EXPECT_EQ(db->table19_split, 60);
  // Every player-data, staff-data and preferences record has exactly one owner.
  const std::pair<DArray*, Int32Field> links[] = {{db->player_records, person::player_data_id},
                                                  {db->staff_records, person::staff_data_id},
                                                  {db->preference_records, person::preferences_id}};
  // Exactly one holder rules out both a shared record and one without an owner. The check that the
  // table is not empty keeps the inner loop from passing without having looked at anything.
  for (const auto& [table, link] : links) {
    EXPECT_GT(table->count, 0);
    for (int32_t slot = 0; slot < table->count; ++slot) {
      EXPECT_EQ(holders(db, link, slot).size(), 1u) << "slot " << slot;
    }
  }
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const uint8_t* person_record = record_at(db->persons, i);
    EXPECT_FALSE(first_name_of(db, person_record).empty()) << i;
    EXPECT_FALSE(second_name_of(db, person_record).empty()) << i;
    // Persons belong to clubs of the first part, whose slots lie below the split. The same holds
    // for the leagues of the clubs further down.
    EXPECT_LT(get_field(person_record, person::club_id), db->club_split) << i;
  }
  for (int32_t c = 0; c < db->club_split; ++c) {
    EXPECT_LT(get_field(record_at(db->clubs, c), club::league_id), db->league_split) << c;
  }
  EXPECT_GT(db->history_records->count, 0);
  EXPECT_NE(nation_by_name(db, "Australia"), nullptr);
  EXPECT_NE(league_by_name(db, "German First Division"), nullptr);
  database_close(db);
}

TEST(Dbmake, BadIdsAreRepairedBackToTheCleanDatabase) {
  struct Case {
    int32_t kind;
    const char* file;
    bool second_part;  // positions fall on slots of the first part
  } cases[] = {{kind_persons, "persons.dat", false},
               {kind_player_data, "players.dat", false},
               {kind_clubs_second, "clubs.dat", true}};
  for (const Case& c : cases) {
    ScratchFolder scratch;
    make(scratch.path() / "clean", small(3));
    // The same `random` value as for the clean database, so the two differ only in the ids spoiled
    // here and can be compared slot by slot after the repairs.
    DbMakeOptions options = small(3);
    options.bad_ids_kind = c.kind;
    options.negative_ids = options.too_large_ids = options.duplicate_ids = 2;
    if (c.second_part) options.negative_ids = options.too_large_ids = options.duplicate_ids = 3;
    const DbMakeReport report = make(scratch.path() / "bad", options);
    EXPECT_EQ(report.bad_ids_file, c.file);

    Console console;
    Database* clean = dbtest::open_database(scratch.path() / "clean");
    Database* bad = dbtest::open_database(scratch.path() / "bad", &console);
    const size_t n = report.negative_id_positions.size();
    EXPECT_EQ(occurrences(console.out, "Negative id in"), n) << c.file;
    EXPECT_EQ(occurrences(console.out, "Too large id"), report.too_large_id_positions.size());
    EXPECT_EQ(occurrences(console.out, "Duplicate element"), report.duplicate_id_positions.size());
    // In a second part, a negative or a duplicate id sends its record to a position whose slot the
    // first part holds, and a second warning follows; a too large id brings none. With three of
    // each that makes 3 + 3 = 6.
    EXPECT_EQ(occurrences(console.out, "taken as well"), c.second_part ? 2 * n : 0) << c.file;
    for (int32_t e : report.negative_id_positions) {
      EXPECT_NE(
          console.out.find("Negative id in " + std::string(c.file) + " [elem " + hex(e) + "]"),
          std::string::npos)
          << c.file << " " << e;
    }
    DArray* clean_table = database_table(clean, c.kind);
    // Equal bytes in every slot mean that each record got back the very id it had before it was
    // spoiled, not just some free one.
    EXPECT_TRUE(same_records(clean_table, database_table(bad, c.kind), record_size_of_kind(c.kind)))
        << c.file;
    database_close(clean);
    database_close(bad);
  }
}

TEST(Dbmake, RepairCasesAreWhereTheReportSays) {
  ScratchFolder scratch;
  DbMakeOptions options = small(8);
  options.shared_player_data = options.shared_staff_data = options.shared_preferences = 2;
  options.missing_preferences = options.dangling_links = options.extra_player_sharers = 2;
  options.unowned_records = 3;
  options.unordered_records = true;
  const DbMakeReport report = make(scratch.path(), options);
  Console console;
  Database* db = dbtest::open_database(scratch.path(), &console);
  EXPECT_EQ(console.out.find("Warning"), std::string::npos);  // nothing for loading to repair

  auto link_of = [&](int32_t slot, Int32Field link) {
    return get_field(record_at(db->persons, slot), link);
  };
  const std::pair<const std::vector<DbMakeReport::Sharing>*, Int32Field> sharings[] = {
      {&report.shared_player_data, person::player_data_id},
      {&report.extra_player_sharers, person::player_data_id},
      {&report.shared_staff_data, person::staff_data_id},
      {&report.shared_preferences, person::preferences_id}};
  for (const auto& [shared, link] : sharings) {
    ASSERT_EQ(shared->size(), 2u);
    for (const auto& pair : *shared) {
      // A person paired with itself would pass the comparison of links; the strict order of the
      // two slots excludes that.
      EXPECT_LT(pair.owner, pair.other);
      EXPECT_EQ(link_of(pair.owner, link), link_of(pair.other, link));
    }
  }
  ASSERT_EQ(report.missing_preferences.size(), 2u);
  for (int32_t slot : report.missing_preferences) {
    // The link is expected at or past the end of the table, not negative, so whoever follows it
    // has to compare it with the count.
    EXPECT_GE(link_of(slot, person::preferences_id), db->preference_records->count);
  }
  ASSERT_EQ(report.dangling_links.size(), 2u);
  for (int32_t slot : report.dangling_links) {
    EXPECT_GE(link_of(slot, person::player_data_id), db->player_records->count);
  }
  // Records left without owner: the unowned ones, and those whose owner was pointed elsewhere
  // (persons who had none free none).
  EXPECT_EQ(unowned(db, db->player_records, person::player_data_id), 3 + 2 + 2);
  EXPECT_EQ(unowned(db, db->staff_records, person::staff_data_id), 3 + 2);
  EXPECT_EQ(unowned(db, db->preference_records, person::preferences_id), 3 + 2 + 2);
  // Player data are out of their owners' order.
  bool out_of_order = false;
  // Below every slot, so the first link cannot count as out of order. After that one step back is
  // enough: the links 4, 9, 6 set the flag at 6.
  int32_t last = -1;
  for (int32_t i = 0; i < db->persons->count; ++i) {
    const int32_t p = link_of(i, person::player_data_id);
    // Skips negative and dangling links. A dangling one would otherwise become `last` and make the
    // next valid link look out of order.
    if (p < 0 || p >= db->player_records->count) continue;
    out_of_order = out_of_order || p < last;
    last = p;
  }
  EXPECT_TRUE(out_of_order);
  database_close(db);
}

TEST(Dbmake, MovedClubsChangeOnlyTheirLeague) {
  ScratchFolder scratch;
  make(scratch.path() / "before", small(4));
  DbMakeOptions options = small(4);
  options.move_clubs = 5;
  const DbMakeReport report = make(scratch.path() / "after", options);
  ASSERT_EQ(report.moved_clubs.size(), 5u);

  auto before_files = dbtest::snapshot(scratch.path() / "before");
  auto after_files = dbtest::snapshot(scratch.path() / "after");
  // With clubs.dat taken out of both maps, the comparison covers all the other files, the index
  // included. The clubs themselves are compared one by one below.
  before_files.erase("clubs.dat");
  after_files.erase("clubs.dat");
  EXPECT_EQ(before_files, after_files);

  Database* before = dbtest::open_database(scratch.path() / "before");
  Database* after = dbtest::open_database(scratch.path() / "after");
  int32_t changed = 0;
  for (int32_t c = 0; c < before->club_split; ++c) {
    const uint8_t* old_club = record_at(before->clubs, c);
    // Looked up by name, so the comparison does not depend on the club keeping its slot.
    const uint8_t* new_club = club_by_short_name_first(after, get_text(old_club, club::name));
    ASSERT_NE(new_club, nullptr) << c;
    const int32_t from = get_field(old_club, club::league_id);
    const int32_t to = get_field(new_club, club::league_id);
    if (from == to) continue;
    ++changed;
    // The new league is one of the same nation's.
    bool same_nation = false;
    // The nation of the new league is found through its clubs: one club of the same nation that
    // was in league `to` before the move is enough.
    for (int32_t other = 0; other < before->club_split; ++other) {
      const uint8_t* record = record_at(before->clubs, other);
      same_nation = same_nation ||
                    (get_field(record, club::league_id) == to &&
                     get_field(record, club::nation_id) == get_field(old_club, club::nation_id));
    }
    EXPECT_TRUE(same_nation) << c;
  }
  // Only clubs whose league really differs are counted, so a move into the league a club was
  // already in would leave this below five.
  EXPECT_EQ(changed, 5);
  database_close(before);
  database_close(after);
}

TEST(Dbmake, PreviousPositionClashAndNamedPersons) {
  ScratchFolder scratch;
  DbMakeOptions options = small(2);
  options.clubs = 200;  // leagues of nine or ten clubs
  options.previous_position_clashes = 1;
  options.named_persons = {{"Karl", "Reference", 1978}, {"Ann", "Other", 1985}};
  const DbMakeReport report = make(scratch.path(), options);
  Database* db = dbtest::open_database(scratch.path());

  const uint8_t* german = league_by_name(db, "German First Division");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(report.clash_leagues, (std::vector<int32_t>{get_field(german, league::id)}));
  int32_t third = 0, fourth = 0;
  for (int32_t c = 0; c < db->club_split; ++c) {
    const uint8_t* record = record_at(db->clubs, c);
    if (get_field(record, club::league_id) != get_field(german, league::id)) continue;
    // Each comparison adds 0 or 1. The clash is expected as two clubs with the previous position 3
    // and none with 4.
    third += get_field(record, club::previous_position) == 3;
    fourth += get_field(record, club::previous_position) == 4;
  }
  EXPECT_EQ(third, 2);
  EXPECT_EQ(fourth, 0);

  const std::vector<int32_t> karl = persons_named(db, "Karl", "Reference");
  ASSERT_EQ(karl.size(), 1u);
  EXPECT_EQ(person_birth_year(record_at(db->persons, karl[0])), 1978);
  EXPECT_EQ(persons_named(db, "Ann", "Other").size(), 1u);
  database_close(db);
}

TEST(Dbmake, ReferencePersonsAreAddedBornTheGivenYearsAfterTheirReferenceYears) {
  ScratchFolder scratch;
  std::ostringstream errors;
  std::ostringstream output;
  // The 3 after --reference-persons is a number of years, not of persons: it is added to each
  // reference year to give the birth year checked below.
  ASSERT_EQ(
      run_dbmake({"--out", "db", "--persons", "50", "--reference-persons", "3"}, output, errors), 0)
      << errors.str();
  Database* db = dbtest::open_database("db");
  // With 50 asked for and 53 present, the reference persons come on top of --persons and are not
  // counted within it.
  EXPECT_EQ(db->persons->count, 53);
  for (const ReferencePerson& reference : reference_persons) {
    const std::vector<int32_t> found = persons_named(db, reference.first, reference.second);
    ASSERT_EQ(found.size(), 1u) << reference.first;
    EXPECT_EQ(person_birth_year(record_at(db->persons, found[0])), reference.year + 3);
  }
  database_close(db);
}

TEST(Dbmake, CommandLine) {
  ScratchFolder scratch;
  const std::string out = (scratch.path() / "db").string();
  // Code 1 stands for a missing --out, an option without its value, text that is not a number, an
  // unknown option and an incomplete name, but also for numbers that can be read and not used,
  // such as 5 persons or 100000 clubs to move.
  struct Case {
    std::vector<std::string> arguments;
    int code;
  } cases[] = {
      {{"--out", out, "--persons", "50", "--random", "9", "--unordered-records"}, 0},
      {{"--out", out, "--persons", "50", "--named-person", "A,B,1970"}, 0},
      {{}, 1},
      {{"--out"}, 1},
      {{"--persons", "50"}, 1},
      {{"--out", out, "--persons", "fifty"}, 1},
      {{"--out", out, "--bogus"}, 1},
      {{"--out", out, "--named-person", "A,B"}, 1},
      {{"--out", out, "--reference-persons", "x"}, 1},
      {{"--out", out, "--random", "-1"}, 1},
      {{"--out", out, "--persons", "5"}, 1},
      {{"--out", out, "--persons", "50", "--move-clubs", "100000"}, 1},
      {{"--out", out, "--persons", "50", "--bad-ids-kind", "17", "--negative-ids", "1"}, 1},
      {{"--out", out, "--persons", "50", "--shared-preferences", "-1"}, 1},
  };
  for (const Case& c : cases) {
    // The first two cases succeed and leave an index.dat. Without this removal the failing ones
    // after them would find it and seem to have written one.
    fs::remove_all(out);
    std::ostringstream output, errors;
    EXPECT_EQ(run_dbmake(c.arguments, output, errors), c.code) << errors.str();
    EXPECT_EQ(fs::exists(fs::path(out) / "index.dat"), c.code == 0) << errors.str();
    // Exit code and message go together: a success prints nothing on either stream, and a failure
    // has to say something on the error stream.
    EXPECT_EQ(errors.str().empty(), c.code == 0) << errors.str();
    EXPECT_EQ(output.str(), "");
  }
}

TEST(Dbmake, HelpGoesToTheStandardOutputAndWritesNothing) {
  ScratchFolder scratch;
  // Two of these lack --out, which is an error in the test above, yet asking for help still gives
  // 0. The other names a folder, which must not be created.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"--out", "db", "--help"}, {"-h"}}) {
    std::ostringstream output, errors;
    EXPECT_EQ(run_dbmake(arguments, output, errors), 0);
    EXPECT_EQ(errors.str(), "");
    for (const char* shown : {"--out FOLDER", "--persons N", "--move-clubs N", "Exit codes"}) {
      EXPECT_NE(output.str().find(shown), std::string::npos) << shown;
    }
  }
  EXPECT_FALSE(fs::exists("db"));
}

}  // namespace
