#pragma once
// Runs a program of the kit as a user would: arguments, environment, a folder to run in and what
// is typed at it; then its exit code and what it wrote.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exit_code = -1000;  // -1000: did not end normally
  std::string output;
  std::string error_output;
};

// Runs `program` with `arguments` in `folder` (the current one when empty), with `environment`
// entries ("NAME=value") added to ours and `input` as its standard input, and waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {},
                       const std::string& folder = "", const std::string& input = "");

}  // namespace testing_support
