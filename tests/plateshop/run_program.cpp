/*
 * Starts a program with its standard error sent to a temporary file, waits for it to end and reads
 * the file back. A file takes output of any length without a reader, so the child cannot block on
 * a full pipe while this side waits.
 */
#include "tests/plateshop/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/common/test_environment.h"

extern char** environ;

namespace testing_support {

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment) {
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken after the last insertion, since a growing vector would move the strings.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  env_text.insert(env_text.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  char error_path[] = "/tmp/kit-stderr-XXXXXX";
  const int error_file = mkstemp(error_path);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, error_file, STDERR_FILENO);

  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // The status holds 8 bits; the cast makes 255 read as -1 again. A child ended by a signal
    // keeps -1000.
    if (WIFEXITED(status)) run.exit_code = static_cast<signed char>(WEXITSTATUS(status));
  }
  posix_spawn_file_actions_destroy(&actions);
  close(error_file);
  run.error_output = read_file(error_path);
  std::remove(error_path);
  return run;
}

}  // namespace testing_support
