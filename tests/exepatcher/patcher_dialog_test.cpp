// The patcher's dialog: its template and defaults, and the flows of its buttons on the
// synthetic release.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "exepatcher/patcher_dialog.h"
#include "tests/exepatcher/dialog_layout_fixture.h"
#include "tests/exepatcher/patcher_test_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace exepatcher;
using patcher_fixture::Install;
using patcher_fixture::RecordingUi;
using patcher_fixture::Shown;

// A path of up to 48 characters is shown whole. A longer one becomes "..." and its last 45
// characters, so a shortened label is 48 characters long again.
TEST(PatcherLabel, PathsAreShortenedPast48Characters) {
  const std::string p48(48, 'a');
  // One character over the limit costs four: keeping the last 45 of 49 drops all the b's and
  // leaves only the c's.
  const std::string p49 = std::string(4, 'b') + std::string(45, 'c');
  struct Case {
    std::string path, shown;
  } cases[] = {
      {"", ""},
      {"C:\\MG\\Mg0102.exe", "C:\\MG\\Mg0102.exe"},
      {p48, p48},
      {p49, "..." + std::string(45, 'c')},
      {std::string(300, 'x') + "\\Mg0102.exe", "..." + std::string(34, 'x') + "\\Mg0102.exe"},
  };
  // The 311-character case keeps 45 characters: the 11 of "\Mg0102.exe" and 34 of the x's. The
  // path's length goes into the failure message to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(shorten_path(c.path), c.shown) << c.path.size();
}

TEST(PatcherLabel, CharactersAreCountedInTheCodePage) {
#if defined(_WIN32)
  // 47 characters in the ANSI code page, shown as they are.
  const std::string path = "/games/caf\xE9/" + std::string(36, 'a');
#else
  // 47 characters, one of them two bytes in UTF-8: shown whole, as Windows-1252.
  const std::string path = "/games/caf\xC3\xA9/" + std::string(36, 'a');
#endif
  // The UTF-8 input has 49 bytes but 48 characters. A limit applied to bytes would cut it, so the
  // path has to be converted to the code page before it is measured.
  EXPECT_EQ(path_label_text(path), "/games/caf\xE9/" + std::string(36, 'a'));
}

// The template is compared byte for byte with the fixture's own build of it, so a changed
// position, style, id or order of controls fails here even when the dialog would still work.
TEST(PatcherTemplate, MatchesTheDialogControlByControl) {
  const auto built = build_patcher_template("C:\\Games\\MG0102\\Mg0102.exe");
  // Stops the test here, because the lines below dereference the optional.
  ASSERT_TRUE(built.has_value());
  const auto expected = dialog_fixture::build_patcher_dialog();
  const auto got = built->bytes();
  const auto want = expected.bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()),
            std::vector<std::uint8_t>(want.begin(), want.end()));
  EXPECT_EQ(built->item_count(), 22);
}

// The path has 58 characters, so the first 13, "/home/player/", give way to the dots and the label
// begins "....wine/drive_c".
TEST(PatcherTemplate, LongPathIsShortenedInTheLabel) {
  const std::string path = "/home/player/.wine/drive_c/Program Files/MG0102/Mg0102.exe";
  const auto view = build_patcher_template(path)->view();
  // Guards the index below: the path label is expected as the third item of the template.
  ASSERT_GE(view.items.size(), 3u);
  EXPECT_EQ(view.items[2].id, kIdPathLabel);
  EXPECT_EQ(view.items[2].text, "..." + path.substr(path.size() - 45));
}

// A dialog set up on an install, with its controls in memory.
struct DialogRun {
  // Stays ahead of the other members: they are initialised in the order of declaration, and the
  // controls' initialiser already reads the executable's path from here.
  Install install;
  // The dialog works on this object, so a test can change a path after construction and the next
  // click uses it.
  PatcherState state;
  RecordingUi ui;
  // The answers the file picker will give, taken from the front, one for each call. Once the list
  // is empty the picker answers as if cancelled.
  std::vector<std::optional<std::string>> picks;
  ReleaseSets sets = patch_fixture::release().sets;
  // The picker lambda captures this, so a DialogRun has to stay where it was built; a copy or a
  // move would leave the lambda reading the old object's picks.
  PatcherDialog dialog{state, sets, ui, [this]() {
                         auto next = picks.empty() ? std::nullopt : picks.front();
                         if (!picks.empty()) picks.erase(picks.begin());
                         return next;
                       }};
  ControlStore controls = *patcher_controls(install.exe.string());

