// The bytes of a table file that no read table covers: which they are, where a save puts them,
// and that a saved database keeps them with the entries that point at them.

#include "dbtools/common/table_file_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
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
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

TEST(KeptRanges, AreTheBytesNoTableCoversEachBeforeTheTableThatFollowedIt) {
  struct Case {
    const char* what;
    int64_t size;
    std::vector<ByteRange> tables;  // in the order of their entries
    std::vector<KeptRange> kept;
  } cases[] = {
      {"tables back to back", 30, {{0, 10}, {10, 30}}, {}},
      {"no tables", 7, {}, {{{0, 7}, 0}}},
      {"before, between and after",
       100,
       {{10, 40}, {50, 90}},
       {{{0, 10}, 0}, {{40, 50}, 1}, {{90, 100}, 2}}},
      {"entries in another order than the file",
       100,
       {{50, 90}, {10, 40}},
       {{{0, 10}, 1}, {{40, 50}, 0}, {{90, 100}, 2}}},
      {"overlapping tables", 60, {{0, 30}, {20, 40}}, {{{40, 60}, 2}}},
      {"an empty table where bytes lie", 20, {{0, 10}, {15, 15}}, {{{10, 15}, 1}, {{15, 20}, 2}}},
      {"a table beyond the file", 20, {{0, 10}, {500, 600}}, {{{10, 20}, 1}}},
      {"a table with a negative offset", 20, {{-5, 0}, {0, 10}}, {{{10, 20}, 2}}},
      {"a missing file", 0, {{0, 0}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kept_ranges(c.size, c.tables), c.kept) << c.what;
  }
}

TEST(OffsetMap, AnOffsetFollowsTheBytesItPointedAt) {
  // Old file of 100 bytes: kept 0-10, a table 10-40 that grew to 50 bytes, kept 40-100.
  OffsetMap map;
  map.kept({0, 10}, 0);
  map.moved({10, 40}, 10, 50);
  map.kept({40, 100}, 60);
  const struct {
    int64_t old_offset, new_offset;
  } cases[] = {
      {0, 0},     {9, 9},      // in the first kept range
      {10, 10},   {39, 39},    // inside the table: the same distance into it
      {40, 60},   {99, 119},   // in the kept range behind the table
      {100, 120},              // the end of the old file is the end of the new one
      {-4, -4},   {500, 500},  // pointing at nothing: left alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(map.new_offset(c.old_offset, 100, 120), c.new_offset) << c.old_offset;
  }
  OffsetMap shrunk;
  shrunk.moved({0, 40}, 0, 8);
  EXPECT_EQ(shrunk.new_offset(30, 40, 8), 8);  // no further than the table's new end
}

// A synthetic database in which table21.dat holds ten records of kind 21 between 20 bytes of an
// unread kind and 33 bytes more of it: 613 bytes, of which a save that kept only its records
// would write 560.
class KeptBytesTest : public testing::Test {
 protected:
  static constexpr int32_t unread_kind = 30;
  static constexpr int32_t records = 10;

  void SetUp() override {
    DbMakeOptions options;
    options.persons = 300;
    std::string error;
    ASSERT_TRUE(make_database(folder, options, nullptr, &error)) << error;
    std::vector<IndexEntry> entries = dbtest::index_entries(folder);
    for (IndexEntry& entry : entries) {
      if (entry.kind == kind_table21) entry.count = records;
    }
    dbtest::write_index(folder, entries);
    dbtest::cut_file(folder / "table21.dat", records * table21_record_size);
    dbtest::share_with_unread_kind(folder, "table21.dat", before, after, unread_kind);
    ASSERT_EQ(fs::file_size(folder / "table21.dat"), 613u);
  }

  // The offsets of the entries of `kind` in the folder's index, in index order.
  std::vector<int32_t> offsets_of(int32_t kind) const {
    std::vector<int32_t> offsets;
    for (const IndexEntry& entry : dbtest::index_entries(folder)) {
      if (entry.kind == kind) offsets.push_back(entry.offset);
    }
    return offsets;
  }

  ScratchFolder scratch;
  fs::path folder = scratch.path() / "db";
  const Bytes before = dbtest::noise(20, 1);
  const Bytes after = dbtest::noise(33, 2);
};

TEST_F(KeptBytesTest, AFileSharedWithAnUnreadKindIsSavedWhole) {
  struct Case {
    const char* what;
    int32_t change;  // records added to the table (-1: one record changed instead)
  } cases[] = {{"unchanged", 0}, {"a record changed", -1}, {"two records added", 2}};
  for (const Case& c : cases) {
    SetUp();
    Database* db = dbtest::open_database(folder);
    ASSERT_TRUE(db->load_report.whole()) << load_summary(db->load_report);
    if (c.change < 0) record_at(db->table21, 3)[10] ^= 0x5a;
    for (int32_t added = 0; added < c.change; ++added) {
      uint8_t* record = database_new_record(db, table21_record_size);
      set_field(record, record_id, db->table21->count);
      darray_push(db->table21, record);
    }
    Bytes table;
    for (int32_t slot = 0; slot < db->table21->count; ++slot) {
      table.append(reinterpret_cast<const char*>(record_at(db->table21, slot)),
                   table21_record_size);
    }
    ASSERT_TRUE(dbtest::save_database(db)) << c.what;
    database_close(db);

    EXPECT_EQ(read_file(folder / "table21.dat"), before + table + after) << c.what;
    const auto end_of_table = static_cast<int32_t>(before.size() + table.size());
    EXPECT_EQ(offsets_of(kind_table21), std::vector<int32_t>{20}) << c.what;
    EXPECT_EQ(offsets_of(unread_kind), (std::vector<int32_t>{0, end_of_table})) << c.what;
    db = dbtest::open_database(folder);
    EXPECT_TRUE(db->load_report.whole()) << c.what << ": " << load_summary(db->load_report);
    EXPECT_EQ(db->table21->count, records + std::max(c.change, 0)) << c.what;
    database_close(db);
    fs::remove_all(folder);
  }
}

TEST_F(KeptBytesTest, BytesBetweenTheTwoPartsOfATableStayBetweenThem) {
  // 13 bytes of an unread kind between the two parts of the clubs, which share clubs.dat.
  const IndexEntry second = dbtest::entry_of_kind(folder, kind_clubs_second);
  Bytes clubs = read_file(folder / "clubs.dat");
  const Bytes between = dbtest::noise(13, 3);
  clubs.insert(static_cast<size_t>(second.offset), between);
  write_file(folder / "clubs.dat", clubs);
  std::vector<IndexEntry> entries = dbtest::index_entries(folder);
  for (IndexEntry& entry : entries) {
    if (entry.kind == kind_clubs_second) entry.offset += 13;
  }
  entries.push_back(make_index_entry("clubs.dat", unread_kind + 1, 1, second.offset, 0));
  dbtest::write_index(folder, entries);

  Database* db = dbtest::open_database(folder);
  ASSERT_TRUE(db->load_report.whole()) << load_summary(db->load_report);
  const int32_t first_part = db->club_split;
  // The last club of the first part becomes the first of the second: the first part ends one
  // record sooner, and what lay behind it moves up.
  db->club_split = first_part - 1;
  ASSERT_TRUE(dbtest::save_database(db));
  database_close(db);

  const int32_t moved_to = (first_part - 1) * club::size;
  EXPECT_EQ(read_file(folder / "clubs.dat").substr(static_cast<size_t>(moved_to), 13), between);
  EXPECT_EQ(offsets_of(unread_kind + 1), std::vector<int32_t>{moved_to});
  EXPECT_EQ(offsets_of(kind_clubs_second), std::vector<int32_t>{moved_to + 13});
  db = dbtest::open_database(folder);
  EXPECT_TRUE(db->load_report.whole()) << load_summary(db->load_report);
  EXPECT_EQ(db->club_split, first_part - 1);
  database_close(db);
}

TEST_F(KeptBytesTest, ASaveThatCannotReadTheBytesToKeepChangesNothing) {
  Database* db = dbtest::open_database(folder);
  record_at(db->table21, 0)[10] ^= 1;
  // The file loses its last bytes after it was read: what the save must keep is gone.
  dbtest::cut_file(folder / "table21.dat", 600);
  const auto files = dbtest::snapshot(folder);
  Console console;
  EXPECT_FALSE(dbtest::save_database(db, &console));
  database_close(db);
  EXPECT_NE(console.err.find("ERROR : Cannot read " + (folder / "table21.dat").string() +
                             " to keep the bytes that no table holds\n"),
            std::string::npos)
      << console.err;
  EXPECT_EQ(dbtest::snapshot(folder), files);
}

}  // namespace
