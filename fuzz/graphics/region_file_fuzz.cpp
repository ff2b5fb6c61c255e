// A region file, as the editor loads a background, a buffer or a tried picture and then puts it
// on the screen.

#include <cstdlib>
#include <string>

#include "framework/graphics/region.h"
#include "fuzz/common/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::start_graphics()) std::abort();
  const std::string path = fuzz::write_scratch_file("input.rgn", fuzz::bytes_of(data, size));
  REGION* region = load_region(path.c_str());
  if (!region) return 0;
  restore_region(0, 0, region);
  free_region(region);
  return 0;
}
