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

// One long command line checks that a value may follow its option as the next argument or after
// "=", mixing both forms. The table after it looks only at which command the parser settles on.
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
  // The map holds just the boxes the command line named, with --no- giving false. A box that was
  // not named is absent rather than false, which is how apply can tell "leave it as it is" from
  // "switch it off".
  EXPECT_EQ(r->boxes, (std::map<std::uint16_t, bool>{{kIdHarderAi, true}, {kIdHideBids, false}}));

  // An empty command line and one with options alone are accepted as kNone, not refused. --help
  // wins over a command beside it. In the last row "--" is taken as the value of --exe, so "apply"
  // after it is still read as the command.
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
  // Each row breaks one rule: an unknown word, two commands, years on both sides of the accepted
  // range, a value that is not a number, names outside the known lists, and sizes that lack a
  // height or fall outside the limits. The --no- form is refused for an option that takes a value,
  // --harder-ai takes no value at all, and a trailing --exe lacks its own.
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
    // A new stream for each row, so that the usage text found below was printed for this row and
    // not left by an earlier one.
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

// Does the work of the program's main without starting a process: parse, then run the command,
// with both streams caught as text. Tests that name the executable themselves pass a prefix such
// as "/none", since the registry then has nothing to supply.
CliRun run(const std::vector<std::string>& args, const fs::path& program_folder,
           const fs::path& prefix) {
  std::ostringstream out, err;
  CliRun result;
  const auto request = parse_command_line(args, err);
  // A refused command line ends with kExitFailed and does not reach run_command. The parser and
  // the command write to the same err, so a test reads the complaint of either from one place.
  result.code = request ? run_command(*request, program_folder, prefix, out, err) : kExitFailed;
  result.out = out.str();
  result.err = err.str();
  return result;
}

// The arguments naming the install's executable and editor.
std::vector<std::string> with_install(const Install& install, std::vector<std::string> args) {
  // The paths go in front so that the caller's options and command keep their order after them.
  // args is a copy, so the caller's list does not change.
  args.insert(args.begin(), {"--exe", install.exe.string(), "--editor", install.editor.string()});
  return args;
}

// The runs share one install and depend on their order: apply to the release, detect, apply again
// to the patched game, uninstall, and an uninstall that must fail because the one before it took
// the patch out.
TEST(PatcherCliRun, ApplyThenDetectThenUninstall) {
  Install install;
  const fs::path folder = install.scratch.path();
  auto applied = run(with_install(install, {"--speed", "x8", "--no-coloured-attributes",
                                            "--start-year=2012", "--patch-editor-year", "apply"}),
                     install.program_folder, folder / "noprefix");
  EXPECT_EQ(applied.code, kExitOk) << applied.err;
  const std::string exe_copy = install.exe.string() + ".original";
  const std::string editor_copy = install.editor.string() + ".original";
  // The whole output is compared, so the order in the "Written" line counts as well: both copies
  // come before the files that are patched.
  EXPECT_EQ(applied.out, std::string(kMsgConfirm) + "\n" + kMsgApplied +
                             "The unpatched file is kept as " + exe_copy +
                             "\nThe unpatched file is kept as " + editor_copy +
                             "\nWritten: " + exe_copy + ", " + editor_copy + ", " +
                             install.exe.string() + ", " + install.editor.string() + "\n");
  EXPECT_EQ(applied.err, "");
  // The editor keeps its year as a 32-bit value at this location. It takes the year given with
  // --start-year, and only because --patch-editor-year was given too.
  EXPECT_EQ(Executable::load(install.editor).read_u32(0x03FE85), 2012u);

  auto detected =
      run(with_install(install, {"detect"}), install.program_folder, folder / "noprefix");
  EXPECT_EQ(detected.code, kExitOk) << detected.err;
  // Idle sensitivity, hidden bids and unprotected contracts were not given, and the fixture's
  // release holds other values for the first two: off and not hidden. What is printed here
  // therefore comes from the first apply and not from the release. "Patch editor year" reads off
  // although the editor now holds 2012.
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

  auto again = run(with_install(install, {"--window", "1280x800", "apply"}), install.program_folder,
                   "/none");
  EXPECT_EQ(again.code, kExitOk);
  // A game that is already patched gets the new-settings message in place of the confirm and
  // applied ones, and no copies are made. The editor is not in the "Written" line because this run
  // did not ask for its year to be patched.
  EXPECT_EQ(again.out, kMsgNewSettings +
                           ("Window 1280 x 800: the game now loads the pictures 'bkg1280_800.rgn', "
                            "'g800.mbr' and 'm800.mbr'\nWritten: " +
                            install.exe.string() + "\n"));

  auto removed = run(with_install(install, {"uninstall"}), install.program_folder, "/none");
  EXPECT_EQ(removed.code, kExitOk) << removed.err;
  // Uninstall restores the editor without being given --patch-editor-year: its year goes from 2012
  // back to the 2001 it had before the first run.
  EXPECT_EQ(removed.out, std::string(kMsgRemoved) + "\nWritten: " + install.exe.string() + ", " +
                             install.editor.string() + "\n");
  EXPECT_EQ(Executable::load(install.editor).read_u32(0x03FE85), 2001u);

  auto not_removable = run(with_install(install, {"uninstall"}), install.program_folder, "/none");
  EXPECT_EQ(not_removable.code, kExitFailed);
  EXPECT_EQ(not_removable.err, "Error: Patch not removable\nHas it been applied?\nFile: " +
                                   install.exe.string() + "\n");
  EXPECT_EQ(not_removable.out, "");
}

