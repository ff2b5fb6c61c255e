// exepatcher: patches the game executable, in a dialog or from the command line.

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/program_folder.h"
#include "exepatcher/patcher_cli.h"
#include "exepatcher/patcher_dialog.h"
#include "exepatcher/patcher_shell.h"
#include "exepatcher/registry.h"

namespace {

namespace fs = std::filesystem;
using namespace exepatcher;

// Message boxes of the system the program runs on; the confirmation belongs to the dialog.
class ShellUi : public PatcherUi {
 public:
  void message(std::string_view title, std::string_view text, MessageIcon icon) override {
    show_message_box(title, text, MessageButtons::kOk, icon);
  }
  bool confirm(std::string_view title, std::string_view text) override {
    return show_message_box(title, text, MessageButtons::kOkCancel, MessageIcon::kQuestion, true) ==
           MessageResult::kOk;
  }
};

// How a start-up that found no executable ends.
enum class StartUp { kReady, kCancelled, kFailed };

// Finds the executable and editor to start with.
StartUp find_paths(const CliRequest& request, ShellUi& ui, PatcherState& state) {
  const fs::path prefix = wine_prefix();
  const GamePaths found = find_game_paths(prefix);
  state.executable_path = request.executable.value_or(found.executable.value_or(""));
  state.editor_path = request.editor.value_or(found.editor.value_or(""));
  if (!state.executable_path.empty()) return StartUp::kReady;
  const auto picked = pick_executable();
  if (picked && !picked->empty()) {
    state.executable_path = *picked;
    return StartUp::kReady;
  }
  // The key without a readable value: cancelling the picker is the user's choice.
  if (found.key_found) return StartUp::kCancelled;
  ui.message("Error", std::string(kMsgNoFile) + "\n" + no_executable_hint(prefix, false),
             MessageIcon::kError);
  return StartUp::kFailed;
}

// A procedure that presets the controls the command line named once the dialog is set up.
class PresetDialog : public PatcherDialog {
 public:
  PresetDialog(const CliRequest& request, PatcherState& state, const ReleaseSets& sets,
               PatcherUi& ui)
      : PatcherDialog(state, sets, ui, pick_executable), request_(request) {}
  void on_init(DialogControls& controls) override {
    PatcherDialog::on_init(controls);
    preset_controls(request_, *this, controls);
  }

 private:
  const CliRequest& request_;
};

// Start-up and the dialog; returns the program's exit code.
int run_dialog(const CliRequest& request, const fs::path& folder) {
  ShellUi ui;
  ReleaseSets sets;
  const std::vector<fs::path> folders = patch_data_folders(request, folder);
  try {
    sets = load_release_sets(find_set_folder(folders));
  } catch (const PatchError& failure) {
    ui.message("Error", std::string(failure.what()) + "\n" + patch_sets_hint(folders),
               MessageIcon::kError);
    return kExitFailed;
  }
  PatcherState state;
  const StartUp start = find_paths(request, ui, state);
  if (start != StartUp::kReady) return start == StartUp::kCancelled ? kExitOk : kExitFailed;
  const auto dialog_template = build_patcher_template(state.executable_path);
  if (!dialog_template) return kExitFailed;
  PresetDialog dialog(request, state, sets, ui);
  const int result = show_dialog(*dialog_template, dialog);
  if (result >= 0) return kExitOk;
  std::cerr << "exepatcher: " << dialog_unavailable_text();
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
  set_temporary_owner("exepatcher");
  connect_standard_streams();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto request = parse_command_line(args, std::cerr);
  if (!request) return kExitFailed;
  const fs::path folder = program_folder(argv[0]);
  if (request->command != CliCommand::kNone)
    return run_command(*request, folder, wine_prefix(), std::cout, std::cerr);
  return run_dialog(*request, folder);
}
