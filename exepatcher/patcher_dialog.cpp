// The patcher's dialog: template, defaults and the flows behind its buttons.

#include "exepatcher/patcher_dialog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <ostream>

#include "base/windows_1252.h"
#include "exepatcher/original_copy.h"
#include "exepatcher/registry.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDialogTitle = "Hollin's MG0102 patcher v3.12";
constexpr const char* kAddonText = "-- including Quenby addon 2.29";
constexpr const char* kTitleError = "Error";
constexpr const char* kTitleNote = "Note";
constexpr const char* kTitleDone = "OK!";
// Longest label, in characters, that shorten_path leaves whole. It equals kLabelTail plus the
// three dots, 45 + 3 = 48, so a shortened path is exactly as long as the longest whole one; change
// the two together.
constexpr std::size_t kLabelWhole = 48;
constexpr std::size_t kLabelTail = 45;

// The defaults of the option controls.
constexpr int kDefaultYear = 2010;
// Doubles as the combo index: on_init inserts the speed names in index order, and read_options
// casts the selected index straight back to GameSpeed. Reordering the enum or the names alone
// would make the list show one speed and patch another.
constexpr int kDefaultSpeed = static_cast<int>(GameSpeed::kX4);
constexpr int kDefaultIdle = kIdleDesktop;

// Adds the labels, path and Browse button of the top of the dialog.
bool add_header(DialogTemplateBuilder& dialog, const std::string& executable_path) {
  // The && chain stops at the first control that cannot be added and returns false, which makes
  // build_patcher_template give up the whole template.
  return dialog.add_static_text(1, 1, 212, 12, kIdAddonLabel, kAddonText, 0) &&
         dialog.add_group_box(2, 11, 183, 18, "Executable to patch", 0) &&
         dialog.add_static_text(9, 18, 170, 10, kIdPathLabel, path_label_text(executable_path),
                                0) &&
         dialog.add_push_button(188, 16, 32, 12, kIdBrowse, "Browse");
}

// Adds the option controls, in the order of their rows.
bool add_options(DialogTemplateBuilder& dialog) {
  // The up-down starts where the edit ends (64 + 28 = 92), so the two look like one control. The
  // combo boxes' heights of 80 and 100 include the dropped-down list, which is why they reach past
  // the rows below. Captions take kNoControlId because nothing addresses them later.
  return dialog.add_static_text(9, 34, 50, 12, kNoControlId, "Game start year", 0) &&
         dialog.add_edit(64, 33, 28, 12, kIdStartYearEdit, "2001", kEsNumber) &&
         dialog.add_up_down(92, 33, 6, 12, kIdStartYearUpDown, 0) &&
         dialog.add_check_box(110, 30, 130, 12, kIdUnprotectedContracts,
                              "Disable unprotected contracts", 0) &&
         dialog.add_static_text(9, 46, 50, 12, kNoControlId, "Game speed", 0) &&
         dialog.add_combo_box(64, 45, 35, 100, kIdSpeed) &&
         dialog.add_check_box(110, 41, 130, 12, kIdHarderAi, "Enable harder AI tactics", 0) &&
         dialog.add_static_text(9, 58, 50, 12, kNoControlId, "Idle sensitivity", 0) &&
         dialog.add_combo_box(64, 57, 35, 80, kIdIdle) &&
         dialog.add_check_box(110, 52, 130, 12, kIdColouredAttributes, "Enable coloured attributes",
                              0) &&
         dialog.add_check_box(110, 63, 130, 12, kIdHideBids, "Hide non-public bids", 0) &&
         dialog.add_static_text(9, 70, 50, 12, kNoControlId, "Window", 0) &&
         dialog.add_combo_box(58, 69, 42, 100, kIdWindow) &&
         dialog.add_check_box(110, 74, 130, 12, kIdEditorYear, "Patch editor year", 0);
}

// Adds the four buttons of the bottom row.
bool add_buttons(DialogTemplateBuilder& dialog) {
  return dialog.add_push_button(2, 88, 30, 12, kIdOk, "OK") &&
         dialog.add_push_button(62, 88, 40, 12, kIdDetect, "Detect") &&
         dialog.add_push_button(126, 88, 40, 12, kIdUninstall, "Uninstall") &&
         dialog.add_push_button(188, 88, 32, 12, kIdCancel, "Cancel");
}