  // The paths go into the state before on_init, because on_init looks at the executable to decide
  // between the defaults and the file's own settings. Without an editor, editor_path stays as
  // PatcherState leaves it.
  explicit DialogRun(bool with_editor = true) {
    state.executable_path = install.exe.string();
    if (with_editor) state.editor_path = install.editor.string();
    dialog.on_init(controls);
  }
  // Goes through on_command as a real button press would, so the dispatch by id and notification
  // is tested along with each flow.
  void click(std::uint16_t id) { dialog.on_command(controls, id, Notification::kClicked); }
};

// The install is unpatched, so the dialog opens on the patcher's defaults and not on what the file
// holds: the year here is 2010, while Detect on the same release gives 2001.
TEST(PatcherDialogInit, CombosRangeAndDefaults) {
  DialogRun run;
  const auto& c = run.controls;
  std::vector<std::string> speeds, idles, windows;
  for (int i = 0; i < c.combo_entry_count(kIdSpeed); ++i)
    speeds.push_back(c.combo_entry(kIdSpeed, i));
  for (int i = 0; i < c.combo_entry_count(kIdIdle); ++i) idles.push_back(c.combo_entry(kIdIdle, i));
  for (int i = 0; i < c.combo_entry_count(kIdWindow); ++i)
    windows.push_back(c.combo_entry(kIdWindow, i));
  // The order matters as well as the names: other tests select by index, such as 0 for x0.5 and 7
  // for x200.
  EXPECT_EQ(speeds,
            (std::vector<std::string>{"x0.5", "default", "x2", "x4", "x6", "x8", "x20", "x200"}));
  EXPECT_EQ(idles, (std::vector<std::string>{"off", "desktop", "laptop"}));
  EXPECT_EQ(windows, (std::vector<std::string>{"800 x 600", "1280 x 800"}));
  EXPECT_EQ(c.up_down_position(kIdStartYearUpDown), 2010);
  EXPECT_EQ(c.text(kIdStartYearEdit), "2010");
  EXPECT_EQ(c.text(kIdSpeed), "x4");
  EXPECT_EQ(c.text(kIdIdle), "desktop");
  EXPECT_EQ(c.combo_selection(kIdWindow), 0);
  const std::pair<std::uint16_t, bool> boxes[] = {{kIdUnprotectedContracts, true},
                                                  {kIdHarderAi, false},
                                                  {kIdColouredAttributes, true},
                                                  {kIdHideBids, true},
                                                  {kIdEditorYear, false}};
  for (const auto& [id, checked] : boxes) EXPECT_EQ(c.checked(id), checked) << id;
  EXPECT_TRUE(c.bold(kIdAddonLabel));
  EXPECT_EQ(c.text(kIdPathLabel), shorten_path(run.install.exe.string()));
  // Opening the dialog on a good file must not raise a message.
  EXPECT_TRUE(run.ui.shown.empty());
}

// A position outside 1970 to 2047 is moved to the nearer end, not refused: 1800 becomes 1970 and
// 3000 becomes 2047.
TEST(PatcherDialogInit, UpDownKeepsToItsRange) {
  DialogRun run;
  run.controls.set_up_down_position(kIdStartYearUpDown, 1800);
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 1970);
  run.controls.set_up_down_position(kIdStartYearUpDown, 3000);
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2047);
}

TEST(PatcherDialogOk, FirstPatchAsksThenAppliesTheOptions) {
  DialogRun run;
  run.controls.set_checked(kIdHarderAi, true);
  // Entry 7 is the last of the eight speeds, x200.
  run.controls.set_combo_selection(kIdSpeed, 7);
  run.click(kIdOk);
  const std::string kept =
      "The unpatched file is kept as " + run.install.exe.string() + ".original\n";
  // The question comes first and the report last; the report ends with the line naming the backup,
  // which is the executable's path with ".original" added.
  EXPECT_EQ(run.ui.shown,
            (std::vector<Shown>{{"Note", kMsgConfirm, MessageIcon::kQuestion},
                                {"OK!", kMsgApplied + kept, MessageIcon::kInformation}}));
  // The dialog ends with 0 after a successful patch.
  EXPECT_EQ(run.controls.result(), 0);
  const auto exe = run.install.load_exe();
  EXPECT_TRUE(is_already_patched(exe, run.sets));
  // The options are read back from the saved file, which proves that they reached the disk and not
  // just the controls.
  const auto detected = detect_options(exe, run.sets);
  EXPECT_EQ(detected.start_year, 2010);
  EXPECT_EQ(detected.speed, GameSpeed::kX200);
  EXPECT_EQ(detected.idle, kIdleDesktop);
  EXPECT_TRUE(detected.harder_ai);
  EXPECT_TRUE(detected.coloured_attributes);
  EXPECT_TRUE(detected.hide_bids);
  EXPECT_TRUE(detected.disable_unprotected_contracts);
}

