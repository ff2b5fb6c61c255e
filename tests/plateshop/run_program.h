#pragma once
// Runs a program of the kit as a user would: arguments, environment, its exit code and what it
// wrote to standard error.

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exit_code = -1000;  // -1000: did not end normally
  std::string error_output;
};

// Runs `program` with `arguments` in the current directory, with `environment` entries
// ("NAME=value") added to ours, and waits for it.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {});

}  // namespace testing_support
