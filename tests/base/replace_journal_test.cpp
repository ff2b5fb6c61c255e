#include "base/replace_journal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using Outcome = JournalCompletion::Outcome;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// A folder of three old files, and a step that replaces them with new ones, cut short after
// `renamed` of its renames: the journal and the temporaries not yet renamed are left.
class CutStep : public testing::Test {
 protected:
  void SetUp() override {
    set_temporary_owner("tester");
    fs::create_directories("db/data");
    for (const fs::path& name : names) write_file("db" / name, "old " + name.string());
  }
  void TearDown() override { set_temporary_owner("kit"); }

  void cut_after(size_t renamed) {
    std::vector<std::unique_ptr<AtomicFile>> files;
    std::vector<JournalEntry> entries;
    for (const fs::path& name : names) {
      files.push_back(std::make_unique<AtomicFile>("db" / name));
      const std::string text = "new " + name.string();
      ASSERT_TRUE(files.back()->write(text.data(), text.size()) && files.back()->finish());
      entries.push_back({files.back()->temporary(), files.back()->target()});
    }
    ASSERT_TRUE(write_replace_journal("db", entries));
    for (size_t i = 0; i < files.size(); ++i) {
      if (i < renamed) {
        ASSERT_TRUE(files[i]->install());
      }
      files[i]->keep_temporary();  // the run ends here: nothing cleans up after it
    }
  }

  void expect_files(const std::string& state) {
    for (const fs::path& name : names)
      EXPECT_EQ(read_file("db" / name), state + " " + name.string()) << name;
  }

  ScratchFolder scratch_;
  const std::vector<fs::path> names = {"index.dat", "clubs.dat", "data/persons.dat"};
};

TEST_F(CutStep, TheNextOpenCompletesTheRenamesWhereverTheCutCame) {
  for (size_t renamed = 0; renamed <= names.size(); ++renamed) {
    for (const fs::path& name : names) write_file("db" / name, "old " + name.string());
    cut_after(renamed);
    const JournalCompletion completion = complete_replace_journal("db");
    EXPECT_EQ(completion.outcome, Outcome::completed) << completion.reason;
    EXPECT_EQ(completion.named, 3);
    EXPECT_EQ(completion.put_in_place, static_cast<int>(names.size() - renamed));
    expect_files("new");
    EXPECT_EQ(names_in("db"), (std::vector<std::string>{"clubs.dat", "data", "index.dat"}));
    EXPECT_EQ(names_in("db/data"), std::vector<std::string>{"persons.dat"});
    EXPECT_EQ(complete_replace_journal("db").outcome, Outcome::none);
  }
}

TEST_F(CutStep, AJournalThatIsNotWholeOrNamesOtherFilesIsRemovedAndRenamesNothing) {
  const struct {
    const char* what;
    std::string (*spoil)(std::string);
  } cases[] = {
      {"cut short", [](std::string text) { return text.substr(0, text.size() - 5); }},
      {"a byte changed",
       [](std::string text) {
         text.at(25) ^= 1;
         return text;
       }},
      {"empty", [](std::string) { return std::string(); }},
  };
  for (const auto& c : cases) {
    for (const fs::path& name : names) write_file("db" / name, "old " + name.string());
    cut_after(0);
    write_file("db/.save-journal", c.spoil(read_file("db/.save-journal")));
    const JournalCompletion completion = complete_replace_journal("db");
    EXPECT_EQ(completion.outcome, Outcome::discarded) << c.what;
    expect_files("old");
    EXPECT_FALSE(fs::exists("db/.save-journal")) << c.what;
  }
  // A whole journal whose checksum is right, but which names a file that no writer of the kit
  // made, or a target outside its folder.
  for (const std::string line :
       {"index.dat\tclubs.dat\n", "../index.dat\t.tester-0123abcd.tmp\n"}) {
    write_file("db/.tester-0123abcd.tmp", "stranger");
    std::string text = "replace journal 1\n" + line;
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(hash));
    write_file("db/.save-journal", text + end);
    EXPECT_EQ(complete_replace_journal("db").outcome, Outcome::discarded) << line;
    expect_files("old");
  }
}

TEST_F(CutStep, ARenameThatFailsKeepsTheJournalForTheNextOpen) {
  cut_after(1);
  fs::remove("db/data/persons.dat");
  fs::create_directories("db/data/persons.dat/in the way");
  JournalCompletion completion = complete_replace_journal("db");
  EXPECT_EQ(completion.outcome, Outcome::failed);
  EXPECT_NE(completion.reason.find("persons.dat"), std::string::npos) << completion.reason;
  EXPECT_TRUE(fs::exists("db/.save-journal"));
  fs::remove_all("db/data/persons.dat");
  completion = complete_replace_journal("db");
  EXPECT_EQ(completion.outcome, Outcome::completed) << completion.reason;
  expect_files("new");
}

TEST_F(CutStep, TheSweepOfStaleTemporariesSparesThoseAJournalWaitsFor) {
  cut_after(1);
  const auto waiting = temporaries_in_journal("db");
  ASSERT_EQ(waiting.size(), 3u);
  write_file("db/.tester-0123abcd.tmp", "left by a run that wrote no journal");
  for (const auto& item : fs::recursive_directory_iterator("db")) {
    if (item.is_regular_file())
      fs::last_write_time(item.path(), fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  EXPECT_EQ(remove_stale_temporaries("db"), 1);
  EXPECT_FALSE(fs::exists("db/.tester-0123abcd.tmp"));
  EXPECT_EQ(complete_replace_journal("db").outcome, Outcome::completed);
  expect_files("new");
}

}  // namespace
