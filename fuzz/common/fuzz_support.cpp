#include "fuzz/common/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/graphics/graph.h"
#include "framework/platform/null/null_video.h"
#include "framework/platform/video.h"
#include "framework/support/message_log.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int screen_width = 1280;
constexpr int screen_height = 802;

struct ScratchFolder {
  std::string path;

  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kit-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("fuzz: cannot make a scratch folder");
      std::abort();
    }
    path = pattern;
    // A folder inside a file cannot be opened, so every log line is dropped at once.
    setenv("MG3_DEBUG", "/dev/null", 1);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// The null back end as a fuzzing run wants it: a box that nobody can answer is dropped instead of
// written out (a run shows millions), and a screen loop whose scripted input is used up goes on
// at once instead of sleeping until a timer is due.
class FuzzVideo : public platform::NullVideo {
 public:
  void message_box(const char*, const char*) override { take_box_details(); }
  void wait_for_message(int) override {}
};

}  // namespace

const std::string& scratch_folder() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string write_scratch_file(const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = scratch_folder() + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::perror(("fuzz: cannot write " + path).c_str());
    std::abort();
  }
  return path;
}

bool start_graphics() {
  static const bool started = [] {
    scratch_folder();
    setenv("BF_DATA", KIT_DATA_DIR, 0);
    platform::install_video(std::make_unique<FuzzVideo>());
    return initialise_graphics(screen_width, screen_height, surface_flag_back_surface, 0, 0,
                               "fuzz") == 1;
  }();
  return started;
}

}  // namespace fuzz