// The value detect prints for one control, or "" when it prints none.
std::string detected_line(const std::string& out, const std::string& control) {
  // The leading line break ties the match to the start of a line, so a control's name inside
  // another line's text is not found. It also means that the first line of the output can't be
  // looked up.
  const auto at = out.find("\n" + control + ": ");
  if (at == std::string::npos) return "";
  // Skips the line break, the name, the colon and the space. For "Game speed", 10 characters long,
  // that is 13 places, which lands on the "x" of "x8".
  const auto from = at + control.size() + 3;
  return out.substr(from, out.find('\n', from) - from);
}

// Detect must report the bytes in the file: first with a window option that contradicts them, then
// after a real change, then with locations that contradict each other.
TEST(PatcherCliRun, DetectPrintsTheWindowTheExecutableHolds) {
  Install install;
  const auto detect = [&](std::vector<std::string> args) {
    args.push_back("detect");
    const auto result = run(with_install(install, args), install.program_folder, "/none");
    EXPECT_EQ(result.code, kExitOk) << result.err;
    return detected_line(result.out, "Window");
  };
  // A window option does not stand in for what the executable holds.
  EXPECT_EQ(detect({"--window=1024x768"}), "800 x 600");
  ASSERT_EQ(
      run(with_install(install, {"--window", "1600x900", "apply"}), install.program_folder, "/none")
          .code,
      kExitOk);
  EXPECT_EQ(detect({}), "1600 x 900");
  // A width location that disagrees with the others: no size this patch writes.
  auto exe = install.load_exe();
  // The apply above left 1600 in the width locations. Setting one of them to 1280 makes them
  // disagree, and detect then names neither width. It still ends with kExitOk, which the lambda
  // checks.
  exe.write_u32(0x1E830A, 1280);
  // The change has to be on disk before the next run, because detect loads the file itself.
  exe.save();
  EXPECT_EQ(detect({}), "not known");
}