// The reason a PatchError gives, without the file name it starts with when that is `path`.
std::string reason_of(const PatchError& failure, const std::string& path) {
  // Callers pass the result to file_message, which prints the path itself, so the prefix would
  // show it twice. With path "a.exe", "a.exe: too short" becomes "too short"; a text that starts
  // otherwise is returned whole. rfind with position 0 tests only the start of the text.
  const std::string text = failure.what();
  const std::string named = path + ": ";
  return text.rfind(named, 0) == 0 ? text.substr(named.size()) : text;
}

// Why the file at `path` cannot be opened as asked, or none when it can.
std::optional<std::string> problem_opening(const std::string& path, bool write) {
  // An empty path gets its own reason here, so open_problem is asked only about a real name.
  if (path.empty()) return "no file chosen";
  return open_problem(path, write ? FileAccess::kReadWrite : FileAccess::kRead);
}

// The path a picked name stands for: as written when it exists, else mapped through the prefix.
std::string resolve_picked(const std::string& line) {
  // The name as typed wins over the mapped one, so a native path never goes through the prefix
  // when it exists. A name found neither way still comes back, made absolute; the caller has to
  // test whether it is a file.
  std::error_code error;
  if (!fs::exists(line, error)) {
    if (auto mapped = map_windows_path(wine_prefix(), line); mapped && fs::exists(*mapped, error))
      return fs::absolute(*mapped, error).string();
  }
  const auto absolute = fs::absolute(line, error);
  // If no absolute form can be made, the typed text is returned unchanged rather than an empty
  // path.
  return error ? line : absolute.string();
}

// What the closing message of OK says: the flow's fixed line, the pictures a window patch makes the
// game load, and the unpatched copies kept.
std::string applied_text(bool already, const PatchOptions& options,
                         const std::vector<std::string>& kept) {
  std::string text = already ? kMsgNewSettings : kMsgApplied;
  // Only a size other than 800 x 600 adds the picture line; 800 x 601 would already do so, since
  // either dimension is enough.
  if (options.width != 800 || options.height != 600) {
    const auto names = window_picture_names(options.width, options.height);
    text += "Window " + window_entry_text(options.width, options.height) +
            ": the game now loads the pictures '" + names[0] + "', '" + names[1] + "' and '" +
            names[2] + "'\n";
  }
  for (const std::string& copy : kept) text += "The unpatched file is kept as " + copy + "\n";
  return text;
}

}  // namespace

// Builds the text in lines: the message, a line break if it lacks one, then the file and the
// reason. "Cannot open" with an empty path and the reason "no file chosen" gives "Cannot open",
// then "File: (none) (no file chosen)". The result ends in a line break, so open_editor can append
// another sentence directly.
std::string file_message(std::string_view text, std::string_view path, std::string_view reason) {
  std::string message(text);
  if (!message.empty() && message.back() != '\n') message += '\n';
  message += "File: " + std::string(path.empty() ? "(none)" : path);
  if (!reason.empty()) message += " (" + std::string(reason) + ")";
  return message + "\n";
}

// Keeps the end of the path, where the file name stands. 48 characters pass unchanged; 49 become
// three dots and the last 45, dropping the first four.
std::string shorten_path(std::string_view path) {
  if (path.size() <= kLabelWhole) return std::string(path);
  return "..." + std::string(path.substr(path.size() - kLabelTail));
}

std::string path_label_text(const std::string& native_path) {
#if defined(_WIN32)
  // Paths come in the ANSI code page there, which is the label's.
  return shorten_path(native_path);
#else
  // Converting comes before shortening: in the one-byte code page the limit counts characters, and
  // the cut cannot split a UTF-8 sequence. Characters without a code page equivalent show as '?'.
  // Only the label is affected; files are opened by the unconverted path.
  return shorten_path(windows_1252_from_utf8(native_path, '?'));
#endif
}

