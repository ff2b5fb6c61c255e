/*
 * Checks what database_open and database_save do with real files in a scratch folder. A test
 * writes index.dat and table files byte by byte, or has make_database build a synthetic database,
 * then opens the folder through helpers that capture the console and compares tables, messages and
 * the bytes on disk. Tests of saving often close the database and open the folder again, so that
 * the second open judges what was written. Where a loop runs several cases in the one folder, each
 * turn first rewrites or clears the files it depends on. The caller owns the opened database and
 * closes it by hand.
 */
#include "dbtools/common/database.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dbtools/common/records.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

namespace fs = std::filesystem;
using dbtest::Bytes;
using dbtest::Console;
using dbtest::index_bytes;
using dbtest::open_database;
using dbtest::records_with_ids;
using dbtest::save_database;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// A database folder inside a scratch folder.
class DatabaseFiles : public testing::Test {
 protected:
  // The folder is new and empty for each test, as gtest builds a new fixture object for each. The
  // scratch folder around it leaves room for files that must lie outside the database.
  void SetUp() override { fs::create_directory(folder); }

  // Writes index.dat with `entries`, and the table files given.
  void write_database(const std::vector<IndexEntry>& entries,
                      const std::map<std::string, Bytes>& tables = {}) {
    // Files from an earlier call that are not named in this one stay where they are, so a test
    // that needs them gone removes them itself.
    write_file(folder / "index.dat", index_bytes(entries));
    for (const auto& [name, bytes] : tables) write_file(folder / name, bytes);
  }

  // Writes a synthetic database; returns what went into it.
  DbMakeReport make(const DbMakeOptions& options = small()) {
    DbMakeReport report;
    std::string error;
    // ASSERT cannot be used in a function that returns a value, so a failed build is recorded and
    // the test goes on.
    EXPECT_TRUE(make_database(folder, options, &report, &error)) << error;
    return report;
  }

  // With 300 persons of 110 bytes persons.dat has 33000 bytes, which keeps it above the limit of
  // 20000 that the file size test sets.
  static DbMakeOptions small() {
    DbMakeOptions options;
    options.persons = 300;
    return options;
  }

  // The items are untyped pointers, hence the cast. Nothing checks i, which must be below
  // entries->count.
  IndexEntry* entry(Database* db, int32_t i) {
    return static_cast<IndexEntry*>(db->entries->items[i]);
  }
  // The entry of `kind` that comes last in the index.
  IndexEntry* last_entry_of(Database* db, int32_t kind) {
    // The scan goes on after a match, so a later entry of the same kind replaces an earlier one.
    // The result is null when the index has no such entry, and callers use it unchecked, so they
    // must ask for a kind their index holds.
    IndexEntry* found = nullptr;
    for (int32_t i = 0; i < db->entries->count; ++i) {
      if (entry(db, i)->kind == kind) found = entry(db, i);
    }
    return found;
  }

  // The progress bar of a database of `entries` entries, as printed to a file.
  static std::string bar(int32_t entries) { return "|" + std::string(entries, '#') + "|\n"; }

  // Members are initialised in the order they are declared, and folder is built from
  // scratch.path(), so scratch has to stay first.
  ScratchFolder scratch;
  fs::path folder = scratch.path() / "db";
};

// ---- The index ----

TEST_F(DatabaseFiles, IndexEntriesEndAtTheLastWholeEntry) {
  // Kind 5 is not read into a table, so the absent misc.dat brings no error and the console shows
  // the bar alone. In the last case the 66 extra bytes are too few for a second entry and are
  // passed over without a word.
  const Bytes one_entry = index_bytes({make_index_entry("misc.dat", 5, 3, 0, 0)});
  struct Case {
    const char* what;
    Bytes index;
    int32_t entries;
  } cases[] = {
      {"header only", Bytes(8, '\0'), 0},
      {"shorter than a header", Bytes(5, '\0'), 0},
      {"a trailing partial entry", one_entry + Bytes(66, 'x'), 1},
  };
  for (const Case& c : cases) {
    write_file(folder / "index.dat", c.index);
    Console console;
    Database* db = open_database(folder, &console);
    EXPECT_EQ(db->entries->count, c.entries) << c.what;
    // The bar has one cell for each entry: none gives ||, one gives |#|.
    EXPECT_EQ(console.out, bar(c.entries)) << c.what;
    EXPECT_EQ(console.err, "") << c.what;
    database_close(db);
  }
}

