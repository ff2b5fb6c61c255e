// cursormake: writes the editor's pointer and icon files for its program resources.
//   cursormake FOLDER    makes FOLDER/normal.cur, pointing.cur, busy.cur and plateshop.ico

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "tools/cursormake/shapes.h"

namespace {

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) {
    std::fprintf(stderr, "cursormake: %s: the drawing is malformed\n", path.string().c_str());
    return false;
  }
  AtomicFile file(path);
  if (file.write(bytes) && file.commit()) return true;
  std::fprintf(stderr, "cursormake: %s: %s\n", path.string().c_str(), file.failure().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(argc == 2 ? stdout : stderr,
                 "usage: cursormake FOLDER\n"
                 "Writes normal.cur, pointing.cur, busy.cur and plateshop.ico into FOLDER.\n");
    return argc == 2 ? 0 : 1;
  }
  set_temporary_owner("cursormake");
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const IconImage icons[] = {editor_icon(32), editor_icon(16)};
  // Every file is written even when one fails; each failure says which.
  int failures = 0;
  failures += !write_file(folder / "normal.cur", cursor_file_bytes(arrow_pointer()));
  failures += !write_file(folder / "pointing.cur", cursor_file_bytes(pointing_pointer()));
  failures += !write_file(folder / "busy.cur", cursor_file_bytes(busy_pointer()));
  failures += !write_file(folder / "plateshop.ico", icon_file_bytes(icons));
  return failures == 0 ? 0 : 1;
}