std::string window_entry_text(int width, int height) {
  // Two 32-bit integers need at most 11 characters each, plus 3 for the separator and the
  // terminator: 26 of the 32 bytes.
  char text[32];
  std::snprintf(text, sizeof text, "%i x %i", width, height);
  return text;
}

// Returns either the complete template or none, never one with controls missing.
std::optional<DialogTemplateBuilder> build_patcher_template(const std::string& executable_path) {
  auto dialog = DialogTemplateBuilder::begin(100, 100, 222, 102, kDialogTitle, 0);
  if (!dialog) return std::nullopt;
  if (!add_header(*dialog, executable_path) || !add_options(*dialog) || !add_buttons(*dialog))
    return std::nullopt;
  return dialog;
}

PatcherDialog::PatcherDialog(PatcherState& state, const ReleaseSets& sets, PatcherUi& ui,
                             ExecutablePicker picker)
    : state_(state), sets_(sets), ui_(ui), picker_(std::move(picker)) {}

// The order matters: ranges and list entries must exist before apply_defaults selects among them,
// and show_current_state comes last so that the options found in a patched file replace the
// defaults.
void PatcherDialog::on_init(DialogControls& controls) {
  controls.set_up_down_range(kIdStartYearUpDown, kMinStartYear, kMaxStartYear);
  controls.set_up_down_buddy(kIdStartYearUpDown, kIdStartYearEdit);
  controls.set_bold(kIdAddonLabel, true);
  controls.set_text(kIdPathLabel, path_label_text(state_.executable_path));
  for (int i = 0; i < static_cast<int>(kGameSpeedNames.size()); ++i)
    controls.insert_combo_entry(kIdSpeed, i, kGameSpeedNames[i]);
  for (int i = 0; i < static_cast<int>(kIdleNames.size()); ++i)
    controls.insert_combo_entry(kIdIdle, i, kIdleNames[i]);
  // window_sizes_ runs parallel to the window combo: entry i of the list is window_sizes_[i].
  // Clearing it first keeps a second initialisation from shifting the indices.
  window_sizes_.clear();
  for (const auto& [width, height] : kWindowSizes) {
    controls.insert_combo_entry(kIdWindow, static_cast<int>(window_sizes_.size()),
                                window_entry_text(width, height));
    window_sizes_.emplace_back(width, height);
  }
  controls.set_combo_selection(kIdWindow, 0);
  apply_defaults(controls);
  show_current_state(controls);
}

// The results of the press functions are dropped here; each has already reported its failure
// through ui_ and leaves the dialog open.
void PatcherDialog::on_command(DialogControls& controls, std::uint16_t id, Notification code) {
  // Once the user picks from the idle list, the remembered unlisted value no longer applies. This
  // has to precede the filter below, which lets only clicks through.
  if (id == kIdIdle && code == Notification::kSelectionChanged) unlisted_idle_.reset();
  if (code != Notification::kClicked) return;
  switch (id) {
    case kIdOk: press_ok(controls); break;
    case kIdDetect: press_detect(controls); break;
    case kIdUninstall: press_uninstall(controls); break;
    case kIdCancel: controls.end_dialog(0); break;
    case kIdBrowse: press_browse(controls); break;
    default: break;
  }
}

void PatcherDialog::on_close(DialogControls& controls) {
  controls.end_dialog(0);
}

// Leaves the window selection alone: on_init sets it separately, and after Browse it keeps its
// earlier choice unless a patched file is detected.
void PatcherDialog::apply_defaults(DialogControls& controls) {
  controls.set_up_down_position(kIdStartYearUpDown, kDefaultYear);
  controls.set_combo_selection(kIdSpeed, kDefaultSpeed);
  controls.set_combo_selection(kIdIdle, kDefaultIdle);
  // Without this, a value remembered from a previously shown file could be carried over to the
  // next one.
  unlisted_idle_.reset();
  controls.set_checked(kIdUnprotectedContracts, true);
  controls.set_checked(kIdHarderAi, false);
  controls.set_checked(kIdColouredAttributes, true);
  controls.set_checked(kIdHideBids, true);
  controls.set_checked(kIdEditorYear, false);
}

