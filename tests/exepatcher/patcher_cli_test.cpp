// The command-line mode: parsing, and apply, detect, uninstall and make-set on the synthetic
// release.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exepatcher/patcher_cli.h"
#include "exepatcher/registry.h"
#include "tests/exepatcher/patcher_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace exepatcher;
using patcher_fixture::Install;

TEST(PatcherCliParse, AcceptedCommandLines) {
  std::ostringstream err;
  auto r =
      parse_command_line({"--exe", "/g/Mg0102.exe", "--editor=/g/ed.exe", "--patch-dir", "/p",
                          "--start-year", "2005", "--speed=x20", "--idle", "laptop", "--window",
                          "1280x800", "--harder-ai", "--no-hide-non-public-bids", "apply"},
                         err);
  ASSERT_TRUE(r.has_value()) << err.str();
  EXPECT_EQ(r->command, CliCommand::kApply);
  EXPECT_EQ(r->executable, "/g/Mg0102.exe");
  EXPECT_EQ(r->editor, "/g/ed.exe");
  EXPECT_EQ(r->patch_dir, "/p");
  EXPECT_EQ(r->start_year, 2005);
  EXPECT_EQ(r->speed, GameSpeed::kX20);
  EXPECT_EQ(r->idle, kIdleLaptop);
  EXPECT_EQ(r->window, std::make_pair(1280, 800));
  EXPECT_EQ(r->boxes, (std::map<std::uint16_t, bool>{{kIdHarderAi, true}, {kIdHideBids, false}}));

  const struct {
    std::vector<std::string> args;
    CliCommand command;
  } commands[] = {
      {{}, CliCommand::kNone},
      {{"detect"}, CliCommand::kDetect},
      {{"uninstall", "--exe", "x"}, CliCommand::kUninstall},
      {{"--exe", "x"}, CliCommand::kNone},
      {{"make-set", "a", "b", "c"}, CliCommand::kMakeSet},
      {{"--help", "apply"}, CliCommand::kHelp},
      {{"--exe", "--", "apply"}, CliCommand::kApply},
  };
  for (const auto& c : commands) {
    const auto parsed = parse_command_line(c.args, err);
    ASSERT_TRUE(parsed.has_value()) << c.args.size() << err.str();
    EXPECT_EQ(parsed->command, c.command);
  }
}

TEST(PatcherCliParse, RefusedCommandLines) {
  const std::vector<std::vector<std::string>> cases = {
      {"frobnicate"},
      {"apply", "detect"},
      {"--start-year", "1969", "apply"},
      {"--start-year", "2048", "apply"},
      {"--start-year", "20x0", "apply"},
      {"--speed", "x3", "apply"},
      {"--idle", "fourth", "apply"},
      {"--window", "640x480", "apply"},
      {"--window", "1280", "apply"},
      {"--window", "2000x800", "apply"},
      {"--colored-attributes", "apply"},
      {"--no-exe", "apply"},
      {"--harder-ai=yes", "apply"},
      {"apply", "--exe"},
  };
  for (const auto& args : cases) {
    std::ostringstream err;
    EXPECT_FALSE(parse_command_line(args, err).has_value()) << args[0] << " " << args[1];
    EXPECT_NE(err.str().find("Usage: exepatcher"), std::string::npos);
  }
}

// Runs the command line against an install; `prefix` is the Wine prefix looked at.
struct CliRun {
  int code = -1;
  std::string out, err;
};