TEST_F(DatabaseFiles, OpensFromTheFolderOrTheIndexFile) {
  write_database({make_index_entry("misc.dat", 5, 3, 0, 0)});
  const std::string base = folder.string();
  // The file on disk is index.dat in lower case, so the last two spellings open it just when a
  // backslash counts as a separator and case is ignored.
  for (const std::string& path :
       {base, base + "/", base + "/index.dat", base + "\\index.dat", base + "/INDEX.DAT"}) {
    Database* db = open_database(path);
    EXPECT_EQ(db->entries->count, 1) << path;
    database_close(db);
  }
}

TEST_F(DatabaseFiles, MissingIndexGivesAnEmptyDatabase) {
  Console console;
  // A missing index does not give a null result: the database comes back with its tables in place
  // and empty, and still has to be closed.
  Database* db = open_database(folder, &console);
  EXPECT_EQ(console.err,
            "ERROR : Cannot read index file " + (folder / "index.dat").string() + "\n");
  // Not even an empty bar appears, unlike an index of no entries, which prints ||.
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(db->entries->count, 0);
  EXPECT_EQ(db->persons->count, 0);
  EXPECT_EQ(db->clubs->count, 0);
  database_close(db);
}

// ---- Id repairs ----

// Checks that record k (filled with 0x10 + k) lies in slot slots[k] and carries that id.
void expect_records_in_slots(const DArray* table, const std::vector<int32_t>& slots,
                             const char* what) {
  // The expected slot doubles as the expected id, since a repaired record carries the number of
  // the slot it lies in.
  for (size_t k = 0; k < slots.size(); ++k) {
    // ASSERT guards the reads below from a null record. It leaves this helper alone, so the
    // calling test still goes on and closes its database.
    const uint8_t* record = record_at(table, slots[k]);
    ASSERT_NE(record, nullptr) << what << ": record " << k;
    // Byte 4 is the first one behind the four-byte id. It keeps the fill whatever happens to the
    // id, so it tells which record of the file this is: record 3 shows 0x13.
    EXPECT_EQ(record[4], 0x10 + k) << what << ": record " << k;
    EXPECT_EQ(get_field(record, record_id), slots[k]) << what << ": record " << k;
  }
}

TEST_F(DatabaseFiles, IdsThatDisagreeWithTheirSlotsAreRepaired) {
  // An id is too large when it exceeds the record's own position, which the warning gives as max.
  // Take {-1, 9, 1, 1}: record 0 gets id 0, and 9 at position 1 becomes 1. The 1 of record 2 is
  // then a duplicate and becomes 2, and the 1 of record 3 becomes 3, hence two lines about element
  // 1.
  struct Case {
    const char* what;
    std::vector<int32_t> ids;
    std::vector<int32_t> slots;
    std::string warnings;
  } cases[] = {
      {"ids in order", {0, 1, 2}, {0, 1, 2}, ""},
      {"negative id", {0, 1, 2, -5}, {0, 1, 2, 3}, "Warning : Negative id in t.dat [elem 3]\n"},
      {"too large id",
       {0, 1, 7},
       {0, 1, 2},
       "Warning : Too large id 7 in t.dat [elem=2/max=2]. Attempting correction.\n"},
      {"duplicate id",
       {0, 1, 2, 3, 0},
       {0, 1, 2, 3, 4},
       "Warning : Duplicate element 0 in file t.dat\n"},
      {"one line per repair",
       {-1, 9, 1, 1},
       {0, 1, 2, 3},
       "Warning : Negative id in t.dat [elem 0]\n"
       "Warning : Too large id 9 in t.dat [elem=1/max=1]. Attempting correction.\n"
       "Warning : Duplicate element 1 in file t.dat\n"
       "Warning : Duplicate element 1 in file t.dat\n"},
  };
  for (const Case& c : cases) {
    // The index claims just as many records as the file holds, so no warning about a short file
    // mixes with those about ids.
    const auto count = static_cast<int32_t>(c.ids.size());
    write_database({make_index_entry("t.dat", kind_persons, count, 0, 0)},
                   {{"t.dat", records_with_ids(person::size, c.ids)}});
    Console console;
    Database* db = open_database(folder, &console);
    // The bar's line ends before the first warning; its last cell follows the warnings.
    const std::string before_cell = c.warnings.empty() ? "|" : "|\n" + c.warnings;
    EXPECT_EQ(console.out, before_cell + "#|\n") << c.what;
    EXPECT_EQ(db->persons->count, count) << c.what;
    expect_records_in_slots(db->persons, c.slots, c.what);
    database_close(db);
  }
}