// Selects the size, first appending it when it is not listed, as a detected size may not be. With
// n entries the new one gets index n, in both the combo and window_sizes_, which keeps them
// parallel.
void PatcherDialog::select_window(DialogControls& controls, int width, int height) {
  const std::pair<int, int> size{width, height};
  auto found = std::find(window_sizes_.begin(), window_sizes_.end(), size);
  if (found == window_sizes_.end()) {
    const int index = static_cast<int>(window_sizes_.size());
    controls.insert_combo_entry(kIdWindow, index, window_entry_text(width, height));
    window_sizes_.push_back(size);
    // push_back may move the vector's storage, so the iterator has to be taken anew.
    found = window_sizes_.end() - 1;
  }
  controls.set_combo_selection(kIdWindow, static_cast<int>(found - window_sizes_.begin()));
}

// Turns the controls into options, or reports the first unusable one and returns none. It opens no
// file, so press_ok can call it before anything else.
std::optional<PatchOptions> PatcherDialog::read_options(const DialogControls& controls) {
  PatchOptions options;
  options.start_year = controls.up_down_position(kIdStartYearUpDown);
  if (options.start_year < kMinStartYear || options.start_year > kMaxStartYear) {
    // The limits are spelled out in the text, so a change of kMinStartYear or kMaxStartYear has to
    // be repeated here.
    error("Game start year must be between 1970 and 2047");
    return std::nullopt;
  }
  const int speed = controls.combo_selection(kIdSpeed);
  if (speed < 0 || speed >= static_cast<int>(kGameSpeedValues.size())) {
    error("Choose a game speed from the list");
    return std::nullopt;
  }
  options.speed = static_cast<GameSpeed>(speed);
  const int window = controls.combo_selection(kIdWindow);
  // A selection of -1 gets here after show_detected met a file without a recognised window size;
  // the user then has to choose one before OK goes on.
  if (window < 0 || window >= static_cast<int>(window_sizes_.size())) {
    error("Choose a window size from the list");
    return std::nullopt;
  }
  std::tie(options.width, options.height) = window_sizes_[window];
  const int idle = controls.combo_selection(kIdIdle);
  // With nothing selected, the value show_detected remembered is written back, so detecting and
  // then pressing OK keeps an idle setting the list cannot show.
  options.idle = idle < 0 && unlisted_idle_ ? *unlisted_idle_ : idle;
  options.disable_unprotected_contracts = controls.checked(kIdUnprotectedContracts);
  options.harder_ai = controls.checked(kIdHarderAi);
  options.coloured_attributes = controls.checked(kIdColouredAttributes);
  options.hide_bids = controls.checked(kIdHideBids);
  options.patch_editor_year = controls.checked(kIdEditorYear);
  return options;
}

// Runs in stages: read the controls, open and check the files, ask, change the loaded copies,
// save. Returning false leaves the dialog open for another try; only success closes it.
bool PatcherDialog::press_ok(DialogControls& controls) {
  const auto options = read_options(controls);
  if (!options) return false;
  auto exe = open_executable(true);
  if (!exe) return false;
  // A file too small for the sets cannot be the release the patch belongs to.
  const bool fitting = fits(*exe, sets_);
  // The fit test must come first: && skips is_already_patched for a file too small for the sets.
  const bool already = fitting && is_already_patched(*exe, sets_);
  if (!already && (!fitting || !is_applicable(*exe, sets_))) {
    error(file_message(kMsgNotApplicable, state_.executable_path));
    return false;
  }
  // Both files pass their checks before either is written.
  std::optional<Executable> editor;
  if (options->patch_editor_year) {
    editor = open_editor();
    if (!editor) return false;
  }
  // Asked only for a first patch; changing the settings of an already patched file goes ahead
  // without a question.
  if (!already && !ui_.confirm(kTitleNote, kMsgConfirm)) return false;
  std::vector<std::string> kept;
  try {
    // The copy must be taken before apply_options, and only from an unpatched game; otherwise a
    // patched file would be kept as the original.
    if (!already) keep_original(*exe, kept);
    // The editor is judged by its own year, not by the game's state: a year other than the
    // release's means it was changed before, so it is not kept as an unpatched copy.
    if (editor && read_editor_year(*editor) == kReleaseStartYear) keep_original(*editor, kept);
    // Going back to the unpatched state first keeps options of the earlier run, now unticked, from
    // staying in the file.
    if (already) remove_everything(*exe, sets_);
    apply_options(*exe, sets_, *options);
    if (editor) write_editor_year(*editor, options->start_year);
    // Saving starts only after both loaded files have been changed, so a PatchError from any step
    // above leaves both unsaved.
    save(*exe);
    if (editor) save(*editor);
  } catch (const PatchError& failure) {
    error(failure.what());
    return false;
  }
  ui_.message(kTitleDone, applied_text(already, *options, kept), MessageIcon::kInformation);
  controls.end_dialog(0);
  return true;
}

