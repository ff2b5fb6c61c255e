#pragma once
// Patch sets: rows of (file offset, unpatched byte, patched byte), their set-file format, and
// the operations that write them into an executable or measure how much of one is in place.
//
// Set-file format (little-endian), 8 bytes a row:
//   0  int32  file offset in the executable (-1 ends the set)
//   4  uint8  byte of the unpatched release
//   5  uint8  byte of the patched executable
//   6  uint16 zero
// The -1 row is the last row of the file; nothing may follow it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace exepatcher {

// Every failure of the patch engine: a text that names the file concerned.
class PatchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One patch location.
struct PatchRow {
  std::int32_t offset = 0;
  std::uint8_t unpatched = 0;
  std::uint8_t patched = 0;
  bool operator==(const PatchRow&) const = default;
};

// A named list of rows in file order (the -1 row is not stored).
struct PatchSet {
  std::string name;
  std::vector<PatchRow> rows;
  // One past the largest offset, 0 for an empty set: the smallest file the set fits.
  std::size_t extent() const;
};

inline constexpr std::size_t kPatchRowSize = 8;

// Reads a set from set-file bytes; `name` names the source in every error.
PatchSet parse_patch_set(std::span<const std::uint8_t> bytes, const std::string& name);
// Set-file bytes of `set`, ended by the -1 row.
std::vector<std::uint8_t> serialise_patch_set(const PatchSet& set);
// Loads a set file; a missing, unreadable or malformed file is a PatchError naming it.
PatchSet load_patch_set(const std::filesystem::path& path);
// Writes a set file through a temporary file in the same folder and a rename.
void save_patch_set(const std::filesystem::path& path, const PatchSet& set);

// The set that turns `unpatched` into `patched`: one row per differing byte, ascending.
// Both must have the same size.
PatchSet make_patch_set(std::span<const std::uint8_t> unpatched,
                        std::span<const std::uint8_t> patched, const std::string& name);
// make-set: reads two executables and writes the set file that turns the first into the second;
// returns the set. Files that do not differ are a PatchError and nothing is written.
PatchSet make_set_file(const std::filesystem::path& unpatched, const std::filesystem::path& patched,
                       const std::filesystem::path& out);

// The operations below work on an executable's bytes held in memory. Every offset is checked
// against `bytes.size()` before anything is written; `file` names the executable in errors.

// Writes each row's patched byte, in row order (a later row wins on a repeated offset).
void apply_set(std::span<std::uint8_t> bytes, const PatchSet& set, const std::string& file);
// Writes each row's unpatched byte, in reverse row order (the first row wins).
void remove_set(std::span<std::uint8_t> bytes, const PatchSet& set, const std::string& file);
// Share of rows whose current byte is the patched byte; 1.0 for an empty set.
float fraction_patched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                       const std::string& file);
// Share of rows whose current byte is the unpatched byte; 1.0 for an empty set.
float fraction_unpatched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                         const std::string& file);
// fraction patched > fraction unpatched.
bool mostly_patched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                    const std::string& file);

// The sets a release carries, loaded from the patch-data folder.
struct ReleaseSets {
  PatchSet main;
  PatchSet harder_ai;
  PatchSet start_year;
  PatchSet resolution;
  PatchSet wide_screen;
  PatchSet editor_probe;
};

// File names of the sets inside the patch-data folder.
inline constexpr const char* kMainSetFile = "main.set";
inline constexpr const char* kHarderAiSetFile = "harder_ai.set";
inline constexpr const char* kStartYearSetFile = "start_year.set";
inline constexpr const char* kResolutionSetFile = "resolution.set";
inline constexpr const char* kWideScreenSetFile = "wide_screen.set";
inline constexpr const char* kEditorProbeSetFile = "editor_probe.set";

// Loads the six sets from `folder`; any missing or malformed file (or an empty main set) is a
// PatchError naming that file.
ReleaseSets load_release_sets(const std::filesystem::path& folder);
// Writes the six set files into `folder` (used to prepare a patch-data folder).
void save_release_sets(const std::filesystem::path& folder, const ReleaseSets& sets);

}  // namespace exepatcher
