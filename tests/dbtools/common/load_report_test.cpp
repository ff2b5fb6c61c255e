// What opening a database reports as not loaded: table files missing, refused or short, index
// entries that describe no table, an index cut inside an entry; and what it does not report.

#include "dbtools/common/load_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dbtools/common/database.h"
#include "dbtools/common/records.h"
#include "tests/dbtools/common/damaged_database.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

namespace fs = std::filesystem;
using dbtest::Bytes;
using dbtest::Console;
using dbtest::index_bytes;
using dbtest::records_with_ids;
using testing_support::ScratchFolder;
using testing_support::write_file;

// Gives each test an empty database folder inside a scratch folder of its own. Building and
// opening are separate steps, so that a test can damage the files in between, and the test closes
// what it opened.
class LoadReportTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directory(folder); }

  // Opens the database; what it printed goes to `console` when given.
  Database* open(Console* console = nullptr) { return dbtest::open_database(folder, console); }

  void make(const DbMakeOptions& options) {
    std::string error;
    // ASSERT works here because the function returns nothing. It leaves make alone, and the
    // calling test goes on.
    ASSERT_TRUE(make_database(folder, options, nullptr, &error)) << error;
  }

  // Has to be declared before folder, whose initial value is taken from it.
  ScratchFolder scratch;
  fs::path folder = scratch.path() / "db";
};

TEST_F(LoadReportTest, ADatabaseReadWholeHasNoLossesEvenWithRepairedIds) {
  // Both databases have the same size, but the second carries five bad ids. Repairing an id moves
  // or renumbers a record without dropping it, so neither load counts as a loss.
  DbMakeOptions clean;
  clean.persons = 300;
  DbMakeOptions repaired = clean;
  repaired.negative_ids = 2;
  repaired.too_large_ids = 1;
  repaired.duplicate_ids = 2;
  for (const DbMakeOptions& options : {clean, repaired}) {
    fs::remove_all(folder);
    make(options);
    Console console;
    Database* db = open(&console);
    EXPECT_TRUE(db->load_report.whole()) << load_summary(db->load_report);
    EXPECT_EQ(load_summary(db->load_report), "");
    // Without this check the test would also pass if no bad id had been written at all.
    if (options.negative_ids > 0) {
      EXPECT_NE(console.out.find("Warning : Negative id in"), std::string::npos) << console.out;
    }
    database_close(db);
  }
}

