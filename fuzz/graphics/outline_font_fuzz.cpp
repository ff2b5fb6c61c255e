// An outline font file as the graphics layer checks the four it loads at start-up (symbol.ttf,
// small.t2k, medium.t2k, large.t2k): read from the data folder and handed to the rasterizer,
// which keeps the faces it accepts. The input stands in for all four, so that each is refused in
// turn or all are kept.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/graphics/outline_fonts.h"
#include "fuzz/common/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the scratch folder whose four font names lead to the input; the graphics
// layer reads its fonts from there from now on.
bool use_scratch_data_folder() {
  const fs::path folder = fs::path(fuzz::scratch_folder()) / "data";
  std::error_code error;
  fs::create_directories(folder, error);
  for (const char* name : {"symbol.ttf", "small.t2k", "medium.t2k", "large.t2k"}) {
    fs::create_symlink("../input.font", folder / name, error);
    if (error) return false;
  }
  return setenv("BF_DATA", folder.c_str(), 1) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bitmap fonts are loaded first, from the build's data folder.
  if (!fuzz::start_graphics()) std::abort();
  static const bool ready = use_scratch_data_folder();
  if (!ready) std::abort();
  fuzz::write_scratch_file("input.font", fuzz::bytes_of(data, size));
  load_outline_fonts();
  return 0;
}