// Opens the file for reading only, and leaves the dialog open on success too, since the result is
// the changed controls.
bool PatcherDialog::press_detect(DialogControls& controls) {
  const auto exe = open_executable(false);
  if (!exe) return false;
  // Bytes of another file would show as options that nobody set.
  if (!is_release(*exe, sets_)) {
    error(file_message(kMsgNotTheRelease, state_.executable_path));
    return false;
  }
  try {
    show_detected(controls, detect_options(*exe, sets_));
  } catch (const PatchError& failure) {
    error(failure.what());
    return false;
  }
  return true;
}

bool PatcherDialog::press_uninstall(DialogControls& controls) {
  auto exe = open_executable(true);
  if (!exe) return false;
  if (!fits(*exe, sets_) || !is_removable(*exe, sets_)) {
    error(file_message(kMsgNotRemovable, state_.executable_path));
    return false;
  }
  // Without a known editor, or one that is not installed, there is nothing of it to put back;
  // one that is there must be the editor before anything is written.
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link counts as there and open_editor
  // reports it, instead of the editor being passed over as not installed.
  const bool editor_there =
      !state_.editor_path.empty() && fs::exists(fs::symlink_status(state_.editor_path, ignored));
  std::optional<Executable> editor;
  if (editor_there) {
    editor = open_editor();
    if (!editor) return false;
  }
  try {
    remove_everything(*exe, sets_);
    // Writes the release year whatever year the editor holds now; the kIdEditorYear box plays no
    // part in uninstalling.
    if (editor) write_editor_year(*editor, kReleaseStartYear);
    save(*exe);
    if (editor) save(*editor);
  } catch (const PatchError& failure) {
    error(failure.what());
    return false;
  }
  std::string done = kMsgRemoved;
  if (!state_.editor_path.empty() && !editor_there)
    done += "\nNo editor at " + state_.editor_path + ": only the game was changed";
  ui_.message(kTitleDone, done, MessageIcon::kInformation);
  controls.end_dialog(0);
  return true;
}

// A cancelled or empty pick changes nothing. Otherwise the defaults are restored before the new
// file is looked at, so options shown for the previous file do not linger.
void PatcherDialog::press_browse(DialogControls& controls) {
  if (!picker_) return;
  const auto picked = picker_();
  if (!picked || picked->empty()) return;
  state_.executable_path = *picked;
  controls.set_text(kIdPathLabel, path_label_text(state_.executable_path));
  apply_defaults(controls);
  show_current_state(controls);
}

void PatcherDialog::error(std::string_view text) {
  ui_.message(kTitleError, text, MessageIcon::kError);
}

void PatcherDialog::show_current_state(DialogControls& controls) {
  // Quietly: a file that cannot be read here is reported when a button is pressed.
  if (problem_opening(state_.executable_path, false)) return;
  try {
    const Executable exe = Executable::load(state_.executable_path);
    // Only a patched file overrides the controls; for an unpatched one the defaults stay as the
    // suggestion.
    if (fits(exe, sets_) && is_already_patched(exe, sets_))
      show_detected(controls, detect_options(exe, sets_));
  } catch (const PatchError&) {
  }
}