TEST_F(DatabaseFiles, RepairedIdsNeverTakeTheSlotOfAnotherRecord) {
  // The second part's positions 0, 1 ... are the first part's slots: a duplicate or negative id
  // there would land on a club of the first part, so the record goes to the end instead.
  struct Case {
    // second_id is the id of the fifth record in the file, which is element 1 of the second part.
    const char* what;
    int32_t second_id;
    std::string first_line;
  } cases[] = {
      {"duplicate", 0, "Warning : Duplicate element 0 in file clubs.dat\n"},
      {"negative", -1, "Warning : Negative id in clubs.dat [elem 1]\n"},
  };
  for (const Case& c : cases) {
    // The second entry starts 3 * club::size bytes into the same file, so slots 0 to 2 come from
    // the first entry and slot 3 from the record after them. The last record would get its
    // position in its own part, 1, as its new id, but club 1 is there already, so it goes to slot
    // 4 behind the others.
    write_database({make_index_entry("clubs.dat", kind_clubs, 3, 0, 0),
                    make_index_entry("clubs.dat", kind_clubs_second, 2, 3 * club::size, 0)},
                   {{"clubs.dat", records_with_ids(club::size, {0, 1, 2, 3, c.second_id})}});
    Console console;
    Database* db = open_database(folder, &console);
    // The first cell belongs to the entry that loaded without a warning. The warnings then break
    // the bar's line, and the second cell follows them.
    EXPECT_EQ(console.out, "|#\n" + c.first_line +
                               "Warning : Element 1 of clubs.dat cannot take slot 1, which is "
                               "taken as well; stored at 4\n#|\n")
        << c.what;
    // The split is the number of clubs in the first part, and a record moved to the end must not
    // shift it.
    EXPECT_EQ(db->club_split, 3) << c.what;
    EXPECT_EQ(db->clubs->count, 5) << c.what;
    expect_records_in_slots(db->clubs, {0, 1, 2, 3, 4}, c.what);
    database_close(db);
  }
}

TEST_F(DatabaseFiles, HistoryIdsArePositionsAndNamesHaveNoId) {
  // The history ids 99, -3 and 5 are replaced by 0, 1 and 2 without a warning, where a table of
  // persons would report them. The names keep their first four bytes, even a negative value, as
  // these are not an id.
  write_database({make_index_entry("history.dat", kind_history, 3, 0, 0),
                  make_index_entry("names.dat", kind_first_names, 2, 0, 0)},
                 {{"history.dat", records_with_ids(history::size, {99, -3, 5})},
                  {"names.dat", records_with_ids(name_record::size, {-7, 1234})}});
  Console console;
  Database* db = open_database(folder, &console);
  EXPECT_EQ(console.out, bar(2));
  expect_records_in_slots(db->history_records, {0, 1, 2}, "history");
  ASSERT_EQ(db->first_names->count, 2);
  EXPECT_EQ(get_field(record_at(db->first_names, 0), record_id), -7);  // no id: left as it is
  EXPECT_EQ(get_field(record_at(db->first_names, 1), record_id), 1234);
  database_close(db);
}