// The first entry, 800 x 600, is the release's own size, so OK must leave alone both the four size
// fields and every row of the resolution set.
TEST(PatcherDialogOk, FirstWindowEntryLeavesTheResolutionBytes) {
  DialogRun run;
  run.click(kIdOk);
  const auto before = patch_fixture::release_exe();
  const auto after = run.install.load_exe();
  for (std::int64_t at : {0x1D79F3, 0x1D79EE, 0x201E62, 0x38900F})
    EXPECT_EQ(after.read_u32(at), before.read_u32(at)) << std::hex << at;
  for (const auto& row : run.sets.resolution.rows)
    EXPECT_EQ(after.read_u8(row.offset), before.read_u8(row.offset)) << row.offset;
}

TEST(PatcherDialogOk, SecondWindowEntryWritesTheResolution) {
  DialogRun run;
  run.controls.set_combo_selection(kIdWindow, 1);
  run.click(kIdOk);
  const auto exe = run.install.load_exe();
  EXPECT_EQ(exe.read_u32(0x1D79F3), 1280u);
  EXPECT_EQ(exe.read_u32(0x1D79EE), 800u);
  const auto bytes = run.install.exe_bytes();
  // Building the string from a pointer stops at the first zero byte, so this checks the terminator
  // as well as the name. A longer old name showing through behind the new one would fail.
  EXPECT_EQ(std::string(bytes.c_str() + 0x65A7CC), "g800.mbr");
  EXPECT_EQ(std::string(bytes.c_str() + 0x5C3720), "bkg1280_800.rgn");
}

TEST(PatcherDialogOk, CancelledConfirmationChangesNothing) {
  DialogRun run;
  // Makes the recording UI decline the confirmation.
  run.ui.answer = false;
  const auto before = run.install.exe_bytes();
  run.click(kIdOk);
  EXPECT_EQ(run.ui.texts(), std::vector<std::string>{kMsgConfirm});
  // Declining leaves the dialog open, so the player can change the options and press OK again.
  EXPECT_FALSE(run.controls.ended());
  EXPECT_EQ(run.install.exe_bytes(), before);
}

// An executable that is already patched gets its old patch removed and the new options written,
// with no question asked. Options from the first patch that are not chosen again must be gone
// afterwards.
TEST(PatcherDialogOk, AlreadyPatchedTakesTheNewSettingsWithoutAsking) {
  DialogRun run;
  run.controls.set_checked(kIdHarderAi, true);
  run.controls.set_combo_selection(kIdWindow, 1);
  run.click(kIdOk);
  DialogRun again;
  // The path is switched after on_init ran on this run's own unpatched install, so the controls
  // still hold the defaults and not the first patch's settings.
  again.state.executable_path = run.install.exe.string();
  again.controls.set_up_down_position(kIdStartYearUpDown, 1999);
  // The idle constants double as indexes into the combo: off is entry 0.
  again.controls.set_combo_selection(kIdIdle, kIdleOff);
  again.click(kIdOk);
  EXPECT_EQ(again.ui.shown,
            (std::vector<Shown>{{"OK!", kMsgNewSettings, MessageIcon::kInformation}}));
  const auto exe = run.install.load_exe();
  const auto detected = detect_options(exe, run.sets);
  EXPECT_EQ(detected.start_year, 1999);
  EXPECT_EQ(detected.idle, kIdleOff);
  // The first run wrote this option; the second left its box unchecked, so it has to be cleared.
  EXPECT_FALSE(detected.harder_ai);
  // The removal put the window back to 800 x 600 before the new options went in.
  EXPECT_EQ(exe.read_u32(0x1D79F3), 800u);
}