CliRun run(const std::vector<std::string>& args, const fs::path& program_folder,
           const fs::path& prefix) {
  std::ostringstream out, err;
  CliRun result;
  const auto request = parse_command_line(args, err);
  result.code = request ? run_command(*request, program_folder, prefix, out, err) : kExitUsage;
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The arguments naming the install's executable and editor.
std::vector<std::string> with_install(const Install& install, std::vector<std::string> args) {
  args.insert(args.begin(), {"--exe", install.exe.string(), "--editor", install.editor.string()});
  return args;
}

TEST(PatcherCliRun, ApplyThenDetectThenUninstall) {
  Install install;
  const fs::path folder = install.scratch.path();
  auto applied = run(with_install(install, {"--speed", "x8", "--no-coloured-attributes",
                                            "--start-year=2012", "--patch-editor-year", "apply"}),
                     folder, folder / "noprefix");
  EXPECT_EQ(applied.code, kExitOk) << applied.err;
  EXPECT_EQ(applied.out, std::string(kMsgConfirm) + "\n" + kMsgApplied);
  EXPECT_EQ(applied.err, "");
  EXPECT_EQ(Executable::load(install.editor).read_u32(0x03FE85), 2012u);

  auto detected = run(with_install(install, {"detect"}), folder, folder / "noprefix");
  EXPECT_EQ(detected.code, kExitOk) << detected.err;
  EXPECT_EQ(detected.out, "Executable to patch: " + install.exe.string() +
                              "\n"
                              "Game start year: 2012\n"
                              "Disable unprotected contracts: on\n"
                              "Game speed: x8\n"
                              "Enable harder AI tactics: off\n"
                              "Idle sensitivity: desktop\n"
                              "Enable coloured attributes: off\n"
                              "Hide non-public bids: on\n"
                              "Window: 800 x 600\n"
                              "Patch editor year: off\n");

  auto again = run(with_install(install, {"--window", "1280x800", "apply"}), folder, "/none");
  EXPECT_EQ(again.code, kExitOk);
  EXPECT_EQ(again.out, kMsgNewSettings);

  auto removed = run(with_install(install, {"uninstall"}), folder, "/none");
  EXPECT_EQ(removed.code, kExitOk) << removed.err;
  EXPECT_EQ(removed.out, std::string(kMsgRemoved) + "\n");
  EXPECT_EQ(Executable::load(install.editor).read_u32(0x03FE85), 2001u);

  auto not_removable = run(with_install(install, {"uninstall"}), folder, "/none");
  EXPECT_EQ(not_removable.code, kExitFailed);
  EXPECT_EQ(not_removable.err, std::string("Error: ") + kMsgNotRemovable);
}

TEST(PatcherCliRun, DetectWithAWindowOptionKeepsThatEntry) {
  Install install;
  auto detected =
      run(with_install(install, {"--window=1024x768", "detect"}), install.scratch.path(), "/none");
  EXPECT_EQ(detected.code, kExitOk);
  EXPECT_NE(detected.out.find("Window: 1024 x 768\n"), std::string::npos);
  EXPECT_NE(detected.out.find("Game start year: 2001\n"), std::string::npos);
}

TEST(PatcherCliRun, FailuresGiveNonZeroExitCodes) {
  Install install;
  const fs::path folder = install.scratch.path();
  write_file_atomically(folder / "small.exe", std::vector<std::uint8_t>(64, 0));
  const struct {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {"missing exe",
       {"--exe", (folder / "none.exe").string(), "apply"},
       kExitFailed,
       std::string("Error: ") + kMsgCannotOpen + "\n"},
      {"missing exe on detect",
       {"--exe", (folder / "none.exe").string(), "detect"},
       kExitFailed,
       std::string("Error: ") + kMsgCannotOpen + "\n"},
      {"not the release",
       {"--exe", (folder / "small.exe").string(), "apply"},
       kExitFailed,
       std::string("Error: ") + kMsgNotApplicable},
      {"no executable anywhere",
       {"apply"},
       kExitFailed,
       std::string("Error: ") + kMsgNoFile + "\n"},
      {"editor missing",
       {"--exe", install.exe.string(), "--editor", (folder / "no-ed.exe").string(),
        "--patch-editor-year", "apply"},
       kExitFailed,
       std::string("Error: ") + kMsgEditorFailed},
      {"bad option", {"--speed", "fast", "apply"}, kExitUsage, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = run(c.args, folder, folder / "noprefix");
    EXPECT_EQ(result.code, c.code);
    if (c.code != kExitUsage) {
      EXPECT_EQ(result.err, c.err);
    }
  }
  // The editor failure still patched the game.
  EXPECT_TRUE(is_already_patched(install.load_exe(), patch_fixture::release().sets));
}

TEST(PatcherCliRun, MissingPatchDataIsAnError) {
  Install install;
  const auto result = run(with_install(install, {"--patch-dir", "/no/such/dir", "detect"}),
                          install.scratch.path(), "/none");
  EXPECT_EQ(result.code, kExitFailed);
  EXPECT_NE(result.err.find("/no/such/dir"), std::string::npos);
  EXPECT_EQ(result.out, "");
}

TEST(PatcherCliRun, ExecutableFromTheRegistryOfThePrefix) {
  Install install;
  const fs::path prefix = install.scratch.path() / "prefix";
  const fs::path game = prefix / "drive_c" / "Games" / "MG0102";
  fs::create_directories(game / "Editor");
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::copy_file(install.exe, game / "Mg0102.exe");
  fs::copy_file(install.editor, game / "Editor" / "Mg0102ed.exe");
  testing_support::write_file(prefix / "user.reg",
                              "WINE REGISTRY Version 2\n\n"
                              "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02] 1\n"
                              "\"Location\"=\"C:\\\\Games\\\\MG0102\"\n");
  const auto result =
      run({"--patch-editor-year", "--start-year", "2003", "apply"}, install.scratch.path(), prefix);
  EXPECT_EQ(result.code, kExitOk) << result.err;
  const auto& sets = patch_fixture::release().sets;
  EXPECT_TRUE(is_already_patched(Executable::load(game / "Mg0102.exe"), sets));
  EXPECT_EQ(Executable::load(game / "Editor" / "Mg0102ed.exe").read_u32(0x03FE85), 2003u);
  // The install's own copy was not touched.
  EXPECT_FALSE(is_already_patched(install.load_exe(), sets));
}

TEST(PatcherCliRun, MakeSetWritesALoadableSet) {
  Install install;
  const fs::path folder = install.scratch.path();
  auto patched = install.load_exe();
  apply_set(patched.bytes(), patch_fixture::release().sets.main, "patched");
  patched.save_as(folder / "patched.exe");
  const auto made = run({"make-set", install.exe.string(), (folder / "patched.exe").string(),
                         (folder / "new.set").string()},
                        folder, "/none");
  EXPECT_EQ(made.code, kExitOk) << made.err;
  const auto set = load_patch_set(folder / "new.set");
  auto exe = install.load_exe();
  apply_set(exe.bytes(), set, "exe");
  EXPECT_TRUE(std::equal(exe.bytes().begin(), exe.bytes().end(), patched.bytes().begin()));

  EXPECT_EQ(run({"make-set", "a", "b"}, folder, "/none").code, kExitUsage);
  const auto missing =
      run({"make-set", "/no/a", "/no/b", (folder / "x.set").string()}, folder, "/none");
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_FALSE(fs::exists(folder / "x.set"));
}

TEST(PatcherCliRun, HelpPrintsUsage) {
  const auto help = run({"--help"}, "/", "/none");
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("make-set UNPATCHED PATCHED OUT"), std::string::npos);
  EXPECT_NE(help.out.find("--no-patch-editor-year"), std::string::npos);
}

}  // namespace