TEST_F(DatabaseFiles, SecondEntryOfAKindAddsToTheFirst) {
  // Both entries start at offset 0 of different files, so the records of the second must be added
  // behind those of the first and not take their slots.
  write_database({make_index_entry("a.dat", kind_first_names, 2, 0, 0),
                  make_index_entry("b.dat", kind_first_names, 1, 0, 0)},
                 {{"a.dat", records_with_ids(name_record::size, {0, 0})},
                  {"b.dat", records_with_ids(name_record::size, {0})}});
  Database* db = open_database(folder);
  ASSERT_EQ(db->first_names->count, 3);
  // The fill starts again at 0x10 in each file. The second record of a.dat has 0x11, so 0x10 in
  // slot 2 can just be the record from b.dat.
  EXPECT_EQ(record_at(db->first_names, 2)[4], 0x10);  // b.dat's record, after a.dat's two
  database_close(db);
}

TEST_F(DatabaseFiles, FirstPartInTwoEntriesKeepsEveryRecordWhenSaved) {
  // Both entries have kind_clubs and share one file, the second starting behind the two records of
  // the first.
  write_database({make_index_entry("clubs.dat", kind_clubs, 2, 0, 0),
                  make_index_entry("clubs.dat", kind_clubs, 3, 2 * club::size, 0)},
                 {{"clubs.dat", records_with_ids(club::size, {0, 1, 2, 3, 4})}});
  Database* db = open_database(folder);
  // The split adds up the entries of the first part, 2 + 3 = 5, though no second part follows.
  EXPECT_EQ(db->club_split, 5);
  EXPECT_TRUE(save_database(db));
  database_close(db);
  // The records in memory would look right even if the save had dropped some, so the files are
  // read again.
  db = open_database(folder);
  expect_records_in_slots(db->clubs, {0, 1, 2, 3, 4}, "saved and read again");
  EXPECT_EQ(db->club_split, 5);
  database_close(db);
}

// ---- Missing and short table files ----

TEST_F(DatabaseFiles, MissingOrShortTableFilesKeepWhatCouldBeRead) {
  const Bytes three = records_with_ids(person::size, {0, 1, 2});
  // Ids equal to their positions keep id repairs out of the expected output. The fill byte wraps
  // to 0 at record 240, which does no harm as these cases compare counts and not fills.
  std::vector<int32_t> many(260);
  for (int32_t i = 0; i < 260; ++i) many[static_cast<size_t>(i)] = i;
  const std::string missing_path = (folder / "t.dat").string();
  // claimed and offset go into the index entry, and read is the number of records that must
  // arrive. In the partial case 3 * 110 + 50 = 380 bytes hold three whole records, and the 50
  // bytes left over do not make a fourth. An offset outside the file counts as a short file with
  // nothing read.
  struct Case {
    const char* what;
    bool file_present;
    Bytes bytes;
    int32_t claimed;
    int32_t offset;
    int32_t read;
    std::string out;
    std::string err;
  } cases[] = {
      // An error on the other stream ends the bar's line too, as both may share a terminal.
      {"missing file", false, "", 3, 0, 0, "|\n#|\n",
       "ERROR : Cannot open index file at " + missing_path + "\n"},
      {"partial last record", true, three + Bytes(50, 'x'), 5, 0, 3,
       "|\nWarning : Index file claims 5 entries in t.dat, only 3 read!\n#|\n", ""},
      {"short within a block", true, records_with_ids(person::size, many), 300, 0, 260,
       "|\nWarning : Index file claims 300 entries in t.dat, only 260 read!\n#|\n", ""},
      {"offset beyond the end", true, three, 2, 10000, 0,
       "|\nWarning : Index file claims 2 entries in t.dat, only 0 read!\n#|\n", ""},
      {"negative offset", true, three, 2, -1, 0,
       "|\nWarning : Index file claims 2 entries in t.dat, only 0 read!\n#|\n", ""},
  };
  for (const Case& c : cases) {
    // write_database leaves t.dat alone here, so it is removed first and the case of the missing
    // file holds wherever it stands in the list.
    fs::remove(folder / "t.dat");
    write_database({make_index_entry("t.dat", kind_persons, c.claimed, c.offset, 0)});
    if (c.file_present) write_file(folder / "t.dat", c.bytes);
    Console console;
    Database* db = open_database(folder, &console);
    EXPECT_EQ(db->persons->count, c.read) << c.what;
    EXPECT_EQ(console.out, c.out) << c.what;
    EXPECT_EQ(console.err, c.err) << c.what;
    database_close(db);
  }
}

