#pragma once
// What the patcher's dialog and command-line tests share: a scratch install with the synthetic
// release, its editor and a patch-data folder, and a UI that records every message.

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <random>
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

// The synthetic database editor as the release ships it: pseudo-random bytes with the year
// 2001 at every year location.
inline std::vector<std::uint8_t> editor_bytes() {
  std::mt19937 random(11);
  std::vector<std::uint8_t> bytes(kEditorSize);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  exepatcher::Executable editor("Mg0102ed.exe", std::move(bytes));
  exepatcher::write_editor_year(editor, exepatcher::kReleaseStartYear);
  return {editor.bytes().begin(), editor.bytes().end()};
}

// A Windows program that is not the database editor, as a player might give one by mistake: an
// MZ header and a PE header with four sections, then pseudo-random section bytes, `size` bytes in
// all. Each `variant` gives other bytes.
inline std::vector<std::uint8_t> foreign_executable(std::size_t size, std::uint32_t variant) {
  std::mt19937 random(variant);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  const auto put = [&](std::size_t at, std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values)
      if (at < size) bytes[at++] = v;
  };
  put(0, {'M', 'Z', 0x90, 0});
  put(0x3C, {0x80, 0, 0, 0});                     // where the PE header starts
  put(0x80, {'P', 'E', 0, 0, 0x4C, 0x01, 4, 0});  // i386, four sections
  std::size_t at = 0x178;
  for (const char* name : {".text", ".rdata", ".data", ".rsrc"}) {
    for (std::size_t i = 0; i < 8; ++i)
      put(at + i, {static_cast<std::uint8_t>(i < std::strlen(name) ? name[i] : 0)});
    at += 40;
  }
  // Programs hold years too: one of the editor's locations holding 2001 is no proof.
  if (size >= 0x03FE89) put(0x03FE85, {0xD1, 0x07, 0, 0});
  return bytes;
}

// A scratch folder holding "patch-data", "Mg0102.exe" and "Editor/Mg0102ed.exe", laid out as the
// build lays out a program in "bin" with its data beside it. The user's data folder is an empty
// one of the scratch folder's, so that sets of the person running the tests are never read.
struct Install {
  testing_support::ScratchFolder scratch;
  testing_support::ScopedEnvironment environment;
  fs::path program_folder = scratch.path() / "bin";
  fs::path user_data = scratch.path() / "user-data";
  fs::path user_patch_data = user_data / "matchgrid-kit" / "patch-data";
  fs::path patch_data = scratch.path() / "patch-data";
  fs::path exe = scratch.path() / "Mg0102.exe";
  fs::path editor = scratch.path() / "Editor" / "Mg0102ed.exe";

  Install() {
    environment.set("XDG_DATA_HOME", user_data.string());
    environment.set("APPDATA", user_data.string());
    fs::create_directories(patch_data);
    exepatcher::save_release_sets(patch_data, patch_fixture::release().sets);
    exepatcher::write_file_atomically(exe, patch_fixture::release().bytes);
    fs::create_directories(editor.parent_path());
    exepatcher::write_file_atomically(editor, editor_bytes());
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
