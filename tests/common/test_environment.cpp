/*
 * Gives tests surroundings of their own and puts the old ones back when the objects go.
 * ScratchFolder moves the process into a new temporary folder, and ScopedEnvironment notes each
 * variable before its first change. Both act on the whole process, so tests that run at once in
 * one process would disturb each other.
 */
#include "tests/common/test_environment.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  // create_directory returns false for a folder that already exists, so a name in use leads to
  // another try.
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("kit-test-" + std::to_string(random()) + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Leave the folder before removing it, as Windows refuses to delete a current directory. The
  // error codes keep the destructor from throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

namespace {

void set_variable(const std::string& name, const std::optional<std::string>& value) {
#if defined(_WIN32)
  // An empty value removes the variable there.
  _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
#endif
}

}  // namespace

ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& [name, value] : saved_) set_variable(name, value);
}

void ScopedEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
  // Only the first change saves a value: after setting a variable to "1" and then "2", the
  // destructor still restores what it held before both. A variable that was not set is saved as
  // nullopt and removed again.
  if (!saved_.count(name)) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  set_variable(name, value);
}

const std::vector<std::string> folder_setting_names = {
    "BF_DATA",      "MG3_DATA",    "MG3_TEMP",     "MG3_DEBUG",  "MG3_PREFS", "MG3_TACTICS",
    "MG3_TRAINING", "MG3_HISTORY", "MG3_PICTURES", "MG3_SOUNDS", "MG3_HELP",  "MG3_QSTART"};

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // A text file that a Windows program wrote ends its lines with a carriage return too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string forward_slashes(std::string path) {
#if defined(_WIN32)
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}

// The stream is a temporary, closed at the end of the statement, so the bytes can be read back at
// once.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testing_support
