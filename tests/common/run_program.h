#pragma once
// Runs a program of the kit as a user would: arguments, environment, a folder to run in and what
// is typed at it; then its exit code and what it wrote.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exit_code = -1000;   // -1000: did not end normally
  bool timed_out = false;  // ended by run_program_within because it ran too long
  std::string output;
  std::string error_output;
};

// Runs `program` with `arguments` in `folder` (the current one when empty), with `environment`
// entries ("NAME=value") added to ours and `input` as its standard input, and waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {},
                       const std::string& folder = "", const std::string& input = "");

// As run_program, but the program is killed once it has run for `seconds` (0: never): for runs
// that must end by themselves, and might wait for ever if they do not.
ProgramRun run_program_within(int seconds, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment = {},
                              const std::string& folder = "", const std::string& input = "");

}  // namespace testing_support
