// End-to-end runs of the real hollinify on synthetic databases: the console text, the files it
// writes, and the files it must leave alone.

#include "dbtools/hollinify/driver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>

#include "base/folder_lock.h"
#include "dbtools/hollinify/file_formats.h"
#include "dbtools/hollinify/reference_persons.h"
#include "tests/common/run_program.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using adjuster_test::clubs_of;
using adjuster_test::make;
using adjuster_test::name_of;
using adjuster_test::small_database;
using dbtest::snapshot;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// The three years that move with the start season are here, and "version=1.2001" shows that a year
// is replaced wherever its digits stand: a start in 2010 makes it 1.2010.
constexpr const char* player_setup_text =
    "[Game]\nfirst_season=2001\nseasons=2001/2002,2002/2003\nlast=2003\nversion=1.2001\n";

// A finished bar, one cell for each index entry of the database: progress(3) gives "|###|" and a
// line feed.
std::string progress(int cells) {
  return "|" + std::string(static_cast<size_t>(cells), '#') + "|\n";
}

// A database of four clubs per league in "db", with euro.cfg and player_setup.cfg, and the
// adjuster's files in "tools", where it runs: a start in 2010, the English league file moving
// one club from the Premier to the First Division, and a renaming of the Premier Division that
// expects the three clubs it keeps.
class DriverTest : public testing::Test {
 protected:
  // Tests that need a new database for each round call TearDown and SetUp by hand. TearDown has to
  // come first, since SetUp overwrites original_ and the open database could no longer be closed.
  void SetUp() override {
    DbMakeOptions options = small_database();
    // 84 clubs make four per league. Moving one leaves three in the Premier Division and five in
    // the First Division, the counts that renamings.txt expects.
    options.clubs = 4 * 21;
    make("db", options);
    // Stays in memory as the state before any run; the runs replace the files on disk, and the
    // tests compare what they find there with this.
    original_ = dbtest::open_database("db");
    // Points into original_, so it is valid only until TearDown closes that database.
    moved_club_ = clubs_of(original_, league_id("English Premier Division"))[0];
    write_file("db/euro.cfg", "*England\n*Australia\n" + name_of(moved_club_, club::name) +
                                  "\n ignored line\nab\n");
    write_file("db/player_setup.cfg", player_setup_text);
    fs::create_directory("tools");
    write_file("tools/hollinify.cfg", "2010\nEngland\n");
    // A league file pairs a club's line with the line of the league it goes to.
    write_file("tools/england.league",
               name_of(moved_club_, club::name) + "\nEnglish First Division\n");
    // Five lines make one renaming: old name, new name, short name, abbreviation and the expected
    // number of teams. "n/a" is not stored as an abbreviation; the renamed league is later
    // expected to show "EPD".
    write_file("tools/renamings.txt",
               "English Premier Division\nPremiership\nPremier\nn/a\n3\n"
               "English First Division\nEnglish First Division\nFirst Division\nEFD\n5\n");
  }
  void TearDown() override { database_close(original_); }

  // Looks in original_, so it takes the names from before the renaming. The ids hold for the saved
  // database too, as renaming a league leaves its id alone.
  int32_t league_id(const char* name) const {
    return get_field(league_by_name(original_, name), league::id);
  }

  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return testing_support::run_program(HOLLINIFY_BINARY, arguments, {}, "tools", input);
  }

  // What every run prints up to the question, for a start in `start_year` moving `shift` years.
  std::string adjusted_console(int32_t start_year = 2010, int32_t shift = 9) const {
    // Fits the files SetUp writes, with one club moved and each check passed. `shift` is the start
    // year less the season the database stands at, here 2010 - 2001 = 9.
    return "Reading database: " + progress(original_->entries->count) +
           "Configuration: OK (start year set to " + std::to_string(start_year) +
           ")\n"
           "Sorting indices: OK\n"
           "england.league: 1 club moved\n"
           "Last positions: OK\n"
           "Applying renamings: OK\n"
           "euro.cfg: OK\n"
           "Moving Australia to Asia: OK\n"
           "Adjusting data for start in " +
           std::to_string(start_year) + ": Database is adjusted by " + std::to_string(shift) +
           " years\n"
           "Filling in player histories: OK\n"
           "Sorting indices: OK\n";
  }

  // The save's progress bar, with the line about the history table's new size at its entry on
  // a line of its own, and the line that ends the run.
  std::string save_console(int32_t histories, const std::string& folder = "../db/") const {
    // The warning breaks into the bar: at the history entry come a line feed, the warning with the
    // old and new counts and another line feed, and then the bar goes on with that entry's cell.
    std::string bar = "Writing database: |";
    for (int32_t i = 0; i < original_->entries->count; ++i) {
      const auto* entry = static_cast<const IndexEntry*>(original_->entries->items[i]);
      if (entry->kind == kind_history) {
        bar += "\nWarning : Number of entries in history.dat has been changed from " +
               std::to_string(entry->count) + " to " + std::to_string(histories) + "\n";
      }
      bar += "#";
    }
    return bar + "|\nDatabase saved in " + folder + ", with its player_setup.cfg; " +
           old_files_line(folder);
  }

  // The end of the line that names the backup of the latest save of the database in `folder`
  // (as the run in "tools" names it).
  static std::string old_files_line(std::string folder = "../db/") {
    // Takes the greatest name as the latest backup, so it relies on the names sorting by age. It
    // reads the folder on disk and must therefore be called after the run. `folder` changes only
    // the printed text, not where it looks.
    if (!folder.ends_with("/")) folder += "/";
    std::string latest;
    for (const std::string& name : testing_support::names_in("db/backups"))
      latest = std::max(latest, name);
    return "the old files are in " + folder + "backups/" + latest + "\n";
  }

  // The program prints the folder as its argument gave it: "../db" stays without a slash, while
  // "../db/index.dat" leaves "../db/". This is why the default here differs from the one of
  // save_console.
  static std::string nothing_written(const std::string& folder = "../db") {
    return "Nothing written: the database in " + folder + " is as it was\n";
  }

  static constexpr const char* question =
      "\nOverwrite?\nChoose OK to save (overwrite) database,\n"
      "choose CANCEL to exit without saving\nOK or Cancel? \n";

  ScratchFolder scratch_;
  Database* original_ = nullptr;
  uint8_t* moved_club_ = nullptr;
};

