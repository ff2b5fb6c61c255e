// The programs that run as commands, each through a typical job and through one that fails on bad
// input, with LeakSanitizer checking what is still allocated when they end. A failure path is
// where a forgotten release hides most easily, so both count.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tests/exepatcher/patcher_test_fixture.h"
#include "tests/framework/graphics/bitmap_builder.h"
#include "tests/plateshop/editor_run_environment.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::write_file;

// What a program ends with when LeakSanitizer finds a leak: none of the kit's own exit codes.
constexpr int leak_exit_code = 23;

struct Job {
  const char* what;
  std::string program;
  std::vector<std::string> arguments;
  int exit_code;  // 0 for the job that works, 1 for the one that fails
};

class LeakCheck : public testing::Test {
 protected:
  void SetUp() override {
#ifndef LEAKS_CHECKED
    GTEST_SKIP() << "LeakSanitizer watches the programs only in the sanitizer build";
#endif
    add_option("ASAN_OPTIONS", "detect_leaks=1");
    add_option("LSAN_OPTIONS",
               "suppressions=" LEAK_SUPPRESSIONS ":exitcode=" + std::to_string(leak_exit_code));
    // Colour and the language never change what is allocated, but keep the output plain.
    environment_.set("NO_COLOR", "1");
    environment_.set("LC_ALL", "C");
  }

  // Runs `job` in `folder` and checks that it ended as it should, with nothing reported.
  void expect_clean(const Job& job, const std::string& folder = "") {
    SCOPED_TRACE(job.what);
    const ProgramRun run = run_program(job.program, job.arguments, {}, folder);
    const std::string said = run.output + run.error_output;
    EXPECT_EQ(run.exit_code, job.exit_code) << said;
    // "ERROR: LeakSanitizer", or another sanitizer's report on the way.
    EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said;
    EXPECT_EQ(said.find("runtime error"), std::string::npos) << said;
  }

  // A synthetic database in `folder`, made by dbmake (which is itself checked on the way).
  void make_database(const std::string& folder, std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"--out", folder, "--persons", "300"});
    expect_clean({"dbmake for the fixture", DBMAKE_PROGRAM, options, 0});
  }

  // Appends `option` to the sanitizer setting `name`, keeping what the caller set.
  void add_option(const char* name, const std::string& option) {
    const char* set = std::getenv(name);
    environment_.set(name, set && *set ? std::string(set) + ":" + option : option);
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
};

TEST_F(LeakCheck, Hollinify) {
  make_database("db");
  write_file("db/euro.cfg", "*England\n");
  write_file("db/player_setup.cfg",
             "[Game]\nfirst_season=2001\nseasons=2001/2002,2002/2003\nlast=2003\nversion=1.2001\n");
  fs::create_directory("tools");
  write_file("tools/hollinify.cfg", "2010\n");
  write_file("tools/renamings.txt", "");
  expect_clean({"adjusts and saves", HOLLINIFY_PROGRAM, {"--yes", "../db"}, 0}, "tools");
  expect_clean({"no database there", HOLLINIFY_PROGRAM, {"--yes", "../absent"}, 1}, "tools");
  write_file("db/index.dat", "not an index");
  expect_clean({"a broken index", HOLLINIFY_PROGRAM, {"--yes", "../db"}, 1}, "tools");
}

TEST_F(LeakCheck, Leaguediff) {
  make_database("plain");
  make_database("moved", {"--move-clubs", "3"});
  fs::create_directory("out");
  expect_clean({"writes league files", LEAGUEDIFF_PROGRAM, {"../moved", "../plain"}, 0}, "out");
  fs::create_directory("broken");
  write_file("broken/index.dat", "not an index");
  expect_clean({"a broken database", LEAGUEDIFF_PROGRAM, {"../moved", "../broken"}, 1}, "out");
}

TEST_F(LeakCheck, Exepatcher) {
  const patcher_fixture::Install install;
  const std::vector<std::string> sets = {"--patch-dir", install.patch_data.string()};
  auto apply = sets;
  apply.insert(apply.end(), {"--exe", install.exe.string(), "--idle", "off", "apply"});
  expect_clean({"applies the patch", EXEPATCHER_PROGRAM, apply, 0});
  write_file("other.exe", std::string(4096, 'x'));
  auto refused = sets;
  refused.insert(refused.end(), {"--exe", "other.exe", "detect"});
  expect_clean({"not the release", EXEPATCHER_PROGRAM, refused, 1});
}

TEST_F(LeakCheck, PlateshopBatchConversion) {
  testing_support::set_editor_run_environment(environment_, folder_.path());
  // Should the editor open instead of converting, Escape ends it.
  write_file("input.txt", "key 27\n");
  environment_.set("PLATESHOP_INPUT", "input.txt");

  fs::create_directory("good");
  write_file("good/pitch.bmp", TestBitmap{.width = 64, .height = 40}.bytes());
  expect_clean({"converts a folder", PLATESHOP_PROGRAM, {"-b", "good"}, 0});
  fs::create_directory("bad");
  write_file("bad/pitch.bmp", "BM not a bitmap");
  expect_clean({"a bitmap it cannot read", PLATESHOP_PROGRAM, {"-b", "bad"}, 1});
}

TEST_F(LeakCheck, Tools) {
  make_database("db");
  write_file("general.dat", "a saved game's general data");
  write_file("broken.po", "msgid \"a\"\nmsgstr \"unterminated\n");
  const Job jobs[] = {
      {"fntmake",
       FNTMAKE_PROGRAM,
       {"--font", KIT_DATA_DIR "/small.t2k", "--size", "12", "--out", "small.fnt"},
       0},
      {"fntmake, no face",
       FNTMAKE_PROGRAM,
       {"--font", "absent.ttf", "--size", "12", "--out", "absent.fnt"},
       1},
      {"ldbmake",
       LDBMAKE_PROGRAM,
       {"--out", "language.ldb", KIT_SOURCE_DIR "/data/lang/fr.po",
        KIT_SOURCE_DIR "/data/lang/de.po"},
       0},
      {"ldbmake --dump", LDBMAKE_PROGRAM, {"--dump", "dumped", KIT_DATA_DIR "/language.ldb"}, 0},
      {"ldbmake, broken .po", LDBMAKE_PROGRAM, {"--out", "broken.ldb", "broken.po"}, 1},
      {"picmake", PICMAKE_PROGRAM, {"--scene", "pitch", "--size", "64x40", "--out", "p.rgn"}, 0},
      {"picmake, bad size",
       PICMAKE_PROGRAM,
       {"--scene", "pitch", "--size", "0x0", "--out", "q.bmp"},
       1},
      {"zipmake", ZIPMAKE_PROGRAM, {"--out", "game.sav", "--type", "4", "general.dat"}, 0},
      {"zipmake, no file", ZIPMAKE_PROGRAM, {"--out", "lost.sav", "absent.dat"}, 1},
      {"dbmake, bad number", DBMAKE_PROGRAM, {"--out", "other", "--persons", "many"}, 1},
  };
  for (const Job& job : jobs) expect_clean(job);
}

}  // namespace