// The first apply sets the options and the second gives only a year. The second must take the rest
// from the patched executable; falling back to defaults would undo the player's choices.
TEST(PatcherCliRun, AnOptionNotGivenKeepsWhatThePatchedExecutableHolds) {
  Install install;
  const auto apply = [&](std::vector<std::string> args) {
    args.push_back("apply");
    const auto result = run(with_install(install, args), install.program_folder, "/none");
    EXPECT_EQ(result.code, kExitOk) << result.err;
    return result.out;
  };
  // The harder AI, window, bids and idle values are chosen to differ from what a plain first apply
  // leaves (off, 800 x 600, on, desktop). A setting that fell back to its default would therefore
  // show up in the table below.
  const std::string first = apply({"--harder-ai", "--speed", "x20", "--window", "1600x900",
                                   "--no-hide-non-public-bids", "--idle", "laptop"});
  EXPECT_NE(first.find("Window 1600 x 900: the game now loads the pictures 'bkg1600_900.rgn', "
                       "'g900.mbr' and 'm900.mbr'\n"),
            std::string::npos)
      << first;
  apply({"--start-year", "2012"});
  const auto detected = run(with_install(install, {"detect"}), install.program_folder, "/none");
  const std::pair<const char*, const char*> kept[] = {{"Game start year", "2012"},
                                                      {"Enable harder AI tactics", "on"},
                                                      {"Game speed", "x20"},
                                                      {"Window", "1600 x 900"},
                                                      {"Hide non-public bids", "off"},
                                                      {"Idle sensitivity", "laptop"},
                                                      {"Enable coloured attributes", "on"},
                                                      {"Disable unprotected contracts", "on"}};
  for (const auto& [control, value] : kept)
    EXPECT_EQ(detected_line(detected.out, control), value) << control;
}

// The names are built from the size. The background's width is padded to four places, so 800 gives
// "bkg 800_700.rgn" with a space. The other two carry the height, as in "g700.mbr", except at
// height 600, where the names are "game.mbr" and "match.mbr".
TEST(PatcherCliRun, TheWindowLineNamesThePicturesThePatchedGameLoads) {
  const struct {
    const char* window;
    const char* names;
  } cases[] = {
      {"800x700", "'bkg 800_700.rgn', 'g700.mbr' and 'm700.mbr'"},
      {"1024x600", "'bkg1024_600.rgn', 'game.mbr' and 'match.mbr'"},
      {"1981x999", "'bkg1981_999.rgn', 'g999.mbr' and 'm999.mbr'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    // A new install for each size, so that each one is applied to an unpatched release and no
    // earlier window can affect the result.
    Install install;
    const auto result = run(with_install(install, {"--window", c.window, "apply"}),
                            install.program_folder, "/none");
    EXPECT_EQ(result.code, kExitOk) << result.err;
    EXPECT_NE(result.out.find(std::string("the game now loads the pictures ") + c.names + "\n"),
              std::string::npos)
        << result.out;
  }
  // The release's own window names no pictures.
  Install install;
  const auto plain = run(with_install(install, {"apply"}), install.program_folder, "/none");
  EXPECT_EQ(plain.out.find("pictures"), std::string::npos) << plain.out;
}

// The error text is compared whole in each case, so the wording, the file named and the final line
// break are all fixed by this test. A change to a message has to be made here too.
TEST(PatcherCliRun, EveryFailureNamesItsFileAndEndsWithOne) {
  Install install;
  const fs::path folder = install.scratch.path();
  const std::string none = (folder / "none.exe").string();
  const std::string small = (folder / "small.exe").string();
  const std::string no_editor = (folder / "no-ed.exe").string();
  // This file exists and can be read but is far too short to be the release. It separates "not the
  // release" from "cannot open", which the cases with no file and with a folder cover.
  write_file_atomically(small, std::vector<std::uint8_t>(64, 0));
  // No such folder is made, so the registry lookup finds no game. The case without --exe then has
  // to report where it looked, and its expected text is built from this same prefix.
  const std::string prefix = (folder / "noprefix").string();
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"missing exe",
       {"--exe", none, "apply"},
       "Error: Cannot open file\nFile: " + none + " (no such file)\n"},
      {"missing exe on detect",
       {"--exe", none, "detect"},
       "Error: Cannot open file\nFile: " + none + " (no such file)\n"},
      {"a folder",
       {"--exe", folder.string(), "uninstall"},
       "Error: Cannot open file\nFile: " + folder.string() + " (a folder, not a file)\n"},
      {"not the release",
       {"--exe", small, "apply"},
       "Error: Patch is not applicable\nYou need the last official\npatch (v3.9.68)\nFile: " +
           small + "\n"},
      {"detect on another file",
       {"--exe", small, "detect"},
       "Error: Nothing to detect: this is not the release\nthe patch sets belong to "
       "(v3.9.68)\nFile: " +
           small + "\n"},
      {"no executable anywhere",
       {"apply"},
       std::string("Error: ") + kMsgNoFile + "\nThe game's key is in neither " +
           registry_places(prefix) + ".\nGive the executable with --exe PATH" +
           registry_choice_hint() + ".\n"},
      {"editor missing",
       {"--exe", install.exe.string(), "--editor", no_editor, "--patch-editor-year", "apply"},
       "Error: Failed patching editor\nFile: " + no_editor +
           " (no such file)\nNothing has been written\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = run(c.args, install.program_folder, prefix);
    EXPECT_EQ(result.code, kExitFailed);
    EXPECT_EQ(result.err, c.err);
  }
  // The editor failure came before the game was written.
  EXPECT_FALSE(is_already_patched(install.load_exe(), patch_fixture::release().sets));
}

