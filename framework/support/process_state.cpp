/*
 * Holds the input state, the start-up flag and the command line for the whole process.
 * keep_command_line refills both stored strings together, and the getters return references to
 * them, so a later call changes what holders of those references see.
 */
#include "framework/support/process_state.h"

#include "base/ascii_case.h"

InputState input_state;
int system_initialised = 0;

namespace {

// Function-local so that a report made during static initialisation finds them constructed.
std::string& command_line_store() {
  static std::string line;
  return line;
}

std::string& command_line_lower_store() {
  static std::string line;
  return line;
}

}  // namespace

void keep_command_line(const char* command_line) {
  std::string& line = command_line_store();
  std::string& lower = command_line_lower_store();
  line = command_line != nullptr ? command_line : "";
  lower = line;
  for (char& c : lower) c = ascii_lower(c);
}

const std::string& kept_command_line() {
  return command_line_store();
}

const std::string& kept_command_line_lower() {
  return command_line_lower_store();
}