// ---- Table file names ----

TEST_F(DatabaseFiles, TableNamesLeadingOutsideTheFolderAreRefused) {
  // A file of valid records beside the database folder, which no entry may reach.
  const fs::path outside = scratch.path() / "outside.dat";
  const Bytes outside_bytes = records_with_ids(person::size, {0});
  // An index entry has a fixed size, so its name has limited room. The absolute path is one of the
  // names below and must fit whole, or that case would try a different name.
  ASSERT_LE(outside.string().size(), 50u);
  const std::string leaves = "\" lies outside the database folder; entry skipped\n";
  const std::string is_index = "\" is the index itself; entry skipped\n";
  const std::pair<std::string, std::string> cases[] = {
      {"../outside.dat", leaves},
      {"..\\outside.dat", leaves},
      {"sub/../../outside.dat", leaves},
      {outside.string(), leaves},
      {"C:outside.dat", leaves},
      {"", leaves},
      {"./", leaves},
      {"./INDEX.DAT", is_index},
  };
  // The empty name and "./" name the database folder itself and get the same message as a path
  // that leads out of it. The index is recognised under another spelling and case.
  for (const auto& [name, reason] : cases) {
    // Written anew for each name, so that a case that did damage it could not spoil the next.
    write_file(outside, outside_bytes);
    write_database({make_index_entry(name, kind_persons, 1, 0, 0)});
    const Bytes index = read_file(folder / "index.dat");
    Console console;
    Database* db = open_database(folder, &console);
    // The message shows the name as the index spells it, backslashes and capitals included.
    EXPECT_EQ(console.err, "ERROR : Table file \"" + name + reason) << name;
    // The refused entry stays in the list although nothing was read for it; without it the save
    // could not write the same index again.
    EXPECT_EQ(db->entries->count, 1) << name;
    EXPECT_EQ(db->persons->count, 0) << name;
    // Saving writes the entry back as it was and touches no file outside.
    EXPECT_TRUE(save_database(db)) << name;
    EXPECT_EQ(read_file(folder / "index.dat"), index) << name;
    EXPECT_EQ(read_file(outside), outside_bytes) << name;
    // The one file is index.dat: neither the open nor the save made a table file for the refused
    // name.
    EXPECT_EQ(dbtest::snapshot(folder).size(), 1u) << name;
    database_close(db);
  }
}

TEST_F(DatabaseFiles, TableNameThatIsAFolderIsRefusedAndTheSaveIsWhole) {
  // No file can be renamed over a folder: a save that tried would fail only after the tables
  // written before it had replaced theirs, leaving half a database.
  make();
  Bytes index = read_file(folder / "index.dat");
  // index_bytes begins with the eight header bytes. substr(8) cuts them off, so that the bare
  // entry follows the entries already in the index.
  index += index_bytes({make_index_entry("Extra", kind_table21, 3, 0, 0)}).substr(8);
  write_file(folder / "index.dat", index);
  // The index says "Extra" and the folder is "extra", so the refusal also depends on names being
  // matched without regard to case.
  fs::create_directory(folder / "extra");
  write_file(folder / "extra" / "kept.txt", "kept");
  Console console;
  Database* db = open_database(folder, &console);
  EXPECT_EQ(console.err, "ERROR : Table file \"Extra\" is a folder; entry skipped\n");
  const int32_t history_count = last_entry_of(db, kind_history)->count;
  // The new record gives the save a table that it must write, so a save that gave up because of
  // the folder would show in the history count.
  darray_push(db->history_records, new_history_record());

  EXPECT_TRUE(save_database(db));
  database_close(db);
  db = open_database(folder);
  EXPECT_EQ(last_entry_of(db, kind_history)->count, history_count + 1);
  // The skipped entry keeps the count it claimed. Writing the 0 records that were loaded for it
  // would change an entry the database knows nothing about.
  EXPECT_EQ(last_entry_of(db, kind_table21)->count, 3);
  EXPECT_EQ(read_file(folder / "extra" / "kept.txt"), "kept");
  database_close(db);
}