// When the editor can't be patched the game must not be changed either, or the two files would end
// up out of step. Both commands are tried, each against four kinds of wrong editor.
TEST(PatcherCliRun, AFileThatIsNotTheEditorStopsTheRunBeforeEitherFileIsWritten) {
  // The first is shorter than the offset of the editor's year, 0x03FE85. The second and the last
  // have exactly the editor's size, so the length alone can't be what tells them apart.
  const std::vector<std::uint8_t> others[] = {
      patcher_fixture::foreign_executable(0x4000, 21),
      patcher_fixture::foreign_executable(patcher_fixture::kEditorSize, 22),
      patcher_fixture::foreign_executable(0x400000, 23),  // larger than the editor
      std::vector<std::uint8_t>(patcher_fixture::kEditorSize, 0),
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.size());
    Install install;
    // uninstall needs a patched game: patch it without the editor first.
    ASSERT_EQ(run({"--exe", install.exe.string(), "apply"}, install.program_folder, "/none").code,
              kExitOk);
    write_file_atomically(install.editor, other);
    // Read after the game was patched, so the comparison below shows only what the refused run
    // did.
    const std::string game_before = install.exe_bytes();
    for (const char* command : {"uninstall", "apply"}) {
      SCOPED_TRACE(command);
      std::vector<std::string> args = {"--start-year", "2015", command};
      // Uninstall turns to the editor unasked, while apply does so only with this option. Without
      // it apply would not look at the wrong file, and there would be no failure to check.
      if (std::string(command) == "apply") args.insert(args.begin(), "--patch-editor-year");
      const auto result = run(with_install(install, args), install.program_folder, "/none");
      EXPECT_EQ(result.code, kExitFailed);
      // rfind with position 0 can match only at the start of the text, so this is a test of the
      // prefix. The reason after the path differs between the four files and is left open.
      EXPECT_EQ(
          result.err.rfind("Error: Failed patching editor\nFile: " + install.editor.string(), 0),
          0u)
          << result.err;
      EXPECT_NE(result.err.find("Nothing has been written"), std::string::npos);
      EXPECT_EQ(result.out.find("Written:"), std::string::npos) << result.out;
      EXPECT_EQ(install.exe_bytes(), game_before);
      EXPECT_EQ(testing_support::read_file(install.editor),
                std::string(other.begin(), other.end()));
    }
  }
}