// The bytes of `record` with the 16-bit field at `offset` set to `value`.
void put_year(std::string& bytes, Int16Field field, int16_t value) {
  set_field(reinterpret_cast<uint8_t*>(bytes.data()), field, value);
}

// Makes a copy, so that a test can turn the old bytes into the expected ones without touching
// original_.
std::string bytes_of(const uint8_t* record, int size) {
  return std::string(reinterpret_cast<const char*>(record), static_cast<size_t>(size));
}

// Builds the expected bytes of each club, person and old history record from the original ones by
// the rules of the move, and compares whole records. A change to a byte that no rule mentions
// therefore fails the test as well.
TEST_F(DriverTest, AConfirmedRunMovesTheDatabaseToTheStartSeasonAndSavesIt) {
  const auto before = snapshot("db");
  const ProgramRun result = run({"../db/index.dat", "--yes"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, "");
  Database* saved = dbtest::open_database("db");
  // The expected console text needs the new number of histories, so the saved database is opened
  // before the output is compared.
  ASSERT_GT(saved->history_records->count, original_->history_records->count);
  EXPECT_EQ(result.output, adjusted_console() + save_console(saved->history_records->count));

  // Tables the adjuster does not touch are written back as they were.
  const auto after = snapshot("db");
  for (const char* untouched : {"table11.dat", "table19.dat", "table21.dat", "table5.dat",
                                "names15.dat", "first_names.dat", "second_names.dat"}) {
    EXPECT_EQ(after.at(untouched), before.at(untouched)) << untouched;
  }
  EXPECT_EQ(read_file("db/player_setup.cfg"),
            "# Modified by MGDBHollinify\n[Game]\nfirst_season=2010\n"
            "seasons=2010/2011,2011/2012\nlast=2012\nversion=1.2010\n\"ARSE\"\n");

  // Clubs: only the one of the league file changed its league.
  const int32_t moved_slot = get_field(moved_club_, club::id);
  for (int32_t slot = 0; slot < original_->clubs->count; ++slot) {
    std::string expected = bytes_of(record_at(original_->clubs, slot), club::size);
    if (slot == moved_slot) {
      set_field(reinterpret_cast<uint8_t*>(expected.data()), club::league_id,
                league_id("English First Division"));
    }
    EXPECT_EQ(bytes_of(record_at(saved->clubs, slot), club::size), expected) << slot;
  }
  // Leagues and nations: renamed, limited, moved.
  const uint8_t* premiership = league_by_name(saved, "Premiership");
  ASSERT_NE(premiership, nullptr);
  EXPECT_EQ(name_of(premiership, league::short_name), "Premier");
  EXPECT_EQ(name_of(premiership, league::abbreviation), "EPD");
  EXPECT_EQ(get_field(league_by_name(saved, "English Conference"), league::limited_count), 3);
  // Continents are compared through another nation of the original database, which avoids fixed
  // ids: Australia must end up where South Korea was.
  auto continent = [](const Database* db, const char* nation) {
    return get_field(nation_by_name(db, nation), nation::continent_id);
  };
  EXPECT_EQ(continent(saved, "Australia"), continent(original_, "South Korea"));
  EXPECT_EQ(continent(saved, "Timor"), continent(original_, "New Zealand"));
  EXPECT_EQ(continent(saved, "Mongolia"), -1);

  // Persons: every dated year nine years on, a club date beyond the start season at its start;
  // nothing else changed.
  ASSERT_EQ(saved->persons->count, original_->persons->count);
  for (int32_t slot = 0; slot < original_->persons->count; ++slot) {
    const uint8_t* old = record_at(original_->persons, slot);
    std::string expected = bytes_of(old, person::size);
    // The birth is held in two fields, and the later of the two years counts. Both fields receive
    // the moved year, so a person with only one of them filled in ends with both.
    const int16_t born =
        std::max(get_field(old, person::birth_date_year), get_field(old, person::birth_year));
    // Years up to 1910 do not count as dates and stay as they are; the three other dated fields
    // follow the same rule.
    if (born > 1910) {
      put_year(expected, person::birth_date_year, static_cast<int16_t>(born + 9));
      put_year(expected, person::birth_year, static_cast<int16_t>(born + 9));
    }
    for (Int16Field field : {person::year_at_43, person::year_at_51, person::year_at_72}) {
      const int16_t year = get_field(old, field);
      if (year > 1910) put_year(expected, field, static_cast<int16_t>(year + 9));
    }
    // The club year moves whatever its value and is then cut to 2010. Day 200 of 2003 goes to 2012
    // and becomes day 180 of 2010, while day 50 of 2003 keeps its day. A year that lands on 2010
    // itself has its day cut too.
    const int16_t club_year = static_cast<int16_t>(get_field(old, person::club_year) + 9);
    put_year(expected, person::club_year, std::min<int16_t>(club_year, 2010));
    if (club_year >= 2010 && get_field(old, person::club_day) > 180) {
      put_year(expected, person::club_day, 180);
    }
    EXPECT_EQ(bytes_of(record_at(saved->persons, slot), person::size), expected) << slot;
  }
  for (int k = 0; k < reference_person_count; ++k) {
    const auto found =
        persons_named(saved, reference_persons[k].first, reference_persons[k].second);
    // Must hold before found[0] is read, and it shows that each reference person's name is unique
    // in the database.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(person_birth_year(record_at(saved->persons, found[0])),
              reference_persons[k].year + 9);
  }

  // Histories: the old records nine seasons on, then one record per season up to 2010 for
  // everyone with a club or a history, the seasons from the club date on at that club.
  std::map<int32_t, std::vector<std::pair<int, int32_t>>> seasons;  // person -> (season, club)
  for (int32_t slot = 0; slot < saved->history_records->count; ++slot) {
    const uint8_t* record = record_at(saved->history_records, slot);
    ASSERT_EQ(get_field(record, history::id), slot);
    // Old records keep their slots at the front and the run appends its own behind them, so the
    // old count divides the two kinds.
    if (slot < original_->history_records->count) {
      std::string expected = bytes_of(record_at(original_->history_records, slot), history::size);
      put_year(expected, history::year,
               static_cast<int16_t>(
                   get_field(record_at(original_->history_records, slot), history::year) + 9));
      EXPECT_EQ(bytes_of(record, history::size), expected) << slot;
    } else {
      for (int b = 0; b < 3; ++b) EXPECT_EQ(get_field(record, history::further_byte(b)), 0);
    }
    // Gathers the old and the new records alike, since the seasons of a person must join up across
    // the two.
    seasons[get_field(record, history::person_id)].emplace_back(
        get_field(record, history::year), get_field(record, history::club_id));
  }
  for (int32_t slot = 0; slot < saved->persons->count; ++slot) {
    const uint8_t* person_record = record_at(saved->persons, slot);
    const int32_t club_id = get_field(person_record, person::club_id);
    auto& held = seasons[slot];
    // Someone with neither a club nor a history gets no records, so there is nothing to check.
    if (club_id < 0 && held.empty()) continue;
    std::sort(held.begin(), held.end());
    ASSERT_FALSE(held.empty()) << slot;
    for (size_t k = 0; k < held.size(); ++k) {
      // After the sort the k-th season has to be the first one plus k, which catches a gap as well
      // as a season recorded twice.
      EXPECT_EQ(held[k].first, held.front().first + static_cast<int>(k)) << slot;
      // The club year is the saved one, already cut to 2010. The season 2010 is therefore at the
      // present club for everyone who has one.
      if (club_id >= 0 && held[k].first >= get_field(person_record, person::club_year)) {
        EXPECT_EQ(held[k].second, club_id) << slot << " in " << held[k].first;
      }
    }
    EXPECT_EQ(held.back().first, 2010) << slot;
  }
  database_close(saved);
}