// The first case has the release's exact size with other contents, so size alone is not enough to
// be accepted. The short and empty files must be turned down without reading past their end.
TEST(PatcherDialogOk, FilesThatAreNotTheReleaseAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"other bytes", std::vector<std::uint8_t>(patch_fixture::kExeSize, 0x90)},
      {"too small", std::vector<std::uint8_t>(1000, 0)},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    write_file_atomically(run.install.exe, c.bytes);
    run.click(kIdOk);
    // The error is the only message: the file is checked before the confirmation is asked.
    EXPECT_EQ(
        run.ui.shown,
        (std::vector<Shown>{{"Error", file_message(kMsgNotApplicable, run.install.exe.string()),
                             MessageIcon::kError}}));
    EXPECT_FALSE(run.controls.ended());
    EXPECT_EQ(run.install.exe_bytes().size(), c.bytes.size());
  }
}

// Each reason has its own wording, and an empty path is shown as "(none)". One dialog serves all
// three cases because a failed OK leaves it open and usable.
TEST(PatcherDialogOk, UnopenableExecutable) {
  DialogRun run;
  const std::string none = (run.install.scratch.path() / "none.exe").string();
  const std::string folder = run.install.scratch.path().string();
  const std::pair<std::string, std::string> cases[] = {
      {"", "Cannot open file\nFile: (none) (no file chosen)\n"},
      {none, "Cannot open file\nFile: " + none + " (no such file)\n"},
      {folder, "Cannot open file\nFile: " + folder + " (a folder, not a file)\n"},
  };
  for (const auto& [path, shown] : cases) {
    // The recording UI keeps adding to its list, so the earlier case's message has to go first.
    run.ui.shown.clear();
    run.state.executable_path = path;
    run.click(kIdOk);
    EXPECT_EQ(run.ui.shown, (std::vector<Shown>{{"Error", shown, MessageIcon::kError}}));
    EXPECT_FALSE(run.controls.ended());
  }
}

TEST(PatcherDialogOk, ReadOnlyExecutableCannotBeOpened) {
  // Refused for every user: even one that may write any file must not replace what the player
  // made read-only.
  DialogRun run;
  const std::string before = run.install.exe_bytes();
  // Replaces the file's permissions with owner read alone. The bytes are read before this so that
  // they can be compared afterwards.
  fs::permissions(run.install.exe, fs::perms::owner_read);
  run.click(kIdOk);
  EXPECT_EQ(run.ui.texts(),
            std::vector<std::string>{
                file_message(kMsgCannotOpen, run.install.exe.string(), "the file is read-only")});
  EXPECT_EQ(run.install.exe_bytes(), before);
}

TEST(PatcherDialogOk, EditorYearIsWrittenWhenAsked) {
  DialogRun run;
  run.controls.set_checked(kIdEditorYear, true);
  run.controls.set_up_down_position(kIdStartYearUpDown, 2015);
  run.click(kIdOk);
  // After the confirmation there is a single report, with the game's backup line ahead of the
  // editor's.
  EXPECT_EQ(
      run.ui.texts(),
      (std::vector<std::string>{
          kMsgConfirm,
          kMsgApplied +
              ("The unpatched file is kept as " + run.install.exe.string() + ".original\n") +
              "The unpatched file is kept as " + run.install.editor.string() + ".original\n"}));
  const auto editor = Executable::load(run.install.editor);
  // The editor takes the start year itself at one offset and a year 19 later at the other: 2015 +
  // 19 = 2034.
  EXPECT_EQ(editor.read_u32(0x03FE85), 2015u);
  EXPECT_EQ(editor.read_u32(0x0807DC), 2034u);
}

// The missing editor path is found before the confirmation and before the game is written.
// Otherwise the game would be patched while the request as a whole failed.
TEST(PatcherDialogOk, WithoutAnEditorPathNothingIsWritten) {
  DialogRun run(false);
  run.controls.set_checked(kIdEditorYear, true);
  const auto before = run.install.exe_bytes();
  run.click(kIdOk);
  EXPECT_EQ(run.ui.shown,
            (std::vector<Shown>{
                {"Error",
                 "Failed patching editor\nThe editor's path is not known: the registry names none; "
                 "give it with --editor PATH\nNothing has been written\n",
                 MessageIcon::kError}}));
  EXPECT_FALSE(run.controls.ended());
  EXPECT_EQ(run.install.exe_bytes(), before);
  // The dialog's own list of written files has to agree with what is on disk.
  EXPECT_TRUE(run.dialog.written().empty());
}

