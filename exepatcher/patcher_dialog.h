#pragma once
// The patcher's dialog: its template, its controls and defaults, and the dialog procedure with
// the flows of OK, Detect, Uninstall, Cancel and Browse. The same procedure drives the dialog
// the system shows (or the terminal's stand-in for it) and, through controls held in memory, the
// command-line mode.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exepatcher/control_store.h"
#include "exepatcher/dialog_controls.h"
#include "exepatcher/dialog_template.h"
#include "exepatcher/patch_engine.h"

namespace exepatcher {

// Control ids of the dialog.
inline constexpr std::uint16_t kIdOk = 100;
inline constexpr std::uint16_t kIdUninstall = 101;
inline constexpr std::uint16_t kIdCancel = 102;
inline constexpr std::uint16_t kIdDetect = 103;
inline constexpr std::uint16_t kIdStartYearUpDown = 104;
inline constexpr std::uint16_t kIdStartYearEdit = 105;
inline constexpr std::uint16_t kIdSpeed = 108;
inline constexpr std::uint16_t kIdIdle = 109;
inline constexpr std::uint16_t kIdUnprotectedContracts = 110;
inline constexpr std::uint16_t kIdHarderAi = 111;
inline constexpr std::uint16_t kIdColouredAttributes = 112;
inline constexpr std::uint16_t kIdHideBids = 113;
inline constexpr std::uint16_t kIdEditorYear = 114;
inline constexpr std::uint16_t kIdBrowse = 116;
inline constexpr std::uint16_t kIdPathLabel = 117;
inline constexpr std::uint16_t kIdAddonLabel = 121;
inline constexpr std::uint16_t kIdWindow = 122;

// The messages of the flows, as the user reads them.
inline constexpr const char* kMsgCannotOpen = "Cannot open file";
inline constexpr const char* kMsgNotApplicable =
    "Patch is not applicable\nYou need the last official\npatch (v3.9.68)\n";
inline constexpr const char* kMsgConfirm =
    "Patch seems applicable, go ahead?\nThis will modify your MG0102 EXE file.";
inline constexpr const char* kMsgNewSettings = "New settings have been applied\n";
inline constexpr const char* kMsgApplied = "Patch has been applied\n";
inline constexpr const char* kMsgNotRemovable = "Patch not removable\nHas it been applied?\n";
inline constexpr const char* kMsgRemoved = "Patch removed from EXE\nDatabase has not been affected";
inline constexpr const char* kMsgEditorFailed = "Failed patching editor\n";
inline constexpr const char* kMsgNothingWritten = "Nothing has been written\n";
inline constexpr const char* kMsgEditorUnknown =
    "The editor's path is not known: the registry names none; give it with --editor PATH\n";
inline constexpr const char* kMsgNotTheRelease =
    "Nothing to detect: this is not the release\nthe patch sets belong to (v3.9.68)\n";
inline constexpr const char* kMsgNoFile =
    "No file selected or something wrong with the (path to the) file selected";
inline constexpr const char* kPickerTitle = "Select your MG 01/02 executable";

// The window sizes the dialog offers, in the order of its entries.
inline constexpr std::pair<int, int> kWindowSizes[] = {{800, 600}, {1280, 800}};

// What the patcher works on: the paths of the two executables (native paths) and the sets.
struct PatcherState {
  std::string executable_path;
  std::string editor_path;  // empty when unknown
};

// Where the flows show their messages and ask for confirmation.
class PatcherUi {
 public:
  virtual ~PatcherUi() = default;
  virtual void message(std::string_view title, std::string_view text, MessageIcon icon) = 0;
  // The OK/Cancel question before a first patch; true for OK.
  virtual bool confirm(std::string_view title, std::string_view text) = 0;
};

// Lets the user pick the executable; none when nothing was chosen.
using ExecutablePicker = std::function<std::optional<std::string>()>;

// A message about a file: `text`, then a line "File: PATH", with the reason when one is known.
std::string file_message(std::string_view text, std::string_view path,
                         std::string_view reason = {});

// The path as the label shows it: whole up to 48 characters, else "..." and its last 45.
std::string shorten_path(std::string_view path);
// The path label's text for a native (UTF-8) path.
std::string path_label_text(const std::string& native_path);
// The text of a window entry ("%i x %i").
std::string window_entry_text(int width, int height);

// The dialog's template for an executable path; none when the builder fails.
std::optional<DialogTemplateBuilder> build_patcher_template(const std::string& executable_path);

// The dialog procedure.
class PatcherDialog : public DialogProcedure {
 public:
  PatcherDialog(PatcherState& state, const ReleaseSets& sets, PatcherUi& ui,
                ExecutablePicker picker);

  void on_init(DialogControls& controls) override;
  void on_command(DialogControls& controls, std::uint16_t id, Notification code) override;
  void on_close(DialogControls& controls) override;

  // Sets every option control to its default. on_init and Browse then show the state of an
  // executable that is patched already, so that OK changes only what the user changes.
  void apply_defaults(DialogControls& controls);
  // Selects the window entry of a size, adding an entry when the dialog has none for it.
  void select_window(DialogControls& controls, int width, int height);
  // The options the controls hold, or none (after a message) when the start year is invalid.
  std::optional<PatchOptions> read_options(const DialogControls& controls);

  // The flows; each returns true when it did what it was asked.
  bool press_ok(DialogControls& controls);
  bool press_detect(DialogControls& controls);
  bool press_uninstall(DialogControls& controls);
  void press_browse(DialogControls& controls);

  // The window sizes of the combo's entries, in order.
  const std::vector<std::pair<int, int>>& window_sizes() const { return window_sizes_; }
  // The files the flows have written, in order.
  const std::vector<std::string>& written() const { return written_; }

 private:
  void error(std::string_view text);
  // Loads the executable when it can be opened as asked; none after saying why not.
  std::optional<Executable> open_executable(bool write);
  // Shows the options an already patched executable holds, as Detect would; else nothing.
  void show_current_state(DialogControls& controls);
  void show_detected(DialogControls& controls, const DetectedOptions& detected);
  // Loads the editor when it can be written and is the editor; none after saying why not.
  std::optional<Executable> open_editor();
  // Keeps the unpatched copy of a file once, noting it in `kept` and the written files.
  void keep_original(const Executable& file, std::vector<std::string>& kept);
  // Writes a patched file back and notes it.
  void save(const Executable& file);

  PatcherState& state_;
  const ReleaseSets& sets_;
  PatcherUi& ui_;
  ExecutablePicker picker_;
  std::vector<std::pair<int, int>> window_sizes_;
  // The detected idle value the combo cannot show (the fourth); kept until the user chooses.
  std::optional<int> unlisted_idle_;
  std::vector<std::string> written_;
};

// The dialog's controls held in memory, laid out by its template for `executable_path`: what
// the command-line mode drives in place of a shown dialog. None when the template cannot be built.
std::optional<ControlStore> patcher_controls(const std::string& executable_path);

// Asks for the executable on `out`, reading lines from `in`: an empty line or the end of input
// cancels; a path that is not an existing file is refused and asked again. A Windows path is
// mapped through the Wine prefix when it does not exist as written.
std::optional<std::string> prompt_for_executable(std::istream& in, std::ostream& out);

}  // namespace exepatcher
