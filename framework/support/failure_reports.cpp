#include "framework/support/failure_reports.h"

#include <cstdlib>

#include "framework/support/message_log.h"
#include "framework/support/process_state.h"

namespace {

// What a fatal failure ends the process with: scripts read anything but 0 as a failure, and a
// status of -1 would reach them as 255.
constexpr int fatal_exit_status = 1;

FailureHandlers installed_handlers;

void show(const char* title, const char* text) {
  if (installed_handlers.show_box != nullptr) installed_handlers.show_box(title, text);
}

}  // namespace

void set_failure_handlers(const FailureHandlers& handlers) {
  installed_handlers = handlers;
}

void report_user_error(const char* source_unit, int line, const char* text) {
  report_error(source_unit, line, text, severity_error);
  show("Error", text);
  input_state.left_button_down = 0;
}

void report_fatal_error(const char* source_unit, int line, const char* text) {
  report_error(source_unit, line, text, severity_fatal);
  show("Fatal", text);
  input_state.left_button_down = 0;
  if (installed_handlers.shutdown != nullptr) installed_handlers.shutdown();
  if (installed_handlers.exit_process != nullptr)
    installed_handlers.exit_process(fatal_exit_status);
  // Also reached if an installed exit_process returns after all: a fatal failure never does.
  std::exit(fatal_exit_status);
}