// Sets every option control from the detected values, clearing a selection (-1) where the list has
// no matching entry.
void PatcherDialog::show_detected(DialogControls& controls, const DetectedOptions& detected) {
  controls.set_up_down_position(kIdStartYearUpDown, detected.start_year);
  controls.set_combo_selection(kIdSpeed, static_cast<int>(detected.speed));
  const bool listed = detected.idle >= 0 && detected.idle < static_cast<int>(kIdleNames.size());
  controls.set_combo_selection(kIdIdle, listed ? detected.idle : -1);
  // Were there four idle names, a detected 2 would select entry 2 and clear this, while a 7 would
  // select nothing and be remembered here for read_options.
  unlisted_idle_ = listed ? std::nullopt : std::optional<int>(detected.idle);
  controls.set_checked(kIdHarderAi, detected.harder_ai);
  controls.set_checked(kIdColouredAttributes, detected.coloured_attributes);
  controls.set_checked(kIdUnprotectedContracts, detected.disable_unprotected_contracts);
  controls.set_checked(kIdHideBids, detected.hide_bids);
  controls.set_checked(kIdEditorYear, detected.editor_year);
  if (detected.window) {
    select_window(controls, detected.window->first, detected.window->second);
  } else {
    controls.set_combo_selection(kIdWindow, -1);
  }
}

// Returns the loaded editor once check_editor accepts it. Every failure is reported here, with the
// note that nothing was written, so callers only return false and must call it before their first
// save.
std::optional<Executable> PatcherDialog::open_editor() {
  const std::string& path = state_.editor_path;
  if (path.empty()) {
    error(std::string(kMsgEditorFailed) + kMsgEditorUnknown + kMsgNothingWritten);
    return std::nullopt;
  }
  std::optional<std::string> problem = problem_opening(path, true);
  if (!problem) {
    try {
      Executable editor = Executable::load(path);
      check_editor(editor);
      return editor;
    } catch (const PatchError& failure) {
      problem = reason_of(failure, path);
    }
  }
  error(file_message(kMsgEditorFailed, path, *problem) + kMsgNothingWritten);
  return std::nullopt;
}

// Adds the copy to both lists, or to neither when keep_original_copy returns none: kept feeds the
// closing message of this run, written_ the dialog's list of files written.
void PatcherDialog::keep_original(const Executable& file, std::vector<std::string>& kept) {
  if (const auto copy = keep_original_copy(file)) {
    kept.push_back(copy->string());
    written_.push_back(copy->string());
  }
}

void PatcherDialog::save(const Executable& file) {
  file.save();
  // Reached only when the save did not throw, so a failed file is not listed as written.
  written_.push_back(file.path().string());
}

// Asking for write access up front lets a read-only file fail here, before the user is asked to
// confirm. Reports its own failures, as open_editor does.
std::optional<Executable> PatcherDialog::open_executable(bool write) {
  const std::string& path = state_.executable_path;
  std::optional<std::string> problem = problem_opening(path, write);
  if (!problem) {
    try {
      return Executable::load(path);
    } catch (const PatchError& failure) {
      problem = reason_of(failure, path);
    }
  }
  error(file_message(kMsgCannotOpen, path, *problem));
  return std::nullopt;
}

// Builds the controls from the same template as the dialog, so both have the same ids and starting
// texts.
std::optional<ControlStore> patcher_controls(const std::string& executable_path) {
  const auto dialog_template = build_patcher_template(executable_path);
  if (!dialog_template) return std::nullopt;
  return ControlStore(dialog_template->view());
}

// Repeats until the answer names a regular file; a folder is refused like a missing name. An empty
// line or the end of the input cancels.
std::optional<std::string> prompt_for_executable(std::istream& in, std::ostream& out) {
  out << kPickerTitle << "\n"
      << "Executables (*.EXE) or All (*.*); an empty line cancels.\n";
  std::string line;
  while (true) {
    out << "Executable: " << std::flush;
    if (!std::getline(in, line)) return std::nullopt;
    // Input with Windows line ends leaves a carriage return that getline keeps. It goes before the
    // empty test, so a bare Enter still cancels.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) return std::nullopt;
    const std::string path = resolve_picked(line);
    std::error_code error;
    if (fs::is_regular_file(path, error)) return path;
    out << line << "\nFile not found.\nPlease verify the correct file name was given.\n";
  }
}

}  // namespace exepatcher
