/*
 * Starts a program with posix_spawn, its three standard streams tied to temporary files, waits for
 * it and then reads back what it wrote. Files rather than pipes mean that a program with much to
 * say does not block until someone reads.
 */
#include "tests/common/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/common/test_environment.h"

extern char** environ;

namespace testing_support {
namespace {

// A temporary file that holds `contents`, removed with the object.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents = "") {
    descriptor_ = mkstemp(path_);
    if (!contents.empty() && write(descriptor_, contents.data(), contents.size()) < 0) return;
    // The program inherits this descriptor together with its position; without the rewind it would
    // start reading behind the input.
    lseek(descriptor_, 0, SEEK_SET);
  }
  ~TemporaryFile() {
    close(descriptor_);
    std::remove(path_);
  }
  int descriptor() const { return descriptor_; }
  std::string contents() const { return read_file(path_); }

 private:
  // mkstemp writes the name it chose over the X's, so this must be a writable array.
  char path_[32] = "/tmp/kit-run-XXXXXX";
  int descriptor_ = -1;
};

// The result points into `texts`, which must stay alive and unchanged until the spawn. The closing
// null marks the end of the list for the system.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Waits for `pid`, killing it after `seconds` unless that is 0. False when it was killed.
bool wait_for(pid_t pid, int seconds, int* status) {
  if (seconds == 0) return waitpid(pid, status, 0) == pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The wait after the kill reaps the process, so that none is left as a zombie.
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

}  // namespace

ProgramRun run_program_within(int seconds, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const std::string& folder, const std::string& input) {
  std::vector<std::string> argv_text = {program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
  env_text.insert(env_text.end(), environment.begin(), environment.end());
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env_text);

  TemporaryFile typed(input);
  TemporaryFile output;
  TemporaryFile errors;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, typed.descriptor(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.descriptor(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors.descriptor(), STDERR_FILENO);
  // An empty folder adds no action, and the program starts in our current one.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    run.timed_out = !wait_for(pid, seconds, &status);
    // The system passes on eight bits of the exit code; reading them as signed turns 255 back into
    // -1. A program ended by a signal keeps -1000, as does one that could not be started.
    if (WIFEXITED(status)) run.exit_code = static_cast<signed char>(WEXITSTATUS(status));
  }
  posix_spawn_file_actions_destroy(&actions);
  run.output = output.contents();
  run.error_output = errors.contents();
  return run;
}

}  // namespace testing_support
