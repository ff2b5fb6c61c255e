#pragma once
// The framework's own file dialog, message box and picture browser, each a modal screen of the
// screen manager. They hand their outcome back through the modal result, which the screen that
// opened them reads when its handler is called again with -1 after the modal screen is released.

#include <cstdint>

#include "framework/support/data_paths.h"

enum FileScreenMode : int32_t { file_mode_load = 0, file_mode_save = 1, file_mode_delete = 2 };

// What a filter answers for a file's full path: bits of these.
enum FileFilterBits : int32_t {
  filter_show = 1,
  filter_grey = 4,
  filter_yellow = 8,
};
using FileFilter = int32_t (*)(const char* path);

// The answers of the message screen.
enum MessageAnswer : int32_t { answer_no = 1, answer_yes = 2, answer_ok = 3 };

constexpr int path_capacity = 260;

// The outcome that a released modal screen leaves for its opener.
struct ModalResult {
  int32_t action = 0;  // the opener's action value, handed back
  // The message screen's answer, the dialog's button code, or for the file screen 1 when a
  // file was chosen and 0 when the user cancelled.
  int32_t value = 0;
  char path[path_capacity] = "";  // the file screen's chosen file, in full
};
ModalResult& modal_result();

// The application's handler for what the framework's screens do not know themselves (a guio of
// the menubar, say); its answer is the screen's return code. None: such selections stay.
using CommonScreenHandler = int (*)(int16_t guio);
void set_common_screen_handler(CommonScreenHandler handler);
int call_common_screen_handler(int16_t guio);

struct FileScreenRequest {
  const char* header = nullptr;
  const char* title = nullptr;
  int32_t mode = file_mode_load;
  char* directory = nullptr;  // the caller's buffer of path_capacity bytes; gets the directory
  const char* extension = nullptr;     // such as ".rgn"; none for every file
  const char* default_name = nullptr;  // the name offered in save mode
  FileFilter filter = nullptr;
  uint16_t header_text_colour = 0;
  uint16_t header_colour = 0;
  int32_t action = 0;
  bool directories_only = false;
  bool fixed_directory = false;
  bool no_cancel = false;
  bool info_button = false;
};

// Pushes the file screen. Null header, title or directory: an error shown, nothing pushed.
void select_file_screen(const FileScreenRequest& request);

// Pushes the message screen: an Ok button, or No and Yes with `confirm`.
void file_message_screen(const char* header, const char* title, const char* text, bool confirm,
                         uint16_t header_text_colour, uint16_t header_colour, int32_t action);

// Pushes the screen that shows the region pictures of the pictures folder one after another.
void picture_test_screen();