TEST_F(LoadReportTest, EachEntryThatDidNotLoadIsOneLoss) {
  // Three records of 110 bytes, 330 in all, the file size that the offsets below are measured
  // against.
  const Bytes three = records_with_ids(person::size, {0, 1, 2});
  // The entry named "sub" needs a folder of that name. It stays for the other cases, which do not
  // refer to it.
  fs::create_directory(folder / "sub");
  // An offset of 110 leaves 220 of the 330 bytes, room for 2 of the 3 records claimed, so 1 is
  // lost. An offset of 330 is still within bounds and 331 is not. A missing file is no loss when
  // its entry claims 0 records or has a kind that is not read. A control character in a name is
  // shown as a question mark.
  struct Case {
    const char* what;
    IndexEntry entry;
    std::map<std::string, Bytes> files;
    Bytes index_tail;  // bytes after the entry
    // The one loss, as its line; empty for none.
    std::string line;
    // Cases without a loss leave out cause and read, which are not compared for them.
    LossCause cause = LossCause::file_not_opened;
    int64_t read = 0;
  } cases[] = {
      {"missing file",
       make_index_entry("t.dat", kind_persons, 3, 0, 0),
       {},
       "",
       "t.dat (persons, kind 6): cannot be opened; all 3 records would be dropped",
       LossCause::file_not_opened,
       0},
      {"missing file of no records", make_index_entry("t.dat", kind_persons, 0, 0, 0), {}, "", ""},
      {"outside the folder",
       make_index_entry("../t.dat", kind_clubs, 2, 0, 0),
       {},
       "",
       "../t.dat (clubs, kind 0): lies outside the database folder; all 2 records would be "
       "dropped",
       LossCause::file_refused,
       0},
      {"a folder",
       make_index_entry("sub", kind_leagues, 4, 0, 0),
       {},
       "",
       "sub (leagues, kind 12): is a folder; all 4 records would be dropped",
       LossCause::file_refused,
       0},
      {"the index itself",
       make_index_entry("index.dat", kind_history, 1, 0, 0),
       {},
       "",
       "index.dat (player history, kind 17): is the index itself; the 1 record would be dropped",
       LossCause::file_refused,
       0},
      {"short file",
       make_index_entry("t.dat", kind_persons, 5, 0, 0),
       {{"t.dat", three + Bytes(50, 'x')}},
       "",
       "t.dat (persons, kind 6): only 3 of 5 records read; 2 would be dropped",
       LossCause::table_cut_short,
       3},
      {"count past the end",
       make_index_entry("t.dat", kind_persons, 3, person::size, 0),
       {{"t.dat", three}},
       "",
       "t.dat (persons, kind 6): only 2 of 3 records read; 1 would be dropped",
       LossCause::table_cut_short,
       2},
      {"offset beyond the end",
       make_index_entry("t.dat", kind_persons, 2, 10000, 0),
       {{"t.dat", three}},
       "",
       "index.dat entry 0 (\"t.dat\", kind 6): an offset of 10000, beyond the end of the file "
       "(330 bytes), so it describes no table",
       LossCause::impossible_entry,
       0},
      {"negative offset",
       make_index_entry("t.dat", kind_persons, 2, -1, 0),
       {{"t.dat", three}},
       "",
       "index.dat entry 0 (\"t.dat\", kind 6): an offset of -1, so it describes no table",
       LossCause::impossible_entry,
       0},
      {"negative count",
       make_index_entry("t.dat", kind_persons, -2, 0, 0),
       {{"t.dat", three}},
       "",
       "index.dat entry 0 (\"t.dat\", kind 6): a count of -2 records, so it describes no table",
       LossCause::impossible_entry,
       0},
      {"negative kind",
       make_index_entry("t.dat", -3, 2, 0, 0),
       {{"t.dat", three}},
       "",
       "index.dat entry 0 (\"t.dat\", kind -3): no table has such a kind, so it describes no "
       "table",
       LossCause::impossible_entry,
       0},
      {"huge kind",
       make_index_entry("t\x01.dat", 5000, 2, 0, 0),
       {},
       "",
       "index.dat entry 0 (\"t?.dat\", kind 5000): no table has such a kind, so it describes no "
       "table",
       LossCause::impossible_entry,
       0},
      {"unread kind beyond its file",
       make_index_entry("t.dat", 5, 1, 331, 0),
       {{"t.dat", three}},
       "",
       "index.dat entry 0 (\"t.dat\", kind 5): an offset of 331, beyond the end of the file (330 "
       "bytes), so it describes no table",
       LossCause::impossible_entry,
       0},
      {"unread kind at the end of its file",
       make_index_entry("t.dat", 5, 0, 330, 0),
       {{"t.dat", three}},
       "",
       ""},
      {"unread kind without its file", make_index_entry("t.dat", 5, 1, 0, 0), {}, "", ""},
      {"index cut inside an entry",
       make_index_entry("t.dat", 5, 1, 0, 0),
       {},
       Bytes(30, 'x'),
       "index.dat: 30 bytes after its last whole entry, an entry cut short; they would be dropped",
       LossCause::index_cut_short,
       30},
  };
  for (const Case& c : cases) {
    // Several cases need t.dat to be absent, among them one that follows a case that wrote it.
    fs::remove(folder / "t.dat");
    // The tail lies behind the one whole entry; its 30 bytes are too few for another.
    write_file(folder / "index.dat", index_bytes({c.entry}) + c.index_tail);
    for (const auto& [name, bytes] : c.files) write_file(folder / name, bytes);
    Database* db = open();
    // A reference into the database, so it may be used until database_close and not after.
    const LoadReport& report = db->load_report;
    if (c.line.empty()) {
      EXPECT_TRUE(report.whole()) << c.what << ": " << load_summary(report);
    } else {
      // losses[0] is read next, so a wrong number of losses must end the test here.
      ASSERT_EQ(report.losses.size(), 1u) << c.what << ": " << load_summary(report);
      const TableLoss& loss = report.losses[0];
      EXPECT_EQ(describe_loss(loss), c.line) << c.what;
      EXPECT_EQ(loss.cause, c.cause) << c.what;
      // For a table this counts records, but for the cut index it counts the 30 bytes left over.
      EXPECT_EQ(loss.read, c.read) << c.what;
      // The summary is a heading and then the line of the loss, indented by two spaces.
      EXPECT_EQ(load_summary(report), "The database did not load whole:\n  " + c.line + "\n")
          << c.what;
    }
    database_close(db);
  }
}

