// This system has no dialogs of its own for console programs: the tools always ask on the
// terminal, and the functions below are never reached.
#include "dbtools/common/system_dialogs.h"

bool system_dialogs_for(std::FILE*) {
  return false;
}

char* system_open_file_dialog(const char*, const char*, const char*, FileDialogStyle) {
  return nullptr;
}

bool system_ok_cancel(const char*, const char*) {
  return false;
}

void system_message_box(const char*, const char*) {}