// The editor is checked before the game is touched, so one unusable file stops both from being
// written.
TEST(PatcherDialogOk, EditorTooSmallWritesNothing) {
  DialogRun run;
  write_file_atomically(run.install.editor, std::vector<std::uint8_t>(16, 0));
  run.controls.set_checked(kIdEditorYear, true);
  const auto before = run.install.exe_bytes();
  run.click(kIdOk);
  EXPECT_EQ(
      run.ui.texts(),
      (std::vector<std::string>{"Failed patching editor\nFile: " + run.install.editor.string() +
                                " (too small for the database editor (16 bytes, the editor "
                                "has at least 654771))\nNothing has been written\n"}));
  EXPECT_FALSE(run.controls.ended());
  EXPECT_EQ(fs::file_size(run.install.editor), 16u);
  EXPECT_EQ(run.install.exe_bytes(), before);
  // Not even the backup has been made, so a later successful patch starts from a clean state.
  EXPECT_FALSE(fs::exists(run.install.exe.string() + ".original"));
}

TEST(PatcherDialogOk, RefusedStartYearWritesNothing) {
  DialogRun run;
  // 2040 lies within the up-down's range, which ends at 2047, but the patch refuses it. The
  // control's range is therefore not the whole check on the year.
  run.controls.set_up_down_position(kIdStartYearUpDown, 2040);
  const auto before = run.install.exe_bytes();
  run.click(kIdOk);
  // The error is the second message, so unlike a missing editor path this refusal comes late in
  // the flow, yet still before any write.
  ASSERT_EQ(run.ui.shown.size(), 2u);
  EXPECT_EQ(run.ui.shown[1].title, "Error");
  EXPECT_FALSE(run.controls.ended());
  EXPECT_EQ(run.install.exe_bytes(), before);
}

TEST(PatcherDialogOk, NoSpeedSelectedIsRefused) {
  DialogRun run;
  // An index of -1 leaves the combo with no selection, and there is no speed to fall back on.
  run.controls.set_combo_selection(kIdSpeed, -1);
  const auto before = run.install.exe_bytes();
  run.click(kIdOk);
  // A single message means the refusal came without the confirmation being asked.
  ASSERT_EQ(run.ui.shown.size(), 1u);
  EXPECT_EQ(run.ui.shown[0].title, "Error");
  EXPECT_EQ(run.install.exe_bytes(), before);
}

TEST(PatcherDialogDetect, UnpatchedReleaseShowsItsOwnState) {
  DialogRun run;
  // Moved off the first entry on purpose, so that Detect has to set it back; otherwise the check
  // at the end would pass without Detect doing anything.
  run.controls.set_combo_selection(kIdWindow, 1);
  run.click(kIdDetect);
  const auto& c = run.controls;
  // A successful Detect is silent: it only fills the controls and leaves the dialog open.
  EXPECT_TRUE(run.ui.shown.empty());
  EXPECT_FALSE(c.ended());
  EXPECT_EQ(c.up_down_position(kIdStartYearUpDown), 2001);
  EXPECT_EQ(c.text(kIdSpeed), "default");
  EXPECT_EQ(c.text(kIdIdle), "off");
  for (auto id :
       {kIdHarderAi, kIdColouredAttributes, kIdHideBids, kIdUnprotectedContracts, kIdEditorYear})
    EXPECT_FALSE(c.checked(id)) << id;
  EXPECT_EQ(c.combo_selection(kIdWindow), 0);  // the release's 800 x 600
}

TEST(PatcherDialogDetect, ReadsBackWhatOkWrote) {
  DialogRun run;
  // Most settings here differ from the defaults, so the second dialog, which opens on defaults,
  // can only show them by reading the file.
  run.controls.set_checked(kIdHarderAi, true);
  run.controls.set_checked(kIdHideBids, false);
  run.controls.set_combo_selection(kIdSpeed, 0);
  run.controls.set_combo_selection(kIdIdle, kIdleLaptop);
  run.controls.set_up_down_position(kIdStartYearUpDown, 2014);
  run.click(kIdOk);
  DialogRun detect;
  // Switched after the dialog opened on its own unpatched install, so it is the click on Detect
  // that brings in the patched file's values.
  detect.state.executable_path = run.install.exe.string();
  detect.click(kIdDetect);
  const auto& c = detect.controls;
  EXPECT_TRUE(c.checked(kIdHarderAi));
  EXPECT_FALSE(c.checked(kIdHideBids));
  EXPECT_TRUE(c.checked(kIdColouredAttributes));
  EXPECT_EQ(c.text(kIdSpeed), "x0.5");
  EXPECT_EQ(c.text(kIdIdle), "laptop");
  EXPECT_EQ(c.up_down_position(kIdStartYearUpDown), 2014);
}