// The copies must hold the files as they were before any patch. Their contents are compared with
// bytes read before the first run, after which the game is patched again, unpatched and patched
// once more.
TEST(PatcherCliRun, TheUnpatchedFilesAreKeptOnceBeforeTheFirstPatch) {
  Install install;
  const fs::path exe_copy = install.exe.string() + ".original";
  const fs::path editor_copy = install.editor.string() + ".original";
  const std::string release = install.exe_bytes();
  const std::string editor = testing_support::read_file(install.editor);
  const auto apply = [&](std::vector<std::string> args) {
    args.push_back("apply");
    const auto result = run(with_install(install, args), install.program_folder, "/none");
    EXPECT_EQ(result.code, kExitOk) << result.err;
    return result.out;
  };
  EXPECT_NE(apply({"--patch-editor-year"}).find("kept as " + exe_copy.string()), std::string::npos);
  EXPECT_EQ(testing_support::read_file(exe_copy), release);
  EXPECT_EQ(testing_support::read_file(editor_copy), editor);
  // Later runs, the patch already there, leave the copies as they are.
  EXPECT_EQ(apply({"--patch-editor-year", "--start-year", "2005", "--window", "1280x800"})
                .find("kept as"),
            std::string::npos);
  EXPECT_EQ(run(with_install(install, {"uninstall"}), install.program_folder, "/none").code,
            kExitOk);
  // After the uninstall the game counts as unpatched again, so this run takes the path of a first
  // patch. The copies already there must survive that as well.
  apply({"--patch-editor-year", "--start-year", "1999"});
  EXPECT_EQ(testing_support::read_file(exe_copy), release);
  EXPECT_EQ(testing_support::read_file(editor_copy), editor);
}

TEST(PatcherCliRun, AFileOfTheCopysNameIsNeverReplaced) {
  Install install;
  const fs::path exe_copy = install.exe.string() + ".original";
  // Takes the name the copy would have before the first run. The run must still succeed, but
  // without a copy and without touching this file.
  testing_support::write_file(exe_copy, "the player's own file");
  // An editor patched elsewhere is not the release's: no copy of it is made.
  auto editor = Executable::load(install.editor);
  // With another year the file is still accepted as the editor and gets patched, but it no longer
  // matches the release. A copy of it under the .original name would pass for an unpatched editor.
  write_editor_year(editor, 2007);
  editor.save();
  const auto result =
      run(with_install(install, {"--patch-editor-year", "apply"}), install.program_folder, "/none");
  EXPECT_EQ(result.code, kExitOk) << result.err;
  EXPECT_EQ(result.out.find("kept as"), std::string::npos) << result.out;
  EXPECT_EQ(testing_support::read_file(exe_copy), "the player's own file");
  EXPECT_FALSE(fs::exists(install.editor.string() + ".original"));
}

// The sets are moved from place to place, so that each step leaves them only where the search is
// expected to find them. The steps build on each other and can't be reordered.
TEST(PatcherCliRun, SetsAreLookedForInTheUsersFolderThenTheInstalledData) {
  Install install;
  const fs::path share = install.scratch.path() / "share" / "matchgrid-kit" / "patch-data";
  const auto detect = [&]() {
    return run({"--exe", install.exe.string(), "detect"}, install.program_folder, "/none");
  };
  // Installed beside the program's folder (the build, the Windows package).
  EXPECT_EQ(detect().code, kExitOk);
  // In PREFIX/share/matchgrid-kit.
  fs::create_directories(share.parent_path());
  // A move and not a copy: with the sets still in the first place, the next detect would prove
  // nothing about this one.
  fs::rename(install.patch_data, share);
  EXPECT_EQ(detect().code, kExitOk) << detect().err;
  // The user's folder comes first: a broken main set there is what is reported.
  fs::create_directories(install.user_patch_data);
  // A good main.set still lies in the share folder. The error shows that the search stops at the
  // first folder it finds and does not pass over a broken one to try the next.
  testing_support::write_file(install.user_patch_data / "main.set", "broken");
  const auto broken = detect();
  EXPECT_EQ(broken.code, kExitFailed);
  EXPECT_EQ(broken.err.rfind("Error: " + (install.user_patch_data / "main.set").string(), 0), 0u)
      << broken.err;
  // The program's own folder (PREFIX/bin) holds no data.
  fs::remove_all(install.user_patch_data);
  fs::create_directories(install.program_folder);
  fs::rename(share, install.program_folder / "patch-data");
  const auto none = detect();
  EXPECT_EQ(none.code, kExitFailed);
  // Each folder that was looked in is expected on a line of its own, indented by two spaces and in
  // normalised form, so the paths are normalised here before the comparison.
  for (const fs::path& looked : {install.user_patch_data, install.patch_data, share})
    EXPECT_NE(none.err.find("  " + looked.lexically_normal().string() + "\n"), std::string::npos)
        << looked << none.err;
}

