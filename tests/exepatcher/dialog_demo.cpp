// A small program that shows the patcher's dialog in the terminal, for trying it out by hand and
// for the tests that drive it in a terminal multiplexer. After the dialog ends it prints the state
// of every option and the dialog's result.

#include <cstdio>
#include <string>

#include "base/program_help.h"
#include "exepatcher/terminal_dialog.h"
#include "tests/exepatcher/dialog_layout_fixture.h"

namespace {

// Fills and answers the dialog as the patcher does, without touching any file.
class DemoProcedure : public exepatcher::DialogProcedure {
 public:
  void on_init(exepatcher::DialogControls& c) override {
    c.set_up_down_range(104, 1970, 2047);
    c.set_up_down_buddy(104, 105);
    c.set_bold(121, true);
    for (const char* e : {"x0.5", "default", "x2", "x4", "x6", "x8", "x20", "x200"}) {
      c.insert_combo_entry(108, -1, e);
    }
    for (const char* e : {"off", "desktop", "laptop"}) c.insert_combo_entry(109, -1, e);
    for (const char* e : {"800 x 600", "1280 x 800"}) c.insert_combo_entry(122, -1, e);
    c.set_combo_selection(122, 0);
    c.set_up_down_position(104, 2010);
    c.set_combo_selection(108, 3);
    c.set_combo_selection(109, 1);
    for (int id : {110, 112, 113}) c.set_checked(static_cast<std::uint16_t>(id), true);
  }

  void on_command(exepatcher::DialogControls& c, std::uint16_t id,
                  exepatcher::Notification code) override {
    if (code != exepatcher::Notification::kClicked) return;
    if (id == 100) {
      auto answer = exepatcher::terminal_message_box(
          "Note", "Patch seems applicable, go ahead?\nThis will modify your MG0102 EXE file.",
          exepatcher::MessageButtons::kOkCancel);
      if (answer == exepatcher::MessageResult::kOk) c.end_dialog(1);
    }
    if (id == 103) c.set_text(117, "Detect pressed");
    if (id == 102) c.end_dialog(0);
  }
};

// Records the options at the end of the dialog.
class RecordingProcedure : public DemoProcedure {
 public:
  std::string state;
  void on_command(exepatcher::DialogControls& c, std::uint16_t id,
                  exepatcher::Notification code) override {
    DemoProcedure::on_command(c, id, code);
    snapshot(c);
  }
  void on_close(exepatcher::DialogControls& c) override {
    snapshot(c);
    DemoProcedure::on_close(c);
  }
  void snapshot(exepatcher::DialogControls& c) {
    state = "year=" + std::to_string(c.up_down_position(104)) +
            " speed=" + std::to_string(c.combo_selection(108)) +
            " idle=" + std::to_string(c.combo_selection(109)) +
            " window=" + std::to_string(c.combo_selection(122)) + " checks=";
    for (int id : {110, 111, 112, 113, 114})
      state += c.checked(static_cast<std::uint16_t>(id)) ? '1' : '0';
  }
};

}  // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: exepatcher_dialog_demo\n";
  static const char* const help =
      "\n"
      "Shows the patcher's dialog in the terminal without touching any file, for trying it by\n"
      "hand and for the tests that drive it in a terminal multiplexer; when it ends, prints the\n"
      "dialog's result and the state of every option.\n"
      "\n"
      "Exit codes:\n"
      "  0  the dialog ended\n"
      "  1  a wrong argument\n"
      "  2  the dialog could not be shown (no terminal)\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code;
  if (argc != 1) {
    std::fputs(usage, stderr);
    return 1;
  }
  const auto builder = dialog_fixture::build_patcher_dialog();
  RecordingProcedure procedure;
  const int result = exepatcher::show_terminal_dialog(builder, procedure);
  std::printf("result=%d %s\n", result, procedure.state.c_str());
  return result < 0 ? 2 : 0;
}