// The distance is measured from the season the database has reached, not from 2001: the first run
// moves nine years, the second none, and the third, for 2012, two.
TEST_F(DriverTest, ARunOnAnAdjustedDatabaseMovesItFromTheSeasonItHasReached) {
  ASSERT_EQ(run({"../db", "--yes"}).exit_code, 0);
  Database* first = dbtest::open_database("db");
  const std::string setup = read_file("db/player_setup.cfg");
  // The first run has already moved the club, so the league file is emptied for the runs that
  // follow.
  write_file("tools/england.league", "");

  const ProgramRun again = run({"../db", "--yes"});
  EXPECT_NE(
      again.output.find("Adjusting data for start in 2010: Database is adjusted by 0 years\n"),
      std::string::npos)
      << again.output;
  Database* second = dbtest::open_database("db");
  // With no season to fill in, no history record is added either.
  EXPECT_EQ(second->history_records->count, first->history_records->count);
  // A move of zero years still writes the marker in front and the closing line at the end, so both
  // pile up with each run.
  EXPECT_EQ(read_file("db/player_setup.cfg"),
            "# Modified by MGDBHollinify\n" + setup + "\"ARSE\"\n");

  write_file("tools/hollinify.cfg", "2012\n");
  const ProgramRun later = run({"../db", "--yes"});
  EXPECT_NE(
      later.output.find("Adjusting data for start in 2012: Database is adjusted by 2 years\n"),
      std::string::npos)
      << later.output;
  Database* third = dbtest::open_database("db");
  for (int32_t slot = 0; slot < first->persons->count; ++slot) {
    const uint8_t* before = record_at(first->persons, slot);
    // Compared with the state after the first run, since the second one moved no year; the two
    // years come from the third run alone.
    const uint8_t* after = record_at(third->persons, slot);
    const int born = person_birth_year(before);
    // A birth year of 0 means that none is known, and it must not turn into the year 2.
    EXPECT_EQ(person_birth_year(after), born == 0 ? 0 : born + 2) << slot;
  }
  EXPECT_NE(read_file("db/player_setup.cfg")
                .find("[Game]\nfirst_season=2012\nseasons=2012/2013,2013/2014\nlast=2014\n"
                      "version=1.2012\n"),
            std::string::npos)
      << read_file("db/player_setup.cfg");
  for (Database* db : {first, second, third}) database_close(db);
}

TEST_F(DriverTest, YesOrOkTypedAtTheQuestionSavesAndNoOrCancelLeavesEveryFileAsItWas) {
  const auto before = snapshot(".");
  for (const char* typed : {"", "\n", "cancel\n", "no\n", "N\n", "what\nNO\n"}) {
    const ProgramRun result = run({"../db"}, typed);
    EXPECT_EQ(result.exit_code, 0) << "a run the user cancelled is no failure";
    EXPECT_EQ(result.output.substr(0, adjusted_console().size()), adjusted_console());
    // rfind with position 0 matches only at the very start, so the question has to follow the
    // adjusting output directly.
    EXPECT_EQ(result.output.substr(adjusted_console().size()).rfind(question, 0), 0u)
        << result.output;
    EXPECT_TRUE(result.output.ends_with("? \n" + nothing_written())) << result.output;
    EXPECT_EQ(result.output.find("Writing database"), std::string::npos) << typed;
    // Since a refusal must change nothing, the refused answers can all run on one database.
    EXPECT_EQ(snapshot("."), before) << "answer " << testing::PrintToString(typed);
  }
  for (const char* typed : {"ok\n", "y\n", "Yes\n"}) {
    // An accepted answer rewrites the database, so each one begins with new folders and a new
    // snapshot.
    TearDown();
    fs::remove_all("db");
    fs::remove_all("tools");
    SetUp();
    const auto fresh = snapshot(".");
    const ProgramRun saved = run({"../db"}, typed);
    EXPECT_EQ(saved.exit_code, 0);
    EXPECT_NE(saved.output.find(question + std::string("Writing database: |")), std::string::npos)
        << saved.output;
    EXPECT_TRUE(saved.output.ends_with("|\nDatabase saved in ../db, with its player_setup.cfg; " +
                                       old_files_line()))
        << saved.output;
    EXPECT_NE(read_file("db/history.dat"), fresh.at("db/history.dat")) << typed;
    EXPECT_NE(read_file("db/player_setup.cfg"), player_setup_text);
  }
}