TEST(PatcherDialogDetect, MissingFileIsReportedAndChangesNothing) {
  DialogRun run;
  run.state.executable_path = (run.install.scratch.path() / "gone.exe").string();
  run.click(kIdDetect);
  EXPECT_EQ(run.ui.texts(), std::vector<std::string>{file_message(
                                kMsgCannotOpen, run.state.executable_path, "no such file")});
  // Still the default 2010: a failed Detect leaves the controls as they were.
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2010);
}

TEST(PatcherDialogDetect, AFileThatIsNotTheReleaseIsRefusedBeforeAnyControlChanges) {
  DialogRun run;
  write_file_atomically(run.install.exe, std::vector<std::uint8_t>(patch_fixture::kExeSize, 0x90));
  // A box changed from its default shows both ways of going wrong: the controls being filled from
  // the bad file, and their being reset to the defaults.
  run.controls.set_checked(kIdHarderAi, true);
  run.click(kIdDetect);
  EXPECT_EQ(run.ui.texts(),
            std::vector<std::string>{file_message(kMsgNotTheRelease, run.install.exe.string())});
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2010);
  EXPECT_TRUE(run.controls.checked(kIdHarderAi));
  EXPECT_EQ(run.controls.text(kIdSpeed), "x4");
}

// An idle value the combo does not list is shown as no selection, and the dialog has to remember
// it so that OK can write it back. This differs from the speed, where no selection is refused.
TEST(PatcherDialogDetect, UnlistedIdleValueSurvivesTheNextOk) {
  DialogRun run;
  run.click(kIdOk);
  auto exe = run.install.load_exe();
  // Puts the unlisted value straight into the patched file, since the combo offers no entry for
  // it.
  write_idle_sensitivity(exe, kIdleFourth);
  exe.save();
  DialogRun again;
  again.state.executable_path = run.install.exe.string();
  again.click(kIdDetect);
  EXPECT_EQ(again.controls.combo_selection(kIdIdle), -1);
  again.click(kIdOk);
  EXPECT_EQ(read_idle_sensitivity(run.install.load_exe()), kIdleFourth);
  // Choosing an entry replaces it.
  DialogRun third;
  third.state.executable_path = run.install.exe.string();
  third.click(kIdDetect);
  third.controls.set_combo_selection(kIdIdle, kIdleLaptop);
  // Sent by hand as the player's choice would send it. The case rests on the dialog hearing of the
  // new selection, so that the remembered value gives way to laptop.
  third.dialog.on_command(third.controls, kIdIdle, Notification::kSelectionChanged);
  third.click(kIdOk);
  EXPECT_EQ(read_idle_sensitivity(run.install.load_exe()), kIdleLaptop);
}

// There is no patch to take out, so Uninstall reports an error, writes nothing and leaves the
// dialog open.
TEST(PatcherDialogUninstall, UnpatchedExecutableIsNotRemovable) {
  DialogRun run;
  const auto before = run.install.exe_bytes();
  run.click(kIdUninstall);
  EXPECT_EQ(run.ui.shown,
            (std::vector<Shown>{{"Error", file_message(kMsgNotRemovable, run.install.exe.string()),
                                 MessageIcon::kError}}));
  EXPECT_FALSE(run.controls.ended());
  EXPECT_EQ(run.install.exe_bytes(), before);
}