TEST_F(DatabaseFiles, TableNamesMatchFilesWithoutRegardToCase) {
  // The entry has a backslash and capitals, while the file on disk is sub/persons.dat.
  write_database({make_index_entry("Sub\\PERSONS.DAT", kind_persons, 2, 0, 0)});
  fs::create_directory(folder / "sub");
  write_file(folder / "sub" / "persons.dat", records_with_ids(person::size, {0, 1}));
  const auto before = dbtest::snapshot(folder);
  Database* db = open_database(folder);
  EXPECT_EQ(db->persons->count, 2);
  EXPECT_TRUE(save_database(db));
  EXPECT_EQ(dbtest::snapshot(folder), before);  // the same file rewritten, no second one
  database_close(db);
}

// ---- Saving ----

TEST_F(DatabaseFiles, SavingAnUnchangedDatabaseRewritesItByteForByte) {
  // A synthetic database (two entries in one file for the clubs, the leagues and kinds 19/20,
  // and a kind that is not read), and a table file with bytes before its first entry.
  const std::function<void()> builders[] = {
      [&] { make(); },
      [&] {
        // Ten bytes that belong to no entry come first, so the two clubs of the first entry start
        // at byte 10 and the second entry right behind them. The last arguments, 77 and -1, have
        // to survive the save too, as index.dat is part of the comparison.
        write_database(
            {make_index_entry("clubs.dat", kind_clubs, 2, 10, 77),
             make_index_entry("clubs.dat", kind_clubs_second, 1, 10 + 2 * club::size, -1)},
            {{"clubs.dat", Bytes(10, 'h') + records_with_ids(club::size, {0, 1, 2})}});
      },
  };
  for (const auto& build : builders) {
    // Starts the builder in an empty folder, so that tables of the synthetic database do not stay
    // beside the small one.
    fs::remove_all(folder);
    fs::create_directory(folder);
    build();
    const auto before = dbtest::snapshot(folder);
    Database* db = open_database(folder);
    Console console;
    EXPECT_TRUE(save_database(db, &console));
    // The save draws a bar of its own with one cell for each entry, and prints nothing else when
    // no count has changed.
    EXPECT_EQ(console.out, bar(db->entries->count));
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(dbtest::snapshot(folder), before);
    database_close(db);
  }
}

// The inode of each file of the folder: a file replaced by a save gets a new one.
std::map<std::string, ino_t> inodes_of(const fs::path& folder) {
  // Inodes are compared because a file replaced by one with equal bytes looks the same in
  // dbtest::snapshot. Subfolders are not searched.
  std::map<std::string, ino_t> inodes;
  for (const auto& file : fs::directory_iterator(folder)) {
    struct stat status {};
    ::stat(file.path().c_str(), &status);
    inodes[file.path().filename().string()] = status.st_ino;
  }
  return inodes;
}

TEST_F(DatabaseFiles, OnlyFilesWhoseBytesChangeAreReplaced) {
  make();
  // Bytes behind the last entry of a table file are kept, so that file need not be written.
  const Bytes names = read_file(folder / "first_names.dat") + "tail";
  write_file(folder / "first_names.dat", names);
  const auto before = inodes_of(folder);
  Database* db = open_database(folder);
  uint8_t* person = record_at(db->persons, 7);
  // Adding one makes the field differ from its old value whatever that was, so the bytes of
  // persons.dat must change.
  const int32_t club = get_field(person, person::club_id) + 1;
  set_field(person, person::club_id, club);
  Console console;
  EXPECT_TRUE(save_database(db, &console));
  database_close(db);

  const auto after = inodes_of(folder);
  ASSERT_EQ(after.size(), before.size());  // no temporary left behind
  for (const auto& [name, inode] : before) {
    // A new inode is expected of persons.dat and of no other name. index.dat keeps its inode as
    // well, since changing a field alters no count.
    EXPECT_EQ(after.at(name) != inode, name == "persons.dat") << name;
  }
  EXPECT_EQ(read_file(folder / "first_names.dat"), names);
  db = open_database(folder);
  EXPECT_EQ(get_field(record_at(db->persons, 7), person::club_id), club);
  database_close(db);
}

