// io_floor: the least a batch conversion must do, for timing from a script: each bitmap read
// once, whole, and a file of the converted picture's size written for it, in one process as the
// editor's batch run is. Nothing is decoded and nothing is renamed, so whatever a converter spends
// beyond this is its own. With --sync, each written file is also pushed to the disk before the
// next is read: the floor of a converter that promises its files are on the disk when it is done.
//
//   io_floor [--sync] OUTPUT_BYTES OUTPUT_FOLDER BITMAP...

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/program_help.h"

namespace {

constexpr const char* kUsage = "usage: io_floor [--sync] OUTPUT_BYTES OUTPUT_FOLDER BITMAP...\n";
constexpr const char* kHelp =
    "\n"
    "Reads each BITMAP whole and writes a file of OUTPUT_BYTES bytes for it into OUTPUT_FOLDER\n"
    "(named as the bitmap, with .RGN): the least a batch conversion does, for timing.\n"
    "  --sync  push each written file to the disk before the next bitmap is read\n"
    "\n"
    "Exit codes:\n"
    "  0  every file written\n"
    "  1  a wrong argument, or a bitmap that could not be read or its file written\n";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool read_whole(const char* path, std::vector<char>& bytes) {
  const File in(std::fopen(path, "rb"));
  if (!in) return false;
  bytes.resize(std::filesystem::file_size(path));
  return std::fread(bytes.data(), 1, bytes.size(), in.get()) == bytes.size();
}

bool write_whole(const std::filesystem::path& path, const std::vector<char>& bytes, bool sync) {
  const File out(std::fopen(path.c_str(), "wb"));
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) return false;
  return !sync || (std::fflush(out.get()) == 0 && ::fsync(fileno(out.get())) == 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = answer_help(argc, argv, kUsage, kHelp, {"--sync"})) return *code;
  const bool sync = argc > 1 && std::string_view(argv[1]) == "--sync";
  if (sync) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  const std::vector<char> output(std::strtoull(argv[1], nullptr, 10));
  const std::filesystem::path folder = argv[2];
  std::vector<char> bitmap;
  for (int i = 3; i < argc; ++i) {
    const std::filesystem::path name = std::filesystem::path(argv[i]).stem().concat(".RGN");
    if (!read_whole(argv[i], bitmap) || !write_whole(folder / name, output, sync)) {
      std::fprintf(stderr, "io_floor: %s could not be read or its output written\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