TEST(PatcherDialogUninstall, RemovesThePatchAndPutsTheEditorBack) {
  DialogRun run;
  run.controls.set_combo_selection(kIdWindow, 1);
  run.controls.set_checked(kIdEditorYear, true);
  run.click(kIdOk);
  DialogRun remove;
  // Points this dialog at the first run's game and editor; its own install plays no part from here
  // on.
  remove.state = run.state;
  remove.click(kIdUninstall);
  EXPECT_EQ(remove.ui.shown, (std::vector<Shown>{{"OK!", kMsgRemoved, MessageIcon::kInformation}}));
  EXPECT_EQ(remove.controls.result(), 0);
  const auto exe = run.install.load_exe();
  const auto release = patch_fixture::release_exe();
  // Every byte of the main set is compared with the release. ASSERT stops at the first difference,
  // which saves a long list of failures.
  for (const auto& row : run.sets.main.rows)
    ASSERT_EQ(exe.read_u8(row.offset), release.read_u8(row.offset)) << row.offset;
  const auto detected = detect_options(exe, run.sets);
  EXPECT_EQ(detected.start_year, 2001);
  EXPECT_EQ(detected.speed, GameSpeed::kDefault);
  EXPECT_EQ(exe.read_u32(0x1D79F3), 800u);
  // The editor is back at the release's 2001, though the removing dialog was never asked about the
  // editor year.
  EXPECT_EQ(Executable::load(run.install.editor).read_u32(0x03FE85), 2001u);
}

// Removal needs no editor: without a path it puts back the game and reports plain success, where
// OK with the editor year checked would be an error.
TEST(PatcherDialogUninstall, WithoutAnEditorPathOnlyTheGame) {
  DialogRun run(false);
  run.click(kIdOk);
  DialogRun remove(false);
  remove.state = run.state;
  remove.click(kIdUninstall);
  EXPECT_EQ(remove.ui.texts(), std::vector<std::string>{kMsgRemoved});
}

// A known path with no file behind it is not a failure either. The game is still restored, and the
// message names the editor that was not found.
TEST(PatcherDialogUninstall, AnEditorThatIsNotInstalledLeavesOnlyTheGameToPutBack) {
  DialogRun run;
  run.click(kIdOk);
  fs::remove(run.install.editor);
  DialogRun remove;
  remove.state = run.state;
  remove.click(kIdUninstall);
  EXPECT_EQ(
      remove.ui.texts(),
      (std::vector<std::string>{std::string(kMsgRemoved) + "\nNo editor at " +
                                run.install.editor.string() + ": only the game was changed"}));
  EXPECT_TRUE(remove.controls.ended());
  // Uninstall must not create an editor where there was none.
  EXPECT_FALSE(fs::exists(run.install.editor));
  EXPECT_FALSE(
      is_already_patched(Executable::load(run.install.exe), patch_fixture::release().sets));
}

TEST(PatcherDialogButtons, CancelAndCloseEndWithZero) {
  for (bool close : {false, true}) {
    DialogRun run;
    if (close)
      run.dialog.on_close(run.controls);
    else
      run.click(kIdCancel);
    EXPECT_EQ(run.controls.result(), 0);
    EXPECT_TRUE(run.ui.shown.empty());
  }
}

TEST(PatcherDialogButtons, OnlyClicksRunAFlow) {
  DialogRun run;
  // The id is that of OK but the notification is not a click, so the patch flow must not start.
  run.dialog.on_command(run.controls, kIdOk, Notification::kTextChanged);
  EXPECT_TRUE(run.ui.shown.empty());
}

TEST(PatcherDialogBrowse, NewPathAndDefaultsAgain) {
  DialogRun run;
  // Nothing in this test creates the file: Browse takes the path as given, and with no patched
  // file there to read the controls go back to the defaults.
  const std::string other = (run.install.scratch.path() / "Other.exe").string();
  run.picks = {other};
  // Moves the year to the release's 2001 first, so that 2010 after Browse proves a reset.
  run.click(kIdDetect);
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2001);
  run.click(kIdBrowse);
  EXPECT_EQ(run.state.executable_path, other);
  EXPECT_EQ(run.controls.text(kIdPathLabel), shorten_path(other));
  EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2010);
  EXPECT_EQ(run.controls.text(kIdSpeed), "x4");
  EXPECT_TRUE(run.controls.checked(kIdHideBids));
}

