/*
 * Works through TMPDIR, which the scratch folder reads once when it is made; a call after that no
 * longer moves it.
 */
#include "fuzz/common/memory_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace fuzz {

void keep_scratch_in_memory() {
  constexpr const char* memory_folder = "/dev/shm";
  const char* chosen = getenv("TMPDIR");
  std::error_code error;
  if ((chosen && *chosen) || !std::filesystem::is_directory(memory_folder, error)) return;
  if (access(memory_folder, W_OK) == 0) setenv("TMPDIR", memory_folder, 1);
}

}  // namespace fuzz
