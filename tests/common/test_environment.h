#pragma once
// What many tests need around them: a scratch folder as the current directory, environment
// variables set for one test only, and small file readers.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh, empty temporary folder that is the current directory while the object lives.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Environment variables changed for the object's lifetime and put back afterwards.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Sets `name`, or removes it with nullopt.
  void set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Every folder setting of the framework, for tests that must start from none of them set.
extern const std::vector<std::string> folder_setting_names;

std::string read_file(const std::filesystem::path& path);
std::vector<std::string> read_lines(const std::filesystem::path& path);

// `path` with the system's separators written as '/', so that one expectation holds on every
// system: on Windows, where names are joined with '\\', each becomes '/'; elsewhere the path
// is returned as it is.
std::string forward_slashes(std::string path);
void write_file(const std::filesystem::path& path, const std::string& bytes);
// The names in `folder`, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace testing_support
