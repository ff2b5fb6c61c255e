// A save is one step for every later reader: cut short among its renames, it is completed by the
// next open; the files that join it (player_setup.cfg) are part of the same step; the old files
// are kept as second names in a backup folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "dbtools/common/database.h"
#include "dbtools/common/records.h"
#include "tests/dbtools/common/database_fixture.h"
#include "tools/dbmake/synthetic_db.h"

namespace {

namespace fs = std::filesystem;
using dbtest::Console;
using dbtest::open_database;
using dbtest::snapshot;
using testing_support::read_file;
using testing_support::write_file;

class SaveStepTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options;
    options.persons = 300;
    std::string error;
    ASSERT_TRUE(make_database("db", options, nullptr, &error)) << error;
    write_file("db/player_setup.cfg", "season 2001\n");
  }

  // Opens the database and changes a person, a club and the index (the history grows), so that
  // the save replaces several files.
  Database* open_and_change() {
    Database* db = open_database("db");
    uint8_t* person = record_at(db->persons, 5);
    set_field(person, person::club_id, get_field(person, person::club_id) + 1);
    uint8_t* club_record = record_at(db->clubs, 2);
    set_field(club_record, club::league_id, get_field(club_record, club::league_id) + 1);
    return db;
  }

  // player_setup.cfg's new text, finished beside it, to join the save.
  std::unique_ptr<AtomicFile> new_player_setup() {
    auto file = std::make_unique<AtomicFile>("db/player_setup.cfg");
    const std::string text = "season 2010\n";
    EXPECT_TRUE(file->write(text.data(), text.size()) && file->finish());
    return file;
  }

  static std::map<std::string, ino_t> inodes(const fs::path& folder) {
    std::map<std::string, ino_t> found;
    for (const auto& item : fs::directory_iterator(folder)) {
      struct stat status {};
      if (item.is_regular_file() && stat(item.path().c_str(), &status) == 0)
        found[item.path().filename().string()] = status.st_ino;
    }
    return found;
  }

  testing_support::ScratchFolder scratch_;
};

TEST_F(SaveStepTest, ASaveCutShortAmongItsRenamesIsCompletedByTheNextOpen) {
  // What an uninterrupted save makes, in a copy.
  fs::copy("db", "whole", fs::copy_options::recursive);
  {
    Database* db = open_database("whole");
    uint8_t* person = record_at(db->persons, 5);
    set_field(person, person::club_id, get_field(person, person::club_id) + 1);
    uint8_t* club_record = record_at(db->clubs, 2);
    set_field(club_record, club::league_id, get_field(club_record, club::league_id) + 1);
    auto setup = std::make_unique<AtomicFile>("whole/player_setup.cfg");
    ASSERT_TRUE(setup->write("season 2010\n", 12) && setup->finish());
    SaveOptions options;
    options.also_replaced.push_back(setup.get());
    ASSERT_TRUE(database_save(db, options));
    database_close(db);
  }
  const auto whole = snapshot("whole");

  // The same save, whose last rename (player_setup.cfg's) cannot be done: the tables are new by
  // then, and the file is left to the next open.
  Database* db = open_and_change();
  auto setup = new_player_setup();
  fs::remove("db/player_setup.cfg");
  fs::create_directories("db/player_setup.cfg/in the way");
  SaveOptions options;
  options.also_replaced.push_back(setup.get());
  EXPECT_FALSE(dbtest::console_of([&] { EXPECT_FALSE(database_save(db, options)); }).err.empty());
  EXPECT_TRUE(options.unfinished);
  database_close(db);
  setup.reset();
  EXPECT_TRUE(fs::exists("db/.save-journal"));
  fs::remove_all("db/player_setup.cfg");

  Console console;
  Database* reopened = open_database("db", &console);
  EXPECT_NE(console.out.find("|\nCompleted the save of the database in db that was cut short (1 of "
                             "its "),
            std::string::npos)
      << console.out;
  database_close(reopened);
  EXPECT_EQ(snapshot("db"), whole);
}

TEST_F(SaveStepTest, TheOldFilesAreKeptAsSecondNamesOfTheirBytesInOneFolderPerSave) {
  const auto before = snapshot("db");
  auto old_inodes = inodes("db");
  old_inodes.erase("euro.cfg");  // the game's, which a save reads nowhere and never replaces
  Database* db = open_and_change();
  auto setup = new_player_setup();
  SaveOptions options;
  options.also_replaced.push_back(setup.get());
  options.keep_backup = true;
  ASSERT_TRUE(database_save(db, options));
  database_close(db);
  ASSERT_FALSE(options.backup.empty());
  EXPECT_EQ(options.backup.parent_path(), fs::path("db/backups"));

  // Every file of the database as it was, the unchanged ones too, each the same file as before.
  const auto kept = inodes(options.backup);
  EXPECT_EQ(kept.size(), old_inodes.size());
  for (const auto& [name, inode] : old_inodes) {
    ASSERT_TRUE(kept.count(name)) << name;
    EXPECT_EQ(kept.at(name), inode) << name;
    EXPECT_EQ(read_file(options.backup / name), before.at(name)) << name;
  }
  // The saved files are new files: the backup's bytes stay as they were.
  const auto new_inodes = inodes("db");
  EXPECT_NE(new_inodes.at("persons.dat"), old_inodes.at("persons.dat"));
  EXPECT_NE(read_file("db/persons.dat"), before.at("persons.dat"));
  EXPECT_EQ(read_file("db/player_setup.cfg"), "season 2010\n");

  // A second save makes a folder of its own, after the first in name order.
  db = open_and_change();
  SaveOptions second;
  second.keep_backup = true;
  ASSERT_TRUE(database_save(db, second));
  database_close(db);
  EXPECT_NE(second.backup, options.backup);
  EXPECT_LT(options.backup.filename().string(), second.backup.filename().string());
}

}  // namespace