TEST(PatcherDialogInit, APatchedExecutableOpensOnItsOwnState) {
  DialogRun run;
  run.controls.set_checked(kIdHarderAi, true);
  run.controls.set_checked(kIdColouredAttributes, false);
  // The enum's values follow the order of the combo's entries, so one can serve as the other's
  // index.
  run.controls.set_combo_selection(kIdSpeed, static_cast<int>(GameSpeed::kX20));
  run.controls.set_combo_selection(kIdWindow, 1);
  run.controls.set_up_down_position(kIdStartYearUpDown, 2005);
  run.click(kIdOk);
  const auto patched = detect_options(run.install.load_exe(), run.sets);

  // A new dialog on the patched file shows what it holds; OK as it opens changes nothing.
  RecordingUi ui;
  // Built by hand because DialogRun opens on its own fresh install, and here on_init itself has to
  // meet the patched file. The picker can be null since Browse is not pressed.
  PatcherDialog again(run.state, run.sets, ui, nullptr);
  ControlStore controls = *patcher_controls(run.state.executable_path);
  again.on_init(controls);
  EXPECT_TRUE(controls.checked(kIdHarderAi));
  EXPECT_FALSE(controls.checked(kIdColouredAttributes));
  EXPECT_EQ(controls.text(kIdSpeed), "x20");
  EXPECT_EQ(controls.text(kIdWindow), "1280 x 800");
  EXPECT_EQ(controls.up_down_position(kIdStartYearUpDown), 2005);
  EXPECT_TRUE(ui.shown.empty());
  // OK is pressed with the controls just as on_init filled them, so any option read wrongly at
  // opening would show up as a change in the file.
  EXPECT_TRUE(again.press_ok(controls));
  const auto after = run.install.load_exe();
  const auto kept = detect_options(after, run.sets);
  EXPECT_EQ(kept.harder_ai, patched.harder_ai);
  EXPECT_EQ(kept.coloured_attributes, patched.coloured_attributes);
  EXPECT_EQ(kept.speed, patched.speed);
  EXPECT_EQ(kept.start_year, patched.start_year);
  EXPECT_EQ(kept.window, std::make_pair(1280, 800));
}

TEST(PatcherDialogBrowse, APatchedExecutableShowsItsOwnState) {
  DialogRun run;
  run.controls.set_checked(kIdHarderAi, true);
  run.click(kIdOk);
  const fs::path copy = run.install.scratch.path() / "Patched.exe";
  fs::copy_file(run.install.exe, copy);
  fs::remove(run.install.exe);
  fs::copy_file(copy, run.install.exe);
  DialogRun other;
  other.picks = {copy.string()};
  EXPECT_FALSE(other.controls.checked(kIdHarderAi));  // its own file is unpatched
  other.click(kIdBrowse);
  // The checked box comes from the chosen file; a reset to the defaults would have left it clear.
  EXPECT_TRUE(other.controls.checked(kIdHarderAi));
  EXPECT_EQ(other.controls.up_down_position(kIdStartYearUpDown), 2010);
}

TEST(PatcherDialogBrowse, NothingChosenChangesNothing) {
  DialogRun run;
  const std::string before = run.state.executable_path;
  // Both kinds of cancel are covered, one for each turn of the loop: no value at all and an empty
  // path.
  run.picks = {std::nullopt, std::string()};
  // With the year at 2001, a Browse that wrongly reset the controls would show 2010.
  run.click(kIdDetect);
  for (int i = 0; i < 2; ++i) {
    run.click(kIdBrowse);
    EXPECT_EQ(run.state.executable_path, before);
    EXPECT_EQ(run.controls.up_down_position(kIdStartYearUpDown), 2001);
  }
}

// A name that is missing or is a folder leads to another prompt; an empty line or the end of input
// cancels. A bare file name comes back as the install's full path.
TEST(PatcherPicker, PromptsUntilAnExistingFileOrCancel) {
  Install install;
  struct Case {
    const char* name;
    std::string typed;
    std::optional<std::string> picked;
  } cases[] = {
      {"existing file", install.exe.string() + "\n", install.exe.string()},
      {"missing then existing", "/no/such.exe\n" + install.exe.string() + "\n",
       install.exe.string()},
      {"folder is not a file", install.scratch.path().string() + "\n\n", std::nullopt},
      {"empty line", "\n", std::nullopt},
      {"end of input", "", std::nullopt},
      {"missing then end of input", "/no/such.exe", std::nullopt},
      {"relative name", "Mg0102.exe\n", install.exe.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.typed);
    std::ostringstream out;
    EXPECT_EQ(prompt_for_executable(in, out), c.picked);
    // The prompt's title is expected in every case, also when the input is empty from the start.
    EXPECT_NE(out.str().find(kPickerTitle), std::string::npos);
  }
}

}  // namespace
