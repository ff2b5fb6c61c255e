// Patch sets: the set-file format, apply/remove and the fractions.

#include "exepatcher/patch_set.h"

#include <algorithm>

#include "base/byte_io.h"
#include "exepatcher/executable_file.h"

namespace exepatcher {

namespace {

// Little-endian signed 32-bit value at `p`.
std::int32_t get_i32(const std::uint8_t* p) {
  return get_le_i32(p);
}

// Appends `value` as a little-endian 32-bit value.
void put_i32(std::vector<std::uint8_t>& out, std::int32_t value) {
  // The shift works on the unsigned form, so a negative value is written by its bit pattern: -1
  // becomes FF FF FF FF.
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads one 8-byte row starting at byte `at` of a set file.
PatchRow get_row(std::span<const std::uint8_t> bytes, std::size_t at, const std::string& name) {
  // There is no bounds check here. The caller must make sure that eight bytes are available from
  // `at`, which parse_patch_set does by testing the file size first.
  const std::uint8_t* p = bytes.data() + at;
  // The end row passes through here too, so its last two bytes must also be zero. The row number
  // in the message counts from 0.
  if (p[6] != 0 || p[7] != 0) {
    throw PatchError(name + ": row " + std::to_string(at / kPatchRowSize) +
                     " has non-zero padding bytes");
  }
  return PatchRow{get_i32(p), p[4], p[5]};
}

// Throws unless every row of `set` lies inside a file of `size` bytes.
void check_set_fits(std::size_t size, const PatchSet& set, const std::string& file) {
  // extent() is one past the largest offset, so equality still fits: a set whose last offset is 99
  // needs 100 bytes.
  if (set.extent() <= size) return;
  throw PatchError(file + ": too small for patch set " + set.name + " (" + std::to_string(size) +
                   " bytes, the set reaches offset " + std::to_string(set.extent() - 1) + ")");
}

// Number of rows whose current byte equals the chosen column.
float fraction_holding(std::span<const std::uint8_t> bytes, const PatchSet& set,
                       const std::string& file, bool patched_column) {
  check_set_fits(bytes.size(), set, file);
  // Avoids dividing zero by zero. Both columns give 1.0 for an empty set, so neither outweighs the
  // other.
  if (set.rows.empty()) return 1.0f;
  std::size_t holding = 0;
  for (const PatchRow& row : set.rows) {
    const std::uint8_t want = patched_column ? row.patched : row.unpatched;
    // A byte that matches neither column counts for neither fraction, so the two fractions of one
    // set need not add up to 1.
    if (bytes[static_cast<std::size_t>(row.offset)] == want) ++holding;
  }
  return static_cast<float>(holding) / static_cast<float>(set.rows.size());
}

}  // namespace

std::size_t PatchSet::extent() const {
  std::size_t end = 0;
  // Looks at every row because a set read from a file may hold its offsets in any order.
  for (const PatchRow& row : rows) end = std::max(end, static_cast<std::size_t>(row.offset) + 1);
  return end;
}

PatchSet parse_patch_set(std::span<const std::uint8_t> bytes, const std::string& name) {
  // An empty file passes this test, skips the loop and is refused at the bottom for having no end
  // row.
  if (bytes.size() % kPatchRowSize != 0) {
    throw PatchError(name + ": size " + std::to_string(bytes.size()) +
                     " is not a whole number of 8-byte rows");
  }
  PatchSet set{name, {}};
  for (std::size_t at = 0; at < bytes.size(); at += kPatchRowSize) {
    const PatchRow row = get_row(bytes, at, name);
    // Must come before the negative-offset test, which would otherwise reject the end marker
    // itself.
    if (row.offset == -1) {
      // In a 24-byte file with the end row at byte 8, 8 + 8 is not 24, so the file is refused with
      // row 1 named.
      if (at + kPatchRowSize != bytes.size()) {
        throw PatchError(name + ": data after the end row (row " +
                         std::to_string(at / kPatchRowSize) + ")");
      }
      return set;
    }
    if (row.offset < 0) {
      throw PatchError(name + ": row " + std::to_string(at / kPatchRowSize) +
                       " has negative offset " + std::to_string(row.offset));
    }
    set.rows.push_back(row);
  }
  throw PatchError(name + ": no end row (offset -1)");
}

std::vector<std::uint8_t> serialise_patch_set(const PatchSet& set) {
  std::vector<std::uint8_t> out;
  // The extra row is the end row, which PatchSet does not store.
  out.reserve((set.rows.size() + 1) * kPatchRowSize);
  for (const PatchRow& row : set.rows) {
    put_i32(out, row.offset);
    out.insert(out.end(), {row.unpatched, row.patched, 0, 0});
  }
  put_i32(out, -1);
  out.insert(out.end(), {0, 0, 0, 0});
  return out;
}

PatchSet load_patch_set(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = read_whole_file(path, "patch set file");
  return parse_patch_set(bytes, path.string());
}

void save_patch_set(const std::filesystem::path& path, const PatchSet& set) {
  write_file_atomically(path, serialise_patch_set(set));
}

PatchSet make_patch_set(std::span<const std::uint8_t> unpatched,
                        std::span<const std::uint8_t> patched, const std::string& name) {
  if (unpatched.size() != patched.size()) {
    throw PatchError(name + ": the executables differ in size (" +
                     std::to_string(unpatched.size()) + " and " + std::to_string(patched.size()) +
                     " bytes)");
  }
  // Row offsets are signed 32-bit, so a larger index could not be stored and the cast below would
  // change it.
  if (unpatched.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw PatchError(name + ": executables above 2 GiB cannot be described by a patch set");
  }
  PatchSet set{name, {}};
  for (std::size_t i = 0; i < unpatched.size(); ++i) {
    // Walking upwards gives ascending offsets with no repeats: 10 20 30 against 10 21 30 yields
    // the single row (1, 20, 21).
    if (unpatched[i] == patched[i]) continue;
    set.rows.push_back({static_cast<std::int32_t>(i), unpatched[i], patched[i]});
  }
  return set;
}

PatchSet make_set_file(const std::filesystem::path& unpatched, const std::filesystem::path& patched,
                       const std::filesystem::path& out) {
  const auto before = read_whole_file(unpatched, "executable");
  const auto after = read_whole_file(patched, "executable");
  // make_patch_set tests this as well, but knows only the output name; testing here lets the
  // message name both inputs.
  if (before.size() != after.size()) {
    throw PatchError(unpatched.string() + " and " + patched.string() +
                     ": the executables differ in size (" + std::to_string(before.size()) +
                     " and " + std::to_string(after.size()) + " bytes)");
  }
  PatchSet set = make_patch_set(before, after, out.string());
  // A set without rows would make its patch do nothing without a word; two equal files are
  // more likely the same copy given twice.
  if (set.rows.empty()) {
    throw PatchError(unpatched.string() + " and " + patched.string() +
                     " are the same: there is no difference to make a patch set of; " +
                     out.string() + " is not written");
  }
  save_patch_set(out, set);
  return set;
}

void apply_set(std::span<std::uint8_t> bytes, const PatchSet& set, const std::string& file) {
  // Checking the whole set before the first write means a set that does not fit leaves the bytes
  // untouched.
  check_set_fits(bytes.size(), set, file);
  for (const PatchRow& row : set.rows) bytes[static_cast<std::size_t>(row.offset)] = row.patched;
}

void remove_set(std::span<std::uint8_t> bytes, const PatchSet& set, const std::string& file) {
  check_set_fits(bytes.size(), set, file);
  // Reverse order undoes repeated offsets. With rows (5, 1, 2) and (5, 2, 3), applying leaves 3;
  // removing writes 2 and then 1, the original byte.
  for (auto row = set.rows.rbegin(); row != set.rows.rend(); ++row) {
    bytes[static_cast<std::size_t>(row->offset)] = row->unpatched;
  }
}

float fraction_patched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                       const std::string& file) {
  return fraction_holding(bytes, set, file, true);
}

float fraction_unpatched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                         const std::string& file) {
  return fraction_holding(bytes, set, file, false);
}

