// Programs started with CreateProcess, their standard streams in temporary files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

namespace testing_support {
namespace {

// A temporary file that holds `contents`, inherited by the program as one of its streams.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents = "") {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "kit", 0, path_);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    handle_ = CreateFileA(path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    DWORD written = 0;
    if (!contents.empty())
      WriteFile(handle_, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
  }
  ~TemporaryFile() {
    CloseHandle(handle_);
    DeleteFileA(path_);
  }
  HANDLE handle() const { return handle_; }
  // What the program wrote, with the console's line ends made "\n", as on every other system.
  std::string text() const {
    std::string text = read_file(path_);
    size_t kept = 0;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') text[kept++] = text[i];
    text.resize(kept);
    return text;
  }

 private:
  char path_[MAX_PATH] = {};
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// One argument as the C runtime splits a command line: quoted when it holds a blank or a quote,
// with backslashes doubled before a quote.
std::string quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string text = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

// Our environment with `added` ("NAME=value") in place of what it names, as the system's block.
std::string environment_block(const std::vector<std::string>& added) {
  std::map<std::string, std::string> entries;
  auto keep = [&entries](const std::string& entry) {
    const size_t equals = entry.find('=', 1);
    if (equals != std::string::npos) entries[entry.substr(0, equals)] = entry;
  };
  char* ours = GetEnvironmentStringsA();
  for (const char* entry = ours; *entry; entry += std::strlen(entry) + 1) keep(entry);
  FreeEnvironmentStringsA(ours);
  for (const std::string& entry : added) keep(entry);
  std::string block;
  for (const auto& [name, entry] : entries) block += entry + '\0';
  return block + '\0';
}

}  // namespace

ProgramRun run_program_within(int seconds, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const std::string& folder, const std::string& input) {
  std::string command_line = quoted(program);
  for (const std::string& argument : arguments) {
    command_line += ' ';
    command_line += quoted(argument);
  }
  std::string block = environment_block(environment);

  TemporaryFile typed(input);
  TemporaryFile output;
  TemporaryFile errors;
  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = typed.handle();
  start.hStdOutput = output.handle();
  start.hStdError = errors.handle();
  PROCESS_INFORMATION process{};
  ProgramRun run;
  if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW, block.data(), folder.empty() ? nullptr : folder.c_str(),
                     &start, &process)) {
    const DWORD waited = WaitForSingleObject(process.hProcess, seconds == 0 ? INFINITE : seconds * 1000);
    if (waited == WAIT_TIMEOUT) {
      run.timed_out = true;
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
    } else {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      run.exit_code = static_cast<int>(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.output = output.text();
  run.error_output = errors.text();
  return run;
}

}  // namespace testing_support