TEST_F(DriverTest, ALeagueErrorStopsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    // Called after SetUp has written the files, to change or remove the one that the case is
    // about.
    std::function<void()> spoil;
    std::string last_line;  // of the standard output
    std::string errors;     // the box's text
  };
  // The German First Division's clubs, and the two of them made third last season.
  std::vector<int32_t> german;
  for (const uint8_t* record : clubs_of(original_, league_id("German First Division"))) {
    german.push_back(get_field(record, club::id));
  }
  ASSERT_EQ(german.size(), 4u);
  // Built before the loop closes original_. The texts are copies and the club ids plain numbers,
  // so both outlive the database that the first TearDown closes.
  const std::string clash =
      "German First Division: Several clubs w. prev pos 3 (" +
      name_of(record_at(original_->clubs, german[0]), club::short_name) + ", " +
      name_of(record_at(original_->clubs, german[1]), club::short_name) + ")\n";
  const Case cases[] = {
      {"previous positions",
       [&] {
         std::string clubs = read_file("db/clubs.dat");
         const int8_t positions[] = {3, 3, 1, 2};
         // Written straight into the table file, at the byte of each club record that holds its
         // last position. Positions 3, 3, 1 and 2 leave one clash, between the first two clubs.
         for (size_t k = 0; k < german.size(); ++k) {
           clubs[static_cast<size_t>(german[k]) * club::size + 95] =
               static_cast<char>(positions[k]);
         }
         write_file("db/clubs.dat", clubs);
       },
       "Last positions: Failed\n", clash},
      {"team count",
       [] {
         // The league file is applied before the renamings, so the Premier Division has only three
         // clubs left when four are asked for.
         write_file("tools/renamings.txt",
                    "English Premier Division\nPremiership\nPremier\nn/a\n4\n");
       },
       "Applying renamings: Failed\n", "English Premier Division has 3 teams (should be 4)\n"},
      {"no renamings.txt", [] { fs::remove("tools/renamings.txt"); },
       "Applying renamings: Failed\n",
       "Can not open file " + (scratch_.path() / "tools/renamings.txt").string() +
           " to rename and verify leagues\n"},
      {"no euro.cfg", [] { fs::remove("db/euro.cfg"); }, "Error.\n",
       "Errors in EURO.CFG (../db/euro.cfg)\n"},
      {"unknown club in euro.cfg",
       [] { write_file("db/euro.cfg", "*England\n  x\nNowhere Rovers\n"); },
       "euro.cfg:2   Cannot find club \"Nowhere Rovers\"\nError.\n",
       "Errors in EURO.CFG (../db/euro.cfg)\n"},
  };
  for (const Case& c : cases) {
    TearDown();
    fs::remove_all("db");
    fs::remove_all("tools");
    SetUp();
    c.spoil();
    const auto before = snapshot(".");
    // Both --yes and a typed ok would let the run save, so only the league error can keep it from
    // writing.
    const ProgramRun result = run({"../db", "--yes"}, "ok\n");
    EXPECT_EQ(result.exit_code, 1) << c.what;
    const std::string& out = result.output;
    EXPECT_TRUE(out.ends_with(c.last_line + nothing_written())) << c.what << ":\n" << out;
    EXPECT_EQ(out.find("Overwrite?"), std::string::npos) << c.what;
    const std::string box = "\nLeague errors\n" + c.errors;
    // Other messages may come before the box, so only the end of the error output is compared.
    // std::min keeps the subtraction from wrapping when the output is shorter than the box.
    EXPECT_EQ(result.error_output.substr(result.error_output.size() -
                                         std::min(result.error_output.size(), box.size())),
              box)
        << c.what << ":\n"
        << result.error_output;
    EXPECT_EQ(snapshot("."), before) << c.what;
  }
}

// Runs hollinify while no process may write files beyond `limit` bytes; with `killed` the
// program dies at the first write beyond it, otherwise that write fails.
ProgramRun run_with_file_size_limit(rlim_t limit, bool killed,
                                    const std::vector<std::string>& arguments) {
  // The child process inherits both the limit and an ignored signal. Both are put back right after
  // the run, because the test process writes files itself.
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // Writing beyond the limit raises SIGXFSZ, whose default action ends the process. When the
  // signal is ignored, the write returns an error instead and the program can report it.
  auto old_handler = std::signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
  rlimit new_limit = old_limit;
  // Only the soft limit is lowered; a lowered hard limit could not be raised again without
  // privileges.
  new_limit.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &new_limit);
  ProgramRun result = testing_support::run_program(HOLLINIFY_BINARY, arguments, {}, "tools");
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  return result;
}

