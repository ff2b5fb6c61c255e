/*
 * Forwards to run_program_within with a limit of 0 seconds, so the program may run as long as it
 * needs.
 */
#include "tests/common/run_program.h"

namespace testing_support {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& folder,
                       const std::string& input) {
  return run_program_within(0, program, arguments, environment, folder, input);
}

}  // namespace testing_support
