#pragma once
// What the patcher's dialog and command-line tests share: a scratch install with the synthetic
// release, its editor and a patch-data folder, and a UI that records every message.

#include <filesystem>
#include <string>
#include <vector>

#include "exepatcher/patch_engine.h"
#include "exepatcher/patcher_dialog.h"
#include "tests/common/test_environment.h"
#include "tests/exepatcher/patch_fixture.h"

namespace patcher_fixture {

namespace fs = std::filesystem;

// Size of the synthetic database editor: past its last year location.
inline constexpr std::size_t kEditorSize = 0xA0000;

// A scratch folder holding "patch-data", "Mg0102.exe" and "Editor/Mg0102ed.exe".
struct Install {
  testing_support::ScratchFolder scratch;
  fs::path patch_data = scratch.path() / "patch-data";
  fs::path exe = scratch.path() / "Mg0102.exe";
  fs::path editor = scratch.path() / "Editor" / "Mg0102ed.exe";

  Install() {
    fs::create_directories(patch_data);
    exepatcher::save_release_sets(patch_data, patch_fixture::release().sets);
    exepatcher::write_file_atomically(exe, patch_fixture::release().bytes);
    fs::create_directories(editor.parent_path());
    exepatcher::write_file_atomically(editor, std::vector<std::uint8_t>(kEditorSize, 0));
  }
  exepatcher::Executable load_exe() const { return exepatcher::Executable::load(exe); }
  std::string exe_bytes() const { return testing_support::read_file(exe); }
};

// One message as the user saw it.
struct Shown {
  std::string title;
  std::string text;
  exepatcher::MessageIcon icon;
  bool operator==(const Shown&) const = default;
};

// Records messages and answers confirmations as told.
class RecordingUi : public exepatcher::PatcherUi {
 public:
  void message(std::string_view title, std::string_view text,
               exepatcher::MessageIcon icon) override {
    shown.push_back({std::string(title), std::string(text), icon});
  }
  bool confirm(std::string_view title, std::string_view text) override {
    shown.push_back({std::string(title), std::string(text), exepatcher::MessageIcon::kQuestion});
    return answer;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& s : shown) all.push_back(s.text);
    return all;
  }
  bool answer = true;
  std::vector<Shown> shown;
};

}  // namespace patcher_fixture