TEST_F(DriverTest, ASaveThatCannotBeWrittenLeavesTheDatabaseAndPlayerSetupAsTheyWere) {
  const auto before = snapshot(".");
  // persons.dat is the largest table file; player_setup.cfg and the small tables fit.
  const auto limit = static_cast<rlim_t>(fs::file_size("db/persons.dat") / 2);
  const ProgramRun result = run_with_file_size_limit(limit, false, {"../db", "--yes"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.output.ends_with("|\nFailed\nDatabase in ../db not saved\n")) << result.output;
  EXPECT_NE(
      result.error_output.find("ERROR : Database in ../db not saved; its files are unchanged\n"),
      std::string::npos)
      << result.error_output;
  // The new player_setup.cfg is prepared before the tables are written, but it may take the old
  // one's place only once they are saved.
  EXPECT_NE(result.error_output.find("player_setup.cfg is left as it was\n"), std::string::npos)
      << result.error_output;
  EXPECT_EQ(snapshot("."), before);
}

// The signal ends the program in the middle of a write, with no chance to clean up. The old files
// stay whole only because the new contents go into temporary files first.
TEST_F(DriverTest, ASaveKilledHalfwayLeavesTheOldDatabaseWhole) {
  const auto before = snapshot(".");
  const auto limit = static_cast<rlim_t>(fs::file_size("db/persons.dat") / 2);
  const ProgramRun result = run_with_file_size_limit(limit, true, {"../db", "--yes"});
  EXPECT_NE(result.exit_code, 0);  // it did not end normally
  EXPECT_NE(result.output.find("Writing database: "), std::string::npos) << result.output;
  auto after = snapshot(".");
  // What the killed run left behind are its temporary files, beside the old files.
  std::erase_if(after, [&](const auto& file) { return before.count(file.first) == 0; });
  EXPECT_EQ(after, before);
}

TEST_F(DriverTest, TheNextRunRemovesTheTemporaryFilesAKilledSaveLeftBehind) {
  const auto before = snapshot(".");
  const auto limit = static_cast<rlim_t>(fs::file_size("db/persons.dat") / 2);
  run_with_file_size_limit(limit, true, {"../db", "--yes"});
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator("db")) {
    // Whatever was not there before the killed run must have been left by it.
    if (before.count("db/" + entry.path().filename().string()) == 0) left.push_back(entry.path());
  }
  ASSERT_FALSE(left.empty());
  for (const fs::path& path : left) {
    // The killed run's lock is let go with its process; its file stays for the next run to take.
    if (path.filename() == ".database.lock") continue;
    EXPECT_TRUE(path.filename().string().starts_with(".hollinify-")) << path;
    EXPECT_LE(path.filename().string().size(), 24u) << path;
    // Dated back five minutes, so that the next run does not find them just written.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  // Has the same form but the prefix of another program, so the cleaning must pass it by.
  write_file("db/.leaguediff-0123abcd.tmp", "not ours");

  const ProgramRun next = run({"../db"}, "cancel\n");
  EXPECT_EQ(next.exit_code, 0) << next.output;
  // Even a cancelled run cleans up. The list includes the lock file, which that run took over and
  // removed when it ended.
  for (const fs::path& path : left) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists("db/.leaguediff-0123abcd.tmp"));
}