TEST_F(LoadReportTest, DamagedSyntheticDatabasesNameWhatIsMissing) {
  DbMakeOptions options;
  options.persons = 300;
  for (const dbtest::Damage& damage : dbtest::damages()) {
    fs::remove_all(folder);
    make(options);
    // Asked for while the folder is still whole, since apply changes the files in it.
    const std::string line = damage.summary_line(folder);
    damage.apply(folder);
    Database* db = open();
    const std::string summary = load_summary(db->load_report);
    // rfind with position 0 can match at the very start alone, so this checks that the summary
    // begins with the heading.
    EXPECT_EQ(summary.rfind("The database did not load whole:\n", 0), 0u) << damage.what;
    // The line is searched for and not compared with the whole summary, so further losses from the
    // same damage are allowed.
    EXPECT_NE(summary.find(line), std::string::npos) << damage.what << ":\n" << summary;
    database_close(db);
  }
}

TEST(LoadSummary, ShowsTheFirstLossesAndCountsTheRest) {
  // The report is put together by hand, as the wording and the limit need no files.
  LoadReport report;
  for (int32_t entry = 0; entry < 5; ++entry) {
    TableLoss loss;
    loss.cause = LossCause::impossible_entry;
    loss.file = "n";
    loss.entry = entry;
    loss.kind = -1;
    loss.detail = "no table has such a kind";
    report.add(loss);
  }
  TableLoss short_table;
  short_table.cause = LossCause::table_cut_short;
  short_table.file = "persons.dat";
  short_table.kind = kind_persons;
  short_table.claimed = 6500;
  short_table.read = 9;
  // Put in front although it was made last, which shows that losses are listed in the order they
  // are held. 6500 claimed less 9 read gives the 6491 dropped.
  report.losses.insert(report.losses.begin(), short_table);

  // Six losses with a limit of 3 leave 3 to be counted in the last line.
  EXPECT_EQ(load_summary(report, 3),
            "The database did not load whole:\n"
            "  persons.dat (persons, kind 6): only 9 of 6500 records read; 6491 would be dropped\n"
            "  index.dat entry 0 (\"n\", kind -1): no table has such a kind, so it describes no "
            "table\n"
            "  index.dat entry 1 (\"n\", kind -1): no table has such a kind, so it describes no "
            "table\n"
            "  and 3 more\n");
  // The same six with a limit of 2 leave 4. The text names what a save would lose and not why, and
  // gives no number for an entry that describes no table.
  EXPECT_EQ(dropped_by_save(report, 2),
            "  6491 of the 6500 records of the persons (persons.dat)\n"
            "  whatever index.dat entry 0 (\"n\", kind -1) stood for\n"
            "  and 4 more\n");
  // Without a limit given, the summary must still show six losses in full; a smaller default would
  // end in a count of the rest.
  EXPECT_EQ(load_summary(report), load_summary(report, 6));
}

}  // namespace
