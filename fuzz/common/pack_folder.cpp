// Packs files into one folder image (folder_image.h), so that the starters of a target that reads a
// whole folder can be made from what the project's tools write.
//
//   pack_folder_image OUT PATH...
//
// A file is packed under its own name; a folder stands for every file below it, in name order,
// each under its path relative to that folder.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/common/folder_image.h"

#include "base/program_help.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> contents_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The files `path` stands for, in the order they are packed.
std::vector<fuzz::ImageFile> files_of(const fs::path& path) {
  if (!fs::is_directory(path)) return {{path.filename().string(), contents_of(path)}};
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(path))
    if (entry.is_regular_file()) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  std::vector<fuzz::ImageFile> files;
  for (const fs::path& file : found)
    files.push_back({fs::relative(file, path).generic_string(), contents_of(file)});
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: pack_folder_image OUT PATH...\n";
  static const char* const help =
      "\n"
      "Packs files into one folder image OUT, for the starters of a fuzz target that reads a\n"
      "whole folder: a file under its own name, a folder as every file below it, in name order,\n"
      "each under its path relative to that folder.\n"
      "\n"
      "Exit codes:\n"
      "  0  written\n"
      "  1  a wrong argument, a missing PATH, or OUT could not be written\n";
  if (const auto code = answer_help(argc, argv, usage, help)) return *code;
  if (argc < 3) {
    std::fputs(usage, stderr);
    return 1;
  }
  std::vector<fuzz::ImageFile> files;
  for (int i = 2; i < argc; ++i) {
    if (!fs::exists(argv[i])) {
      std::fprintf(stderr, "pack_folder_image: no such file or folder: %s\n", argv[i]);
      return 1;
    }
    for (fuzz::ImageFile& file : files_of(argv[i])) files.push_back(std::move(file));
  }
  const std::vector<uint8_t> image = fuzz::make_folder_image(files);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "pack_folder_image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