TEST_F(DriverTest, AnUnwritableDatabaseFolderIsReportedAndNothingIsSaved) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  const auto before = snapshot(".");
  // Without write permission on the folder no file can be created in it, although the files inside
  // could still be opened for writing.
  fs::permissions("db", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const ProgramRun result = run({"../db", "--yes"});
  fs::permissions("db", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(result.exit_code, 1);
  // player_setup.cfg is prepared before the first table is written, so the failure shows up there
  // and the progress bar never starts.
  EXPECT_TRUE(result.output.ends_with("\nWriting database: Failed\n" + nothing_written()))
      << result.output;
  EXPECT_NE(result.error_output.find("ERROR : Cannot write a new ../db/player_setup.cfg: cannot "
                                     "create a temporary file beside it (Permission denied)\n"),
            std::string::npos)
      << result.error_output;
  EXPECT_EQ(snapshot("."), before);
}

// Renaming a new file over an old one needs permission on the folder only. The program therefore
// has to look at the file's own permissions, or a read-only table would be replaced without a
// word.
TEST_F(DriverTest, AReadOnlyTableFileIsNamedWithTheReasonAndNothingIsSaved) {
  // Read-only for every user, the superuser too: nobody has the permission to write it.
  fs::permissions("db/clubs.dat",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto before = snapshot(".");
  const ProgramRun result = run({"../db", "--yes"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.error_output.find(
                "ERROR : Cannot write table file ../db/clubs.dat: the file is read-only\n"),
            std::string::npos)
      << result.error_output;
  EXPECT_EQ(result.output.find("Database saved"), std::string::npos) << result.output;
  EXPECT_EQ(snapshot("."), before);
}

TEST_F(DriverTest, ADatabaseReachedThroughLinksIsSavedIntoTheFilesBehindThem) {
  // The player keeps the game's tables elsewhere and links them into the database folder.
  fs::rename("db/clubs.dat", "clubs.dat");
  // The target of a relative link is resolved from the folder the link is in, so ../clubs.dat
  // leads from "db" to the file just moved out of it.
  fs::create_symlink("../clubs.dat", "db/clubs.dat");
  const std::string old_clubs = read_file("clubs.dat");
  const ProgramRun result = run({"../db", "--yes"});
  EXPECT_EQ(result.exit_code, 0) << result.error_output;
  // A rename onto the link would have put a plain file in its place and left the player's own file
  // old, so the save has to go to the target.
  EXPECT_TRUE(fs::is_symlink("db/clubs.dat"));
  EXPECT_NE(read_file("clubs.dat"), old_clubs);
  EXPECT_EQ(read_file("db/clubs.dat"), read_file("clubs.dat"));
  EXPECT_TRUE(result.output.find("\nDatabase saved in ../db, with its player_setup.cfg; the old "
                                 "files are in ../db/backups/") != std::string::npos)
      << result.output;
  // The backup keeps the bytes the link led to, not a second name of the link.
  for (const auto& backup : fs::directory_iterator("db/backups")) {
    EXPECT_FALSE(fs::is_symlink(backup.path() / "clubs.dat"));
    EXPECT_EQ(read_file(backup.path() / "clubs.dat"), old_clubs);
  }
}

TEST_F(DriverTest, AStartIn2001KeepsTheSeasonsOfPlayerSetup) {
  write_file("tools/hollinify.cfg", "2001 England");
  const ProgramRun result = run({"../db", "--yes"});
  EXPECT_EQ(result.output.substr(0, adjusted_console(2001, 0).size()), adjusted_console(2001, 0));
  // The move is zero years, so the text between the marker and the closing line is the old one
  // unchanged.
  EXPECT_EQ(read_file("db/player_setup.cfg"),
            "# Modified by MGDBHollinify\n" + std::string(player_setup_text) + "\"ARSE\"\n");
}

TEST_F(DriverTest, AStartYearOutsideTheUsableOnesBecomes2010) {
  for (const char* year : {"1999", "2101", "Atlantis"}) {
    write_file("tools/hollinify.cfg", std::string(year) + "\nEngland\n");
    // With neither --yes nor an answer the run ends unsaved, so all three years can use the same
    // database.
    const ProgramRun result = run({"../db"});
    // The label shows the year as it was read and the warning names the one used: "1999" is
    // printed first, then 2010. "Atlantis" gives no year to show, so the label already says 2010.
    const std::string read = std::isdigit(year[0]) ? year : "2010";
    const std::string warning =
        std::isdigit(year[0])
            ? "Warning : The start year must lie between 2001 and 2100; 2010 is used\n"
            : "Warning : hollinify.cfg does not begin with a start year; 2010 is used\n";
    EXPECT_NE(result.output.find("Configuration: OK (start year set to " + read + ")\n" + warning),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Adjusting data for start in 2010: Database is adjusted by 9 "
                                 "years\n"),
              std::string::npos);
  }
}

TEST_F(DriverTest, WithoutHollinifyCfgNoLeagueFileIsAppliedAndTheStartIs2010) {
  fs::remove("tools/hollinify.cfg");
  // Without the configuration no club leaves the Premier Division, so the expected counts of 3 and
  // 5 would stop the run.
  write_file("tools/renamings.txt", "");
  const ProgramRun result = run({"../db", "--yes"});
  EXPECT_NE(result.output.find("Configuration: hollinify.cfg not found in " +
                               fs::canonical("tools").string() +
                               "\nSorting indices: OK\n"
                               "Last positions: OK\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Adjusting data for start in 2010: Database is adjusted by 9 "),
            std::string::npos);
  Database* saved = dbtest::open_database("db");
  // The club keeps its league although england.league is still in the folder: only nations named
  // in the configuration have their league file applied.
  EXPECT_EQ(get_field(record_at(saved->clubs, get_field(moved_club_, club::id)), club::league_id),
            league_id("English Premier Division"));
  EXPECT_EQ(get_field(league_by_name(saved, "English Conference"), league::limited_count), 4);
  database_close(saved);
}

TEST_F(DriverTest, ConfigurationFilesComeFromTheCurrentFolderElseFromTheProgramsFolder) {
  fs::create_directories("kit");
  fs::create_directories("elsewhere");
  // The copied program has its own folder with a start in 2004, while "tools" says 2010. The year
  // in the output thus tells which folder was used.
  fs::copy_file(HOLLINIFY_BINARY, "kit/hollinify");
  for (const char* file : {"renamings.txt", "england.league"}) {
    fs::copy_file(fs::path("tools") / file, fs::path("kit") / file);
  }
  write_file("kit/hollinify.cfg", "2004\nEngland\n");
  // Absolute paths, since the two runs start in different folders.
  const std::string program = (scratch_.path() / "kit/hollinify").string();
  const std::string database = (scratch_.path() / "db").string();
  const ProgramRun from_kit = testing_support::run_program(program, {database}, {}, "elsewhere");
  EXPECT_NE(from_kit.output.find("start year set to 2004"), std::string::npos) << from_kit.output;
  // renamings.txt comes from the program's folder too, as "elsewhere" is empty and the run would
  // fail without it.
  EXPECT_NE(from_kit.output.find("Applying renamings: OK"), std::string::npos);

  // The same program, started where a hollinify.cfg exists, takes that one before its own.
  const ProgramRun from_tools = testing_support::run_program(program, {database}, {}, "tools");
  EXPECT_NE(from_tools.output.find("start year set to 2010"), std::string::npos)
      << from_tools.output;
}

TEST_F(DriverTest, WithoutAPathTheDatabaseIsAskedForAndCancelEndsAtOnce) {
  const auto before = snapshot(".");
  const std::string prompt = "Select MG0102 database\nDatabase indices (index.dat): ";
  for (const char* typed : {"", "\n"}) {
    const ProgramRun cancelled = run({}, typed);
    EXPECT_EQ(cancelled.exit_code, 0);
    EXPECT_EQ(cancelled.output.substr(0, prompt.size()), prompt);
    // Cancelling at the path ends the program before any database is opened.
    EXPECT_EQ(cancelled.output.find("Reading"), std::string::npos) << cancelled.output;
    EXPECT_EQ(cancelled.error_output, "");
  }
  EXPECT_EQ(snapshot("."), before);
  // --yes answers only the question about saving; the path is still asked for and read from the
  // input.
  const ProgramRun asked = run({"--yes"}, (scratch_.path() / "db/index.dat").string() + "\n");
  // 19 is the length of "\nReading database: ", the text that must follow the prompt directly.
  EXPECT_EQ(asked.output.substr(0, prompt.size() + 19), prompt + "\nReading database: ");
  EXPECT_NE(asked.output.find("Writing database: |"), std::string::npos);
}

TEST_F(DriverTest, AMissingPlayerSetupIsReportedAndTheDatabaseStillSaved) {
  fs::remove("db/player_setup.cfg");
  const ProgramRun result = run({"../db", "--yes"});
  // The warning must stand between the last adjusting step and the progress bar, which shows that
  // the run goes on to save without the file.
  EXPECT_NE(result.output.find("Sorting indices: OK\n"
                               "Warning : ../db/player_setup.cfg not found; it is left as it is\n"
                               "Writing database: |"),
            std::string::npos)
      << result.output;
  // Nothing is created in its place: only an existing player_setup.cfg is adjusted.
  EXPECT_FALSE(fs::exists("db/player_setup.cfg"));
  EXPECT_NE(read_file("db/history.dat"), read_file("db/history.dat").substr(0, 1));
  Database* saved = dbtest::open_database("db");
  EXPECT_GT(saved->history_records->count, original_->history_records->count);
  database_close(saved);
}

TEST_F(DriverTest, NoDatabaseAtThePathStopsWithoutWritingOne) {
  fs::create_directory("empty");
  const auto before = snapshot(".");
  const struct {
    const char* path;
    // The folder as the message prints it: cutting index.dat off leaves the slash, while a folder
    // given by itself gets none.
    const char* folder;
    const char* error;
  } cases[] = {{"../nowhere/index.dat", "../nowhere/",
                "ERROR : Cannot read index file ../nowhere/index.dat\n"},
               {"../empty", "../empty", "ERROR : Cannot read index file ../empty/index.dat\n"}};
  for (const auto& c : cases) {
    const ProgramRun result = run({c.path, "--yes"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output,
              "Reading database: No database found in " + std::string(c.folder) + "\n");
    EXPECT_EQ(result.error_output, c.error);
  }
  EXPECT_EQ(snapshot("."), before);
  // The failed run must not create the folder it was pointed to.
  EXPECT_FALSE(fs::exists("nowhere"));
}

TEST_F(DriverTest, HelpAndBadArgumentsDoNothing) {
  const auto before = snapshot(".");
  const ProgramRun help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output, std::string(usage_text) + file_formats_help);
  // Needed beside the exact comparison, whose two sides come from the same texts: an option
  // dropped from those texts would still compare equal.
  for (const char* shown : {"--yes", "--accept-loss", "--dry-run", "--write-templates", "--restore",
                            "--no-backup", "--help", "DATABASE", "hollinify.cfg", "renamings.txt",
                            ".league", "euro.cfg", "player_setup.cfg", "NO_COLOR", "Exit codes"})
    EXPECT_NE(help.output.find(shown), std::string::npos) << shown;
  // Errors go to the error output with the usage line behind them, and the standard output stays
  // empty. An option after --restore is not taken as its folder.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--bogus"}, "hollinify: unknown option '--bogus'\n"},
      {{"../db", "../db"}, "hollinify: more than one database given\n"},
      {{"--restore", "--yes"}, "hollinify: --restore needs the backup folder to put back\n"},
  };
  for (const auto& [arguments, error] : bad) {
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error_output,
              error +
                  "usage: hollinify [--yes [--accept-loss] | --dry-run] [--no-backup] "
                  "[--write-templates FOLDER | --restore BACKUP] [DATABASE]\n"
                  "'hollinify --help' says more.\n");
  }
  EXPECT_EQ(snapshot("."), before);
}

