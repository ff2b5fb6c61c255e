// A 24-bit bitmap, as the editor's Load menu and `plateshop -b` convert it: loaded, cut to what
// the picture kind keeps, drawn, captured and saved as the kind's buffer file. The background
// is dimmed on the way and fills the screen; a history picture is plain and small.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/common/fuzz_support.h"
#include "plateshop/conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::start_graphics()) std::abort();
  const std::string path = fuzz::write_scratch_file("input.bmp", fuzz::bytes_of(data, size));
  // The buffer files are written to the current folder; the caller's is kept for its own paths.
  const std::filesystem::path caller_folder = std::filesystem::current_path();
  std::filesystem::current_path(fuzz::scratch_folder());
  convert_bitmap(PictureKind::background, path.c_str());
  convert_bitmap(PictureKind::history, path.c_str());
  std::filesystem::current_path(caller_folder);
  return 0;
}