// A new record of `size` bytes with id `id` and every other byte `fill`.
uint8_t* filled_record(int size, int32_t id, uint8_t fill) {
  uint8_t* record = new_record(size);
  std::fill(record, record + size, fill);
  // The fill runs over the whole record, so the id has to be set after it or it would be
  // overwritten.
  set_field(record, record_id, id);
  return record;
}

TEST_F(DatabaseFiles, AppendedRecordsBelongToTheLastPartOfTheirTable) {
  struct Case {
    int32_t kind;  // the kind of the last part
    const char* file;
  } cases[] = {{kind_history, "history.dat"},
               {kind_clubs_second, "clubs.dat"},
               {kind_leagues_second, "leagues.dat"},
               {kind_preferences, "preferences.dat"}};
  for (const Case& c : cases) {
    fs::remove_all(folder);
    make();
    Database* db = open_database(folder);
    DArray* table = database_table(db, c.kind);
    const int32_t size = record_size_of_kind(c.kind);
    // These two differ for a table in two parts: old_count is the share of the last entry, while
    // slots counts the records of both. The new record takes the id slots, the position it is
    // pushed to, so that opening the saved files finds no id to repair.
    const int32_t old_count = last_entry_of(db, c.kind)->count;
    const int32_t slots = table->count;
    const int32_t club_split = db->club_split, league_split = db->league_split;
    darray_push(table, filled_record(size, slots, 0x5A));
    Console console;
    EXPECT_TRUE(save_database(db, &console));
    EXPECT_NE(console.out.find("\nWarning : Number of entries in " + std::string(c.file) +
                               " has been changed from " + std::to_string(old_count) + " to " +
                               std::to_string(old_count + 1) + "\n"),
              std::string::npos)
        << c.file << ": " << console.out;
    database_close(db);

    db = open_database(folder, &console);
    // A bar and nothing else shows that the count in the index matches the file and that the new
    // id matches its slot.
    EXPECT_EQ(console.out, bar(db->entries->count)) << c.file;
    // The earlier pointer belonged to the database that was closed, so the table is looked up
    // again.
    table = database_table(db, c.kind);
    ASSERT_EQ(table->count, slots + 1) << c.file;
    // The last byte of the record carries the fill just if the record was written and read to its
    // full size.
    EXPECT_EQ(record_at(table, slots)[size - 1], 0x5A) << c.file;
    // Equal splits show that the record joined the second part. Had it been counted in the first,
    // the split would have grown by one.
    EXPECT_EQ(db->club_split, club_split) << c.file;
    EXPECT_EQ(db->league_split, league_split) << c.file;
    database_close(db);
  }
}

TEST_F(DatabaseFiles, EmptySlotsAreLeftOutAndTheCountIsWhatWasWritten) {
  make();
  Database* db = open_database(folder);
  const int32_t count = db->persons->count;
  // The slot must be emptied after the release, or the save and the close would still find a
  // pointer to a released record there.
  database_release_record(db, db->persons->items[5]);
  db->persons->items[5] = nullptr;
  Console console;
  EXPECT_TRUE(save_database(db, &console));
  EXPECT_NE(console.out.find("Warning : Skipping 1 empty slots in persons.dat\nWarning : Number of "
                             "entries in persons.dat has been changed from " +
                             std::to_string(count) + " to " + std::to_string(count - 1) + "\n"),
            std::string::npos)
      << console.out;
  database_close(db);
  // With 300 persons, 299 * 110 = 32890 bytes remain: the gap is closed and not filled with zeros.
  EXPECT_EQ(fs::file_size(folder / "persons.dat"),
            static_cast<uintmax_t>((count - 1) * person::size));
  // The index claims what the file holds; the records after the gap move up one slot.
  db = open_database(folder, &console);
  EXPECT_EQ(console.out.find("Index file claims"), std::string::npos);
  // The record with id 6 now lies at position 5, where the highest id allowed is 5. It is the
  // first to be repaired, and none is lost by it.
  EXPECT_NE(console.out.find("Too large id 6 in persons.dat [elem=5/max=5]"), std::string::npos);
  EXPECT_EQ(db->persons->count, count - 1);
  database_close(db);
}