// What configure() shows on a terminal for a tool folder with `configuration` (none: no file).
std::string configuration_line_on_terminal(const std::optional<std::string>& configuration) {
  ScratchFolder scratch;
  testing_support::ScopedEnvironment environment;
  // Clears NO_COLOR, which would suppress the very colour codes this function is meant to return.
  environment.set("NO_COLOR", std::nullopt);
  if (configuration) write_file("hollinify.cfg", *configuration);
  AdjusterRun run;
  run.tool_folder = ".";
  // Stands in for the standard output as a terminal, since colours are not shown otherwise. It has
  // to begin before configure() prints and to be finished for its text.
  dbcommon_testing::OutputCapture terminal(1, dbcommon_testing::Sink::terminal);
  // Returning this text makes the comparison fail with a readable reason on a system that offers
  // no terminal.
  if (!terminal.ok()) return "no terminal";
  configure(run);
  return terminal.finish();
}

TEST(Configure, TheLabelIsWhiteAndAMissingFileRed) {
  const std::string white = "\033[97;49m", grey = "\033[39;49m", red = "\033[31;49m";
  EXPECT_EQ(configuration_line_on_terminal("2005\n"),
            white + "Configuration: " + grey + "OK (start year set to 2005)\n");
  // The red covers the message and its line feed, and grey comes back after it so that later
  // output is not red.
  EXPECT_EQ(configuration_line_on_terminal(std::nullopt),
            white + "Configuration: " + grey + red + "hollinify.cfg not found in .\n" + grey);
}

// After "--" even a word with dashes is a path, and a lone "-" is one too. A second path is an
// error, but the first stays recorded, as the row with "a" and "b" shows.
TEST(CommandLine, TakesOnePathAndTheOptions) {
  const struct {
    std::vector<const char*> arguments;
    std::optional<std::string> path;
    bool yes;
    bool help;
    bool error;
  } cases[] = {
      {{}, std::nullopt, false, false, false},
      {{"db/index.dat"}, "db/index.dat", false, false, false},
      {{"--yes", "db"}, "db", true, false, false},
      {{"db", "--yes"}, "db", true, false, false},
      {{"-h"}, std::nullopt, false, true, false},
      {{"--", "--yes"}, "--yes", false, false, false},
      {{"-"}, "-", false, false, false},
      {{"-y"}, std::nullopt, false, false, true},
      {{"a", "b"}, "a", false, false, true},
  };
  for (const auto& c : cases) {
    // The arguments are passed without the program's name, so the first element is already a path
    // or an option.
    const CommandLine command =
        parse_command_line(static_cast<int>(c.arguments.size()), c.arguments.data());
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(command.yes, c.yes);
    EXPECT_EQ(command.help, c.help);
    EXPECT_EQ(!command.error.empty(), c.error);
  }
}

}  // namespace

