#pragma once
// The patcher's command line: the scripted mode (apply, detect, uninstall, make-set) and the
// options that preset the dialog's controls.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "exepatcher/patch_engine.h"
#include "exepatcher/patcher_dialog.h"

namespace exepatcher {

enum class CliCommand { kNone, kApply, kDetect, kUninstall, kMakeSet, kHelp };

// What the command line asks for.
struct CliRequest {
  CliCommand command = CliCommand::kNone;
  std::optional<std::string> executable;
  std::optional<std::string> editor;
  std::optional<std::string> patch_dir;
  std::optional<int> start_year;
  std::optional<GameSpeed> speed;
  std::optional<int> idle;
  std::optional<std::pair<int, int>> window;
  std::map<std::uint16_t, bool> boxes;      // check-box id -> checked
  std::vector<std::string> make_set_files;  // UNPATCHED PATCHED OUT
};

// Exit codes: done or cancelled, and every failure (a bad argument included).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;

// Parses the arguments (without the program name); none after writing the fault to `err`.
std::optional<CliRequest> parse_command_line(const std::vector<std::string>& args,
                                             std::ostream& err);
// The lines of usage, which a fault in the arguments repeats.
std::string synopsis_text();
// What --help prints: every command, option, file, setting and exit code.
std::string help_text();
// Where the patch sets were looked for, and how to make them.
std::string patch_sets_hint(const std::vector<std::filesystem::path>& folders);
// Where the executable was looked for in the Wine prefix, and how to give it.
std::string no_executable_hint(const std::filesystem::path& prefix, bool key_found);

// Sets the controls the request names; the others keep what they hold.
void preset_controls(const CliRequest& request, PatcherDialog& dialog, DialogControls& controls);

// Shows each message on the streams: errors as "Error: " on `err`, the others on `out`; every
// confirmation is answered with OK. Counts the errors.
class PrintingUi : public PatcherUi {
 public:
  PrintingUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void message(std::string_view title, std::string_view text, MessageIcon icon) override;
  bool confirm(std::string_view title, std::string_view text) override;
  int errors() const { return errors_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  int errors_ = 0;
};

// The folders the patch sets are looked for in: the request's --patch-dir alone, else the user's
// patch-data folder and the ones installed with the program.
std::vector<std::filesystem::path> patch_data_folders(const CliRequest& request,
                                                      const std::filesystem::path& program_folder);
// The first of `folders` that holds a main set, else the first (whose missing set the load then
// names); a PatchError when there is none at all.
std::filesystem::path find_set_folder(const std::vector<std::filesystem::path>& folders);

// Runs a command (not kNone) and returns the exit code; `prefix` is the Wine prefix used when
// the request names no executable.
int run_command(const CliRequest& request, const std::filesystem::path& program_folder,
                const std::filesystem::path& prefix, std::ostream& out, std::ostream& err);

// The dialog's state, one line per control, as detect prints it.
std::string describe_controls(const PatcherDialog& dialog, const ControlStore& controls,
                              const PatcherState& state);

}  // namespace exepatcher