// ---- Failed saves ----

TEST_F(DatabaseFiles, SaveThatCannotCreateATableFileChangesNothing) {
  make();
  // One more entry, whose file would lie in a "folder" that is a plain file.
  Bytes index = read_file(folder / "index.dat");
  index += index_bytes({make_index_entry("blocked/extra.dat", kind_table21, 0, 0, 0)}).substr(8);
  write_file(folder / "index.dat", index);
  write_file(folder / "blocked", "not a folder");
  Database* db = open_database(folder);
  const int32_t history_count = last_entry_of(db, kind_history)->count;
  // Gives the save a real change to write, so that an unchanged folder afterwards means something.
  darray_push(db->history_records, new_history_record());
  const auto before = dbtest::snapshot(folder);

  Console console;
  EXPECT_FALSE(save_database(db, &console));
  EXPECT_EQ(console.err, "ERROR : Cannot create table file " +
                             (folder / "blocked" / "extra.dat").string() +
                             ": cannot create a temporary file beside it (Not a directory)"
                             "\nERROR : Database in " +
                             folder.string() + " not saved; its files are unchanged\n");
  EXPECT_EQ(dbtest::snapshot(folder), before);
  // The entry must still have its old count. With the new one left in memory, the next save would
  // see no change and would not report it as the check below expects.
  EXPECT_EQ(last_entry_of(db, kind_history)->count, history_count);

  // Once the folder is there, the same database saves with the same changes.
  fs::remove(folder / "blocked");
  fs::create_directory(folder / "blocked");
  EXPECT_TRUE(save_database(db, &console));
  EXPECT_NE(console.out.find("history.dat has been changed from " + std::to_string(history_count)),
            std::string::npos);
  database_close(db);
}

TEST_F(DatabaseFiles, SaveCutShortByAFileSizeLimitChangesNothing) {
  make();  // persons.dat is the largest file: 300 persons of 110 bytes
  Database* db = open_database(folder);
  darray_push(db->history_records, new_history_record());
  // Files whose bytes stay the same are not written, so one person is replaced to force
  // persons.dat through the limit.
  database_release_record(db, db->persons->items[0]);
  db->persons->items[0] = filled_record(person::size, 0, 0x77);
  const auto before = dbtest::snapshot(folder);
  // Kept beside the database folder, as a file inside it would spoil the comparison of the
  // snapshots.
  const fs::path errors = scratch.path() / "errors.txt";

  // Output still in the buffers would be copied into the child and printed twice.
  fflush(nullptr);
  // The size limit and the ignored signal hold for a whole process, so the save runs in a child
  // and the test program keeps its own settings.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    signal(SIGXFSZ, SIG_IGN);
    // 20000 bytes lie below the 33000 of persons.dat, so the write stops partway through the file.
    const rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = database_save(db);
    fflush(nullptr);
    // _exit skips the exit handlers inherited from the test program, and the flushing of buffers
    // too, hence the fflush before it. The status is turned round: 0 means that the save reported
    // failure, as it should.
    _exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to judge, so that case is told apart first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report its failure";
  const std::string printed = read_file(errors);
  EXPECT_NE(printed.find("ERROR : Cannot write table file " + (folder / "persons.dat").string()),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("ERROR : Database in " + folder.string() +
                         " not saved; its files are unchanged\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(dbtest::snapshot(folder), before);  // no file changed, no temporary file left
  database_close(db);
}

}  // namespace