namespace {

// The files of the database without its backups.
std::map<std::string, std::string> database_files() {
  // Each save adds a backup below "db", so two states can be compared only with that folder left
  // out.
  auto files = snapshot("db");
  std::erase_if(files, [](const auto& file) { return file.first.starts_with("backups/"); });
  return files;
}

TEST_F(DriverTest, ABackupPutBackGivesTheDatabaseAsItWasBeforeTheSave) {
  auto before = database_files();
  before.erase("euro.cfg");  // which no save replaces
  ASSERT_EQ(run({"../db", "--yes"}).exit_code, 0);
  auto saved = database_files();
  saved.erase("euro.cfg");
  ASSERT_NE(saved, before);
  const std::vector<std::string> backups = testing_support::names_in("db/backups");
  ASSERT_EQ(backups.size(), 1u);
  // The backup holds exactly the files the save replaced, byte for byte, with player_setup.cfg
  // among them.
  EXPECT_EQ(snapshot("db/backups/" + backups[0]), before);

  const ProgramRun restored = run({"--restore", "../db/backups/" + backups[0]});
  EXPECT_EQ(restored.exit_code, 0) << restored.error_output;
  auto restored_files = database_files();
  restored_files.erase("euro.cfg");
  EXPECT_EQ(restored_files, before);
  // The restore kept what it replaced, so it can be undone too.
  const std::vector<std::string> after_restore = testing_support::names_in("db/backups");
  ASSERT_EQ(after_restore.size(), 2u);
  // The restore makes a backup of its own first, and its name sorts behind the older one. It holds
  // the saved state, so restoring it would bring that state back.
  EXPECT_EQ(snapshot("db/backups/" + after_restore[1]), saved);
  EXPECT_EQ(restored.output, "Restored " + std::to_string(before.size()) +
                                 " files of the database in ../db from ../db/backups/" +
                                 backups[0] + "; the files they replaced are in ../db/backups/" +
                                 after_restore[1] + "\n");
  // The restored files are copies: a program that writes into the database in place leaves
  // the backup as it is.
  EXPECT_NE(fs::hard_link_count("db/index.dat"), 2u);
}

TEST_F(DriverTest, NoBackupSavesWithoutKeepingTheOldFiles) {
  const ProgramRun result = run({"--no-backup", "../db", "--yes"});
  EXPECT_EQ(result.exit_code, 0);
  // The message ends at player_setup.cfg, with no mention of old files, and the folder for backups
  // is not even created.
  EXPECT_TRUE(result.output.ends_with("Database saved in ../db, with its player_setup.cfg\n"))
      << result.output;
  EXPECT_FALSE(fs::exists("db/backups"));
}

TEST_F(DriverTest, WhatIsNotABackupOfADatabaseIsNotRestored) {
  fs::create_directories("db/backups/empty");
  fs::create_directories("elsewhere");
  write_file("elsewhere/index.dat", "");
  const auto before = snapshot(".");
  // Three paths that cannot be restored: a backup folder without files, a folder outside the
  // backups whose index.dat is empty, and a folder that does not exist.
  for (const std::string backup : {"../db/backups/empty", "../elsewhere", "../db/backups/none"}) {
    const ProgramRun result = run({"--restore", backup});
    EXPECT_EQ(result.exit_code, 1) << backup;
    EXPECT_EQ(result.output, "Nothing restored\n") << backup;
    EXPECT_NE(result.error_output.find(backup), std::string::npos) << result.error_output;
  }
  EXPECT_EQ(snapshot("."), before);
}

TEST_F(DriverTest, ARunOnADatabaseThatAnotherRunHoldsIsRefusedAndWritesNothing) {
  const auto before = snapshot(".");
  // The test itself holds the lock, as another program would. Its last argument is the text that
  // the refused run shows to name the holder.
  FolderLock other("db", ".database.lock", "leaguediff, process 4711");
  ASSERT_EQ(other.state(), FolderLock::State::held);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"../db", "--yes"},
        std::vector<std::string>{"--restore", "../db/backups/x"}}) {
    // Gives --restore a folder to work with, so that the lock is the reason for the refusal and
    // not an absent backup.
    fs::create_directories("db/backups/x");
    write_file("db/backups/x/index.dat", "");
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.error_output.find("ERROR : Another run is using the database in ../db "
                                       "(leaguediff, process 4711)\n"),
              std::string::npos)
        << result.error_output;
    fs::remove_all("db/backups");
    auto now = snapshot(".");
    // The lock file belongs to `other` and was created after the first snapshot.
    now.erase("db/.database.lock");
    EXPECT_EQ(now, before);
  }
}

TEST_F(DriverTest, ASaveCutShortAmongItsRenamesIsCompletedByTheNextRunBeforeItReads) {
  // A finished new index beside the old one and a journal naming it, as a save cut short after
  // its journal leaves them; the other files of that save had been renamed already.
  const std::string old_index = read_file("db/index.dat");
  std::string new_index = old_index;
  // The last byte of the first index entry. Changing it makes the new index differ from the old
  // one, while the database still loads in the same way.
  new_index[index_header_size + index_entry_size - 1] ^= 0x01;  // a byte nobody reads
  write_file("db/.hollinify-0123abcd.tmp", new_index);
  std::string text =
      "replace journal 1\nindex.dat\t.hollinify-0123abcd.tmp\nclubs.dat\t"
      ".hollinify-89abcdef.tmp\n";
  uint64_t hash = 0xcbf29ce484222325ull;
  // Each byte of the text is xored in and the result multiplied, modulo 2^64. The journal's last
  // line carries this value as 16 hex digits, to show that the text before it was written
  // completely.
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  char end[32];
  std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash));
  write_file("db/.save-journal", text + end);

  const ProgramRun result = run({"../db"}, "cancel\n");
  EXPECT_EQ(result.exit_code, 0) << result.error_output;
  // The journal names two files, but clubs.dat has no temporary file left, so its rename counts as
  // done and only the index is put in place now.
  EXPECT_TRUE(result.output.starts_with(
      "Reading database: " + progress(original_->entries->count) +
      "Completed the save of the database in ../db that was cut short (1 of its 2 files put in "
      "place now)\n"))
      << result.output;
  // The user cancelled this run's own save, so the new index can only come from completing the
  // earlier one.
  EXPECT_EQ(read_file("db/index.dat"), new_index);
  EXPECT_FALSE(fs::exists("db/.save-journal"));
  EXPECT_FALSE(fs::exists("db/.hollinify-0123abcd.tmp"));
}

}  // namespace