TEST(PatcherCliRun, MakeSetWritesABareNameIntoThePatchDataFolder) {
  Install install;
  const fs::path folder = install.scratch.path();
  auto patched = install.load_exe();
  apply_set(patched.bytes(), patch_fixture::release().sets.main, "patched");
  patched.save_as(folder / "patched.exe");
  const std::string unpatched = install.exe.string(), changed = (folder / "patched.exe").string();
  const fs::path own = folder / "own";
  const PatchSet expected = make_patch_set(install.load_exe().bytes(), patched.bytes(), "expected");
  // A bare file name goes into the user's patch-data folder, or into the folder given with
  // --patch-dir. A name that already carries a folder is used as it stands.
  const struct {
    std::vector<std::string> args;
    fs::path written;
  } cases[] = {
      {{"make-set", unpatched, changed, "main.set"}, install.user_patch_data / "main.set"},
      {{"--patch-dir", own.string(), "make-set", unpatched, changed, "main.set"}, own / "main.set"},
      {{"make-set", unpatched, changed, (folder / "here.set").string()}, folder / "here.set"},
  };
  for (const auto& c : cases) {
    const auto made = run(c.args, install.program_folder, "/none");
    EXPECT_EQ(made.code, kExitOk) << made.err;
    // Compared with a set made directly from the bytes in memory, so the files on disk and the
    // command line must add or lose nothing.
    EXPECT_EQ(load_patch_set(c.written).rows, expected.rows);
    EXPECT_EQ(made.out.rfind("Patch set written to " + c.written.string() + " (", 0), 0u)
        << made.out;
  }
  EXPECT_FALSE(fs::exists(folder / "main.set"));
}

