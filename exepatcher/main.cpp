// exepatcher: patches the game executable, in a dialog or from the command line.

#include <curses.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "exepatcher/patcher_cli.h"
#include "exepatcher/patcher_dialog.h"
#include "exepatcher/registry.h"
#include "exepatcher/terminal_dialog.h"

namespace {

namespace fs = std::filesystem;
using namespace exepatcher;

// Exit code of a start-up that finds no executable.
constexpr int kExitNoExecutable = -1;

// Message boxes in the terminal.
class TerminalUi : public PatcherUi {
 public:
  void message(std::string_view title, std::string_view text, MessageIcon icon) override {
    terminal_message_box(title, text, MessageButtons::kOk, icon);
  }
  bool confirm(std::string_view title, std::string_view text) override {
    return terminal_message_box(title, text, MessageButtons::kOkCancel, MessageIcon::kQuestion) ==
           MessageResult::kOk;
  }
};

// The folder of the running program.
fs::path program_folder(const char* argv0) {
  std::error_code error;
  const auto self = fs::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  return fs::absolute(argv0, error).parent_path();
}

// The picker: a prompt on the plain terminal, with the terminal dialog put aside meanwhile.
std::optional<std::string> pick_executable() {
  const bool curses_active = def_prog_mode() == OK && !isendwin();
  if (curses_active) endwin();
  auto picked = prompt_for_executable(std::cin, std::cout);
  if (curses_active) {
    reset_prog_mode();
    refresh();
  }
  return picked;
}

// The executable and editor to start with, or none when the program must end.
std::optional<PatcherState> find_paths(const CliRequest& request, TerminalUi& ui) {
  PatcherState state;
  const GamePaths found = find_game_paths(wine_prefix());
  state.executable_path = request.executable.value_or(found.executable.value_or(""));
  state.editor_path = request.editor.value_or(found.editor.value_or(""));
  if (!state.executable_path.empty()) return state;
  // The key without a readable value: cancelling the picker ends the program quietly.
  const auto picked = pick_executable();
  if (picked && !picked->empty()) {
    state.executable_path = *picked;
    return state;
  }
  if (!found.key_found) ui.message("Error", kMsgNoFile, MessageIcon::kError);
  return std::nullopt;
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
  TerminalUi ui;
  ReleaseSets sets;
  try {
    sets = load_release_sets(patch_data_folder(request, folder));
  } catch (const PatchError& failure) {
    ui.message("Error", failure.what(), MessageIcon::kError);
    return kExitNoExecutable;
  }
  auto state = find_paths(request, ui);
  if (!state) return kExitNoExecutable;
  const auto dialog_template = build_patcher_template(state->executable_path);
  if (!dialog_template) return kExitNoExecutable;
  PresetDialog dialog(request, *state, sets, ui);
  return show_terminal_dialog(*dialog_template, dialog);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto request = parse_command_line(args, std::cerr);
  if (!request) return kExitUsage;
  const fs::path folder = program_folder(argv[0]);
  if (request->command != CliCommand::kNone)
    return run_command(*request, folder, wine_prefix(), std::cout, std::cerr);
  return run_dialog(*request, folder);
}
