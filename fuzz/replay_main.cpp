// Runs a fuzz target over kept inputs without the fuzzing engine, so that every build, with any
// compiler and under the sanitizers, replays the cases that once went wrong and the starters.
// Arguments are files or folders; a folder stands for the files in it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/program_help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool replay_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.eof() && file.fail()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}

// The files an argument stands for, in a fixed order; none when it does not exist.
std::vector<fs::path> inputs_of(const fs::path& argument) {
  std::error_code error;
  if (!fs::is_directory(argument, error))
    return fs::exists(argument, error) ? std::vector{argument} : std::vector<fs::path>{};
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argument))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: FUZZ_TARGET FILE_OR_FOLDER...\n";
  static const char* const help =
      "\n"
      "Runs this fuzz target once over each FILE, and over every file below each FOLDER, without\n"
      "the fuzzing engine: the kept cases and starters are replayed in every build.\n"
      "\n"
      "Exit codes:\n"
      "  0  every input replayed\n"
      "  1  a wrong argument, or a file that cannot be read\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    if (!fs::exists(argv[i], error)) {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    for (const fs::path& file : inputs_of(argv[i])) {
      if (!replay_file(file)) return 1;
      ++replayed;
    }
  }
  std::printf("%d inputs replayed\n", replayed);
  return 0;
}