TEST(PatcherCliRun, AReadOnlyExecutableOrEditorIsRefusedAndKeepsItsBytes) {
  Install install;
  const fs::path folder = install.scratch.path();
  const std::string game = install.exe_bytes();
  const std::string editor = testing_support::read_file(install.editor);
  const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(install.exe, read_only);
  // The game here is not patched, so uninstall could also complain that there is nothing to
  // remove. Both commands are expected to report the read-only file instead.
  for (const char* command : {"apply", "uninstall"}) {
    SCOPED_TRACE(command);
    const auto refused = run(with_install(install, {command}), install.program_folder, "/none");
    EXPECT_EQ(refused.code, kExitFailed);
    EXPECT_EQ(refused.err, "Error: Cannot open file\nFile: " + install.exe.string() +
                               " (the file is read-only)\n");
    EXPECT_EQ(install.exe_bytes(), game);
  }

  // The game becomes writable again, which leaves the editor as the one file that can stop the
  // next run.
  fs::permissions(install.exe, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(install.editor, read_only);
  const auto editor_refused =
      run(with_install(install, {"--patch-editor-year", "apply"}), install.program_folder, "/none");
  EXPECT_EQ(editor_refused.code, kExitFailed);
  EXPECT_NE(editor_refused.err.find("Failed patching editor\nFile: " + install.editor.string() +
                                    " (the file is read-only)\n"),
            std::string::npos)
      << editor_refused.err;
  EXPECT_EQ(testing_support::read_file(install.editor), editor);
}

TEST(PatcherCliRun, ALinkedExecutableIsPatchedInTheFileBehindTheLink) {
  // The game lives elsewhere; the folder the player patches in holds a link to it.
  Install install;
  const fs::path folder = install.scratch.path();
  fs::create_directory(folder / "game");
  const fs::path real = folder / "game" / "Mg0102.exe";
  fs::rename(install.exe, real);
  std::error_code error;
  // A relative link is resolved from the folder that holds the link, so this leads to the moved
  // file. The form with an error code lets the test skip where links are not permitted instead of
  // failing.
  fs::create_symlink("game/Mg0102.exe", install.exe, error);
  if (error) GTEST_SKIP() << "this user may not make symbolic links: " << error.message();

  const auto applied = run(with_install(install, {"apply"}), install.program_folder, "/none");
  EXPECT_EQ(applied.code, kExitOk) << applied.err;
  // Replacing the file under the link's own name would turn the link into an ordinary file and
  // leave the real game unpatched. This check and the next one rule that out together.
  EXPECT_TRUE(fs::is_symlink(install.exe));
  EXPECT_TRUE(is_already_patched(Executable::load(real), patch_fixture::release().sets));
  for (const std::string& name : testing_support::names_in(folder / "game"))
    EXPECT_FALSE(name.ends_with(".tmp")) << name;  // no temporary left beside the real file
}

TEST(PatcherCliRun, BadArgumentsEndWithOneAndPointToHelp) {
  // The first list spells out its type because a bare braced list gives the compiler nothing to
  // deduce from; the others are converted to that type.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--speed", "fast", "apply"},
                                               {"frobnicate"},
                                               {"apply", "--exe"},
                                               {"make-set", "a", "b"}}) {
    const auto result = run(args, "/", "/none");
    EXPECT_EQ(result.code, kExitFailed) << args[0];
    EXPECT_NE(result.err.find("Usage: exepatcher"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST(PatcherCliRun, DetectOnAFileThatIsNotTheReleaseListsNothing) {
  Install install;
  // The release's size, but none of its bytes.
  const fs::path other = install.scratch.path() / "Other.exe";
  // With the length equal to the release's, only the contents can give the file away. Detect must
  // then print no settings at all, because whatever it read from those locations would mean
  // nothing.
  write_file_atomically(other, std::vector<std::uint8_t>(patch_fixture::release().bytes.size(), 0));
  const auto result = run({"--exe", other.string(), "detect"}, install.program_folder, "/none");
  EXPECT_EQ(result.code, kExitFailed);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("not the release"), std::string::npos) << result.err;
}

TEST(PatcherCliRun, AMissingPatchSetIsNamedWithHowToMakeIt) {
  Install install;
  // The first case finds no main.set in the folder it names. The second gets past main.set and
  // stops at the one removed here. The install still has a main.set of its own, so the first case
  // also shows that --patch-dir is not backed up by the usual folders.
  fs::remove(install.patch_data / "wide_screen.set");
  const struct {
    std::vector<std::string> args;
    fs::path missing;
  } cases[] = {
      {{"--patch-dir", "/no/such/dir", "detect"}, fs::path("/no/such/dir") / "main.set"},
      {{"--patch-dir", install.patch_data.string(), "apply"},
       install.patch_data / "wide_screen.set"},
  };
  for (const auto& c : cases) {
    const auto result = run(with_install(install, c.args), install.program_folder, "/none");
    EXPECT_EQ(result.code, kExitFailed);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("Error: " + c.missing.string() + ": patch set file not found\n", 0),
              0u)
        << result.err;
    EXPECT_NE(result.err.find("exepatcher make-set UNPATCHED PATCHED NAME.set"), std::string::npos);
    EXPECT_NE(result.err.find("--patch-dir DIR"), std::string::npos);
  }
}

TEST(PatcherCliRun, ExecutableFromTheRegistryOfThePrefix) {
  // An empty prefix means the registry is not kept in files under a folder, so the one written
  // below would not be read.
  if (wine_prefix().empty()) GTEST_SKIP() << "the registry is the system's, not a prefix's";
  Install install;
  const fs::path prefix = install.scratch.path() / "prefix";
  const fs::path game = prefix / "drive_c" / "Games" / "MG0102";
  fs::create_directories(game / "Editor");
  fs::create_directories(prefix / "dosdevices");
  // Wine maps drive letters through links in dosdevices. The target is relative to that folder, so
  // "c:" leads to the prefix's own drive_c and the registry's path ends at the game copied there.
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::copy_file(install.exe, game / "Mg0102.exe");
  fs::copy_file(install.editor, game / "Editor" / "Mg0102ed.exe");
  // The backslashes are doubled twice, once for C++ and once for the registry file. Four in the
  // source are two in the file and stand for one in the path, giving C:\Games\MG0102.
  testing_support::write_file(prefix / "user.reg",
                              "WINE REGISTRY Version 2\n\n"
                              "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02] 1\n"
                              "\"Location\"=\"C:\\\\Games\\\\MG0102\"\n");
  // Neither --exe nor --editor is given: the game's folder comes from the registry, and the editor
  // is found in its Editor folder.
  const auto result =
      run({"--patch-editor-year", "--start-year", "2003", "apply"}, install.program_folder, prefix);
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
                        install.program_folder, "/none");
  EXPECT_EQ(made.code, kExitOk) << made.err;
  // The made set can't be compared with the main set row by row. That one has rows with equal
  // columns and a location listed twice, which two finished files can't show. The test applies the
  // made set to a fresh release and compares the bytes instead.
  const auto set = load_patch_set(folder / "new.set");
  auto exe = install.load_exe();
  apply_set(exe.bytes(), set, "exe");
  EXPECT_TRUE(std::equal(exe.bytes().begin(), exe.bytes().end(), patched.bytes().begin()));

  EXPECT_EQ(made.out, "Patch set written to " + (folder / "new.set").string() + " (" +
                          std::to_string(set.rows.size()) + " rows)\n");
  // With inputs that can't be read the command must fail without leaving an output file behind.
  const auto missing = run({"make-set", "/no/a", "/no/b", (folder / "x.set").string()},
                           install.program_folder, "/none");
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_FALSE(fs::exists(folder / "x.set"));
}

