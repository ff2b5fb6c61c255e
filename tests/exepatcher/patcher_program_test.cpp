// The program itself: start-up without a terminal, and the command-line mode end to end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exepatcher/patcher_dialog.h"
#include "tests/common/run_program.h"
#include "tests/exepatcher/patcher_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using patcher_fixture::Install;
using testing_support::run_program;

// The program, built beside the tests.
fs::path program() {
  // The link names the running test binary whatever the working directory is. It exists on Linux,
  // and the program has to lie in the same folder as the tests.
  return fs::read_symlink("/proc/self/exe").parent_path() / "exepatcher";
}

// Runs the real program as a child process with WINEPREFIX set to a folder in the scratch
// directory, so the registry of the user's own Wine prefix plays no part.
class PatcherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so a build without the program does
    // not count as a failure.
    if (!fs::exists(program())) GTEST_SKIP() << "exepatcher is not built";
    fs::create_directories(prefix);
  }
  Install install;
  // The order of these three members matters: the prefix is made from install, and the environment
  // string from the prefix.
  fs::path prefix = install.scratch.path() / "prefix";
  std::string wineprefix = "WINEPREFIX=" + prefix.string();
};

TEST_F(PatcherProgram, NoKeyAndNothingPickedIsAFailureThatSaysWhereItLooked) {
  // The last argument is the program's standard input. Being empty, it ends the picker's prompt at
  // once.
  const auto run =
      run_program(program(), {"--patch-dir", install.patch_data.string()}, {wineprefix}, "", "");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find(exepatcher::kPickerTitle), std::string::npos);
  EXPECT_NE(run.error_output.find(exepatcher::kMsgNoFile), std::string::npos);
  EXPECT_NE(run.error_output.find((prefix / "user.reg").string()), std::string::npos)
      << run.error_output;
}

// The registry file holds the key's heading with no value under it, and the input is one empty
// line, which cancels the picker. Unlike the case without a key, this ends with 0.
TEST_F(PatcherProgram, KeyWithoutValueAndPickerCancelledEndsQuietlyWithZero) {
  testing_support::write_file(prefix / "system.reg",
                              "WINE REGISTRY Version 2\n\n"
                              "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02] 1\n");
  const auto run =
      run_program(program(), {"--patch-dir", install.patch_data.string()}, {wineprefix}, "", "\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output.find(exepatcher::kMsgNoFile), std::string::npos);
}

// The message has to name the missing set file and the make-set command that produces it.
TEST_F(PatcherProgram, MissingPatchDataIsShownWithHowToMakeIt) {
  const auto run = run_program(program(), {"--patch-dir", "/no/patch/data"}, {wineprefix});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("/no/patch/data/main.set"), std::string::npos);
  EXPECT_NE(run.error_output.find("make-set"), std::string::npos);
}

TEST_F(PatcherProgram, TheDialogWithoutATerminalSaysHowToGoOn) {
  const auto run = run_program(
      program(), {"--exe", install.exe.string(), "--patch-dir", install.patch_data.string()},
      {wineprefix, "TERM=dumb"}, "", "");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("the dialog needs a terminal"), std::string::npos)
      << run.error_output;
  // Failing to show the dialog must leave the executable as it was, byte for byte.
  EXPECT_EQ(install.exe_bytes(), std::string(patch_fixture::release().bytes.begin(),
                                             patch_fixture::release().bytes.end()));
}

TEST_F(PatcherProgram, HelpFromAnotherFolderGoesToStandardOutput) {
  const auto run = run_program(program(), {"--help"}, {wineprefix}, "/");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.error_output, "");
  // rfind with position 0 tests for a prefix: the usage text must be the very first output.
  EXPECT_EQ(run.output.rfind("Usage: exepatcher", 0), 0u);
  EXPECT_NE(run.output.find("WINEPREFIX"), std::string::npos);
}

// Apply and detect are separate processes, so the second learns the settings from the file alone.
// Idle is off in the release too; the year 2010, against the release's 2001, is what shows that
// the patch went in.
TEST_F(PatcherProgram, CommandLineApplyAndDetect) {
  const std::vector<std::string> common = {"--exe", install.exe.string(), "--patch-dir",
                                           install.patch_data.string()};
  auto args = common;
  args.insert(args.end(), {"--idle", "off", "apply"});
  const auto applied = run_program(program(), args, {wineprefix});
  EXPECT_EQ(applied.exit_code, 0) << applied.error_output;
  EXPECT_NE(applied.output.find("Patch has been applied"), std::string::npos);
  // Starts again from the common arguments so that the idle option is not passed to detect.
  args = common;
  args.push_back("detect");
  const auto detected = run_program(program(), args, {wineprefix});
  EXPECT_EQ(detected.exit_code, 0);
  EXPECT_NE(detected.output.find("Idle sensitivity: off\n"), std::string::npos);
  EXPECT_NE(detected.output.find("Game start year: 2010\n"), std::string::npos);
}

// Neither an executable nor patch data is given, yet the error names the bad option.
TEST_F(PatcherProgram, UsageFaultsEndWithOne) {
  const auto run = run_program(program(), {"--window", "10x10", "apply"}, {wineprefix});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("--window"), std::string::npos);
}

}  // namespace