bool mostly_patched(std::span<const std::uint8_t> bytes, const PatchSet& set,
                    const std::string& file) {
  // The comparison is strict, so a tie counts as not patched. With ten rows, 6 patched against 4
  // unpatched gives true, 5 against 5 gives false, and an empty set gives false.
  return fraction_patched(bytes, set, file) > fraction_unpatched(bytes, set, file);
}

ReleaseSets load_release_sets(const std::filesystem::path& folder) {
  ReleaseSets sets;
  sets.main = load_patch_set(folder / kMainSetFile);
  // Only the main set must have rows; the other five may consist of the end row alone.
  if (sets.main.rows.empty()) {
    throw PatchError((folder / kMainSetFile).string() + ": the main patch set has no rows");
  }
  sets.harder_ai = load_patch_set(folder / kHarderAiSetFile);
  sets.start_year = load_patch_set(folder / kStartYearSetFile);
  sets.resolution = load_patch_set(folder / kResolutionSetFile);
  sets.wide_screen = load_patch_set(folder / kWideScreenSetFile);
  sets.editor_probe = load_patch_set(folder / kEditorProbeSetFile);
  return sets;
}

void save_release_sets(const std::filesystem::path& folder, const ReleaseSets& sets) {
  // The files are written one after another, so an exception partway leaves the earlier ones
  // already replaced.
  save_patch_set(folder / kMainSetFile, sets.main);
  save_patch_set(folder / kHarderAiSetFile, sets.harder_ai);
  save_patch_set(folder / kStartYearSetFile, sets.start_year);
  save_patch_set(folder / kResolutionSetFile, sets.resolution);
  save_patch_set(folder / kWideScreenSetFile, sets.wide_screen);
  save_patch_set(folder / kEditorProbeSetFile, sets.editor_probe);
}

}  // namespace exepatcher