// Two equal files would give a set without rows. The command treats that as a failure, names the
// file and writes nothing, so a mix-up of the two paths is noticed at once.
TEST(PatcherCliRun, MakeSetOfTwoEqualFilesSaysThereIsNoDifference) {
  Install install;
  const fs::path folder = install.scratch.path();
  fs::copy_file(install.exe, folder / "copy.exe");
  const auto same = run({"make-set", install.exe.string(), (folder / "copy.exe").string(),
                         (folder / "same.set").string()},
                        install.program_folder, "/none");
  EXPECT_EQ(same.code, kExitFailed);
  EXPECT_NE(same.err.find("there is no difference"), std::string::npos) << same.err;
  EXPECT_NE(same.err.find(install.exe.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "same.set"));
}

TEST(PatcherCliRun, HelpPrintsEveryCommandOptionFileSettingAndExitCode) {
  // Help must work with no install, no patch sets and no prefix, so the folders passed here offer
  // none.
  const auto help = run({"--help"}, "/", "/none");
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_EQ(help.err, "");
  // The spaces around the exit codes match their column in the help text, so a 0 or 1 inside some
  // other number does not count. The registry words depend on the platform: key names on Windows,
  // and elsewhere the variables and files that lead to a Wine prefix.
  for (const char* shown : {
         "apply", "detect", "uninstall", "make-set UNPATCHED PATCHED OUT", "--exe PATH",
             "--editor PATH", "--patch-dir DIR", "--start-year YEAR", "--speed NAME", "--idle NAME",
             "--window WxH", "--disable-unprotected-contracts, --no-disable-unprotected-contracts",
             "--harder-ai, --no-harder-ai", "--coloured-attributes, --no-coloured-attributes",
             "--hide-non-public-bids, --no-hide-non-public-bids",
             "--patch-editor-year, --no-patch-editor-year", "main.set", "harder_ai.set",
             "start_year.set", "resolution.set", "wide_screen.set", "editor_probe.set",
#if defined(_WIN32)
             "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER",
#else
                            "WINEPREFIX",
                            "HOME",
                            "system.reg",
                            "user.reg",
#endif
             "Exit codes", "  0  ", "  1  "
       }) {
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
