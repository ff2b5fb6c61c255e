// A script of input (PLATESHOP_INPUT) as the null back end reads it, then played into a screen
// the way the editor's window gets it: every message through a window procedure that keeps the
// input state, under the screen manager's loop, until the script is used up. The screen is the
// framework's file screen over a folder of the scratch area: a list to scroll and click, a name
// to type, Ok, Cancel and Info (which reads a saved game), and the boxes they open. Quitting
// and Escape, which end the editor, end the run here.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/graphics/graph.h"
#include "framework/graphics/input_messages.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/archive.h"
#include "framework/support/process_state.h"
#include "fuzz/common/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

char folder[path_capacity];
// Whether the opener has opened the file screen of this run.
bool file_screen_opened = false;

platform::NullVideo& null_video() {
  return static_cast<platform::NullVideo&>(platform::video());
}

void drop_waiting_input() {
  while (null_video().peek_message()) null_video().get_message();
}

int64_t window_procedure(const platform::Message& message) {
  if (message.message == platform::msg::quit) {
    drop_waiting_input();
  } else if (message.message == platform::msg::key_down) {
    input_state.last_key = static_cast<int>(message.wparam);
    // Over the opener, Escape ends the editor; over the file screen it cancels.
    if (input_state.last_key == platform::vk::escape && !screen_manager().is_modal())
      drop_waiting_input();
  } else {
    keep_input_state(message);
  }
  return 0;
}

// A folder of saved games: one holds a version, one is no archive at all, and a folder.
bool make_folder() {
  const fs::path path = fs::path(fuzz::scratch_folder()) / "saves";
  std::error_code error;
  fs::create_directories(path / "older", error);
  if (error) return false;
  const std::string saved = (path / "season.sav").string();
  ZIP_ARCHIVE* archive = zopen(saved.c_str(), "general.dat", zip_mode_write, 0, 3);
  const uint8_t version[4] = {0x60, 0xEA, 0, 0};
  if (!archive || zwrite(version, 1, sizeof version, archive) != sizeof version ||
      !zclose(&archive))
    return false;
  fuzz::write_scratch_file("saves/broken.SAV", fuzz::bytes_of(version, 2));
  std::snprintf(folder, sizeof folder, "%s", path.c_str());
  return true;
}

void set_up_opener() {}
int handle_opener(int16_t) {
  if (file_screen_opened) return code_end_run;
  file_screen_opened = true;
  FileScreenRequest request;
  request.header = "Matchgrid 01/02";
  request.title = "Load Saved Game";
  request.mode = file_mode_load;
  request.directory = folder;
  request.extension = ".sav";
  request.fixed_directory = true;
  request.info_button = true;
  select_file_screen(request);
  return code_rebuild;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    set_main_window_procedure(window_procedure);
    return fuzz::start_graphics() && make_folder();
  }();
  if (!started) std::abort();
  drop_waiting_input();
  input_state = InputState{};
  modal_result() = ModalResult{};
  file_screen_opened = false;
  std::string error;
  if (!null_video().queue_script(std::string(reinterpret_cast<const char*>(data), size), &error))
    return 0;
  SCREEN_MANAGER& manager = screen_manager();
  manager.set_hooks({nullptr, nullptr, [] { return !platform::video().input_can_arrive(); }});
  manager.new_screen(set_up_opener, handle_opener, 0, nullptr, nullptr);
  manager.monitor();
  manager.release_screens();
  return 0;
}
