// The patch engine: the in-memory executable, the options, the start year, the resolution
// patch, the editor year, the removal and the release tests.

#include "exepatcher/patch_engine.h"

#include "exepatcher/patch_file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace exepatcher {

namespace {

// ---- Fixed locations of the game executable ----

constexpr std::int64_t kGameSpeedAt = 0x5472CE;
constexpr std::array<std::int64_t, 3> kIdleAt = {0x240CC8, 0x240CD0, 0x240CD2};
// The row index is the selection, 0 to 3, and column i goes to kIdleAt[i]; reordering either table
// changes which byte lands where.
constexpr std::array<std::array<std::uint8_t, 3>, 4> kIdleBytes = {
    {{0xEB, 0x21, 0x14}, {0x75, 0x21, 0x01}, {0x75, 0x21, 0x14}, {0x75, 0x03, 0x14}}};
constexpr std::int64_t kColouredAt = 0x240CF7;
constexpr std::array<std::uint8_t, 6> kColouredOn = {0x0C, 0x55, 0xFE, 0x0C, 0x64, 0x00};
constexpr std::array<std::uint8_t, 6> kColouredOff = {0x0D, 0xEC, 0xBD, 0xAE, 0x00, 0x90};
constexpr std::int64_t kHideBidsAt = 0x4D1493;
constexpr std::array<std::uint8_t, 6> kHideBidsOn = {0xE9, 0x0A, 0x01, 0x00, 0x00, 0x90};
constexpr std::array<std::uint8_t, 6> kHideBidsOff = {0x0F, 0x84, 0x09, 0x01, 0x00, 0x00};
constexpr std::int64_t kContractsAt = 0x124CD3;
// Shares its low byte with 2001 (0x07D1). As a number it is 30673, far above the 2100 that
// read_unprotected_contracts tests for.
constexpr std::uint16_t kContractsOn = 0x77D1;
constexpr std::int64_t kFixedChangeAt = 0x1A4208;
constexpr std::uint8_t kFixedChangeOn = 0x34;
constexpr std::uint8_t kFixedChangeOff = 0x83;
constexpr std::int64_t kStartYearAt = 0x41B93D;
// The year the start-year set's patched column stands for; moved_low_byte shifts that column by
// the distance from here.
constexpr int kStartYearColumnYear = 2006;
// Years 1792 to 2047 have 7 as their high byte. A row followed by another value is not treated as
// a year constant and is left alone.
constexpr std::uint8_t kYearHighByte = 7;
// Also one of kFontRowBytesAt, so write_resolution writes it too and remove_everything has to set
// it afterwards.
constexpr std::int64_t kRemovalFontRowAt = 0x1A4735;
constexpr std::uint8_t kRemovalFontRowByte = 43;

// ---- Resolution locations ----

constexpr std::int64_t kWidthFirstAt = 0x1D79F3;
// kWidthLists repeats kWidthFirstAt, but no height list holds this location, so the early write in
// write_resolution is what stores the height here.
constexpr std::int64_t kHeightFirstAt = 0x1D79EE;

// A list of 32-bit locations that receive one value plus an addend.
struct ValueList {
  int addend;
  std::initializer_list<std::int64_t> at;
};

// For a width of 1280 the locations of the first list receive 1280 and those of the second 1279,
// each as a full 32-bit write.
constexpr std::array<ValueList, 2> kWidthLists = {{
    {0, {0x1D79F3, 0x1E830A, 0x1E78E6, 0x1E78BC, 0x1D864B, 0x1D868B, 0x4AEED9, 0x4AEF01, 0x28D8D5}},
    {-1, {0x060421, 0x070FB3, 0x072ADC, 0x15F2D0, 0x15F2ED, 0x15F393, 0x15F571, 0x15F593,
          0x15F5F1, 0x408E7C, 0x41BD17, 0x002B7E, 0x002B85, 0x003B02, 0x003B65, 0x1612A2,
          0x1612A9, 0x1EE1F6, 0x190F2B, 0x1F14D0, 0x4B9A7C, 0x4BAA60}},
}};

constexpr std::array<ValueList, 2> kHeightLists = {{
    {0,
     {0x00384D, 0x003924, 0x0039B7, 0x1E82F5, 0x1E8305, 0x1E78EE, 0x1D8646, 0x1D8686, 0x4AEED4,
      0x4AEEFC, 0x28D8E0}},
    {-1, {0x35DC11, 0x408E77, 0x1EE20B, 0x06041C, 0x070FAE, 0x072AD7, 0x15F2E8, 0x15F2CB,
          0x15F38E, 0x15F56C, 0x15F58E, 0x15F5EC, 0x190F23, 0x1F14C8, 0x319346, 0x41BD12,
          0x4B9A74, 0x4BAA58, 0x002B8E, 0x003BDE, 0x003C41, 0x1612CB, 0x1612D2}},
}};

// Paired by index with layout_bytes from derive_layout, so the two must keep the same order.
constexpr std::array<std::int64_t, 5> kLayoutAt = {0x421D33, 0x421F62, 0x41D6EF, 0x4225B3,
                                                   0x42283E};
constexpr std::array<std::int64_t, 8> kWidthCopiesAt = {0x1E7B74, 0x1E7BDC, 0x1E7C39, 0x1E7CAB,
                                                        0x1E7D6B, 0x1E7DDA, 0x1E7E3C, 0x1E7EB3};
// These take f as one byte, while kFontRowWordsAt takes ten times f as 32 bits.
constexpr std::array<std::int64_t, 17> kFontRowBytesAt = {
    0x1A4376, 0x1A4D82, 0x1A4DEF, 0x1A4E72, 0x1A38AB, 0x1A482C, 0x1A4850, 0x1A4889, 0x1A3E06,
    0x1A4AD2, 0x1A4B3F, 0x1A4BC2, 0x1A33F5, 0x1A46D4, 0x1A46F8, 0x1A4735, 0x201F2B};
constexpr std::array<std::int64_t, 8> kFontRowWordsAt = {0x1A4D16, 0x1A4E64, 0x1A47FF, 0x1A487E,
                                                         0x1A4A66, 0x1A4BB4, 0x1A46A4, 0x1A472A};
constexpr std::array<std::int64_t, 3> kTallAt = {0x49C626, 0x49C69E, 0x49C73C};
constexpr std::array<std::int64_t, 3> kWideAt = {0x35E16C, 0x388A33, 0x388A86};
constexpr std::int64_t kWideAndTallAt = 0x201ED5;
constexpr std::uint8_t kWideAndTallByte = 0x74;
constexpr std::int64_t kMenubarNameAt = 0x65A7CC;
constexpr std::int64_t kBackgroundNameAt = 0x5C3720;
constexpr std::int64_t kMatchNameAt = 0x616448;
// The file must reach past the furthest fixed location: the menubar name and its NUL.
constexpr std::int64_t kFixedExtent = kMenubarNameAt + 9;

// ---- Editor-year locations ----

struct EditorYearField {
  std::int64_t at;
  int add;
};
// For 2010 the addends give 1999 at 0x080778, 2029 at 0x0807DC and 2010 at the others.
constexpr std::array<EditorYearField, 7> kEditorYearFields = {{{0x03FE85, 0},
                                                               {0x03FEA5, 0},
                                                               {0x08072F, 0},
                                                               {0x080778, -11},
                                                               {0x0807AA, 0},
                                                               {0x0807C3, 0},
                                                               {0x0807DC, 19}}};
constexpr std::int64_t kEditorYearByteAt = 0x09FDB2;

// Throws unless the speed is one of the entries.
void check_speed(const Executable& exe, GameSpeed speed) {
  // A negative value turns into a huge index, so the single comparison below refuses both ends.
  const auto index = static_cast<std::size_t>(speed);
  if (index < kGameSpeedValues.size()) return;
  throw PatchError(exe.name() + ": unknown game speed " + std::to_string(index));
}

// True when the six bytes at `at` equal `expected`.
bool holds(const Executable& exe, std::int64_t at, const std::array<std::uint8_t, 6>& expected) {
  exe.check_range(at, expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (exe.read_u8(at + static_cast<std::int64_t>(i)) != expected[i]) return false;
  }
  return true;
}

// printf into a std::string.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // Room for 63 characters and the NUL; snprintf cuts longer output. The patterns used here make
  // hex offsets and picture names, which are far shorter.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

// Throws a PatchError naming `path` with the system's reason.
[[noreturn]] void fail_io(const std::filesystem::path& path, const char* what, int error) {
  throw PatchError(path.string() + ": " + what + ": " + std::strerror(error));
}

// Writes all of `bytes` to the descriptor; false with errno set on failure.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  // write may take only part of the data, so the loop goes on from here until the span is out, and
  // a call interrupted by a signal is repeated. An empty span succeeds at once.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads exactly `bytes.size()` bytes; false with errno set on failure or a short file.
bool read_all(int fd, std::span<std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Reaching the end of the file is no error to read and leaves errno alone, so EIO gives the
    // caller a reason when the file is shorter than expected.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The permission bits the new file gets: those of the file it replaces, else rw-r--r--.
mode_t mode_for(const std::filesystem::path& path) {
  // mkstemp creates its file for the owner alone, so without these bits the replaced file would
  // lose access for others. The mask drops the file type but keeps the set-id and sticky bits.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  return 0644;
}

}  // namespace

// ---- Executable ----

// A private mapping: reads come from the page cache without a copy, and only the pages that a
// patch touches are copied.
struct Executable::Mapping {
  void* address = nullptr;
  std::size_t length = 0;
  Mapping(void* a, std::size_t n) : address(a), length(n) {}
  // A second owner of the same address would unmap it twice, so the mapping is shared through a
  // shared_ptr instead of being copied.
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  ~Mapping() { ::munmap(address, length); }
};

// bytes_ is a view of owned_, so the class has to declare owned_ before it; the other way round,
// the view would be taken of a vector not yet built.
Executable::Executable(std::filesystem::path path, std::vector<std::uint8_t> bytes)
    : path_(std::move(path)), owned_(std::move(bytes)), bytes_(owned_) {}

// No bytes are copied: bytes_ looks straight into the mapping, which mapping_ keeps alive. Here
// too the owner has to be initialised before the view.
Executable::Executable(std::filesystem::path path, std::shared_ptr<Mapping> mapping)
    : path_(std::move(path)),
      mapping_(std::move(mapping)),
      bytes_(static_cast<std::uint8_t*>(mapping_->address), mapping_->length) {}

// A copy owns its bytes even when the source is mapped, and its view is taken of its own vector,
// so patching one does not show in the other.
Executable::Executable(const Executable& other)
    : path_(other.path_), owned_(other.bytes_.begin(), other.bytes_.end()), bytes_(owned_) {}

Executable& Executable::operator=(const Executable& other) {
  // The full copy is built first, so a failed allocation leaves this object as it was. The line
  // relies on a move assignment; with the copy assignment alone it would call itself without end.
  if (this != &other) *this = Executable(other);
  return *this;
}

// Maps the file where that works and reads it whole otherwise. Either way the result can be
// patched while the file on disk stays unchanged until a save.
Executable Executable::load(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw PatchError(path.string() + ": executable not found");
  }
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail_io(path, "cannot open the executable", errno);
  struct stat st {};
  // mmap refuses a length of zero, so an empty file takes the reading path and gives an Executable
  // without bytes, whose first read then fails in check_range.
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return Executable(path, read_whole_file(path, "executable"));
  }
  const auto length = static_cast<std::size_t>(st.st_size);
  // MAP_PRIVATE keeps writes in this process's own page copies, which is why a read-only
  // descriptor is enough for PROT_WRITE. MAP_POPULATE loads the pages now instead of at first
  // touch.
  void* address =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  // Taken before close, which may change errno. Closing the descriptor does not end the mapping.
  const int error = errno;
  ::close(fd);
  if (address == MAP_FAILED) {
    // These codes can mean that a readable file cannot be mapped, so plain reading is tried; other
    // errors are reported.
    if (error == ENODEV || error == EACCES)
      return Executable(path, read_whole_file(path, "executable"));
    fail_io(path, "cannot read the executable", error);
  }
  return Executable(path, std::make_shared<Mapping>(address, length));
}

void Executable::save() const {
  save_as(path_);
}

void Executable::save_as(const std::filesystem::path& path) const {
  // Saving over the mapped file itself works because the bytes go to a new file first: the rename
  // changes the folder entry, while the old data stays alive until the mapping ends.
  write_file_atomically(path, bytes_);
}

void Executable::check_range(std::int64_t offset, std::size_t length) const {
  // The sign is tested before the cast, which would make a negative offset huge. An offset equal
  // to the size passes with length 0 and fails with length 1.
  if (offset >= 0 && static_cast<std::uint64_t>(offset) + length <= bytes_.size()) return;
  throw PatchError(name() + ": location " + format("0x%06llX", static_cast<long long>(offset)) +
                   " (" + std::to_string(length) + " bytes) lies outside the file of " +
                   std::to_string(bytes_.size()) + " bytes; is it the right executable?");
}

std::uint8_t Executable::read_u8(std::int64_t offset) const {
  check_range(offset, 1);
  return bytes_[static_cast<std::size_t>(offset)];
}

std::uint16_t Executable::read_u16(std::int64_t offset) const {
  check_range(offset, 2);
  const auto at = static_cast<std::size_t>(offset);
  return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

std::uint32_t Executable::read_u32(std::int64_t offset) const {
  check_range(offset, 4);
  const auto at = static_cast<std::size_t>(offset);
  // Each byte is widened to 32 unsigned bits before its shift; as an int, a top byte of 0x80 or
  // more would run into the sign bit. The bytes 20 03 00 00 give 0x320, which is 800.
  return std::uint32_t{bytes_[at]} | std::uint32_t{bytes_[at + 1]} << 8 |
         std::uint32_t{bytes_[at + 2]} << 16 | std::uint32_t{bytes_[at + 3]} << 24;
}

void Executable::write_u8(std::int64_t offset, std::uint8_t value) {
  check_range(offset, 1);
  bytes_[static_cast<std::size_t>(offset)] = value;
}

void Executable::write_u16(std::int64_t offset, std::uint16_t value) {
  const std::array<std::uint8_t, 2> le = {static_cast<std::uint8_t>(value),
                                          static_cast<std::uint8_t>(value >> 8)};
  // write_bytes checks both bytes together, so a value is not left half written at the end of the
  // file.
  write_bytes(offset, le);
}

void Executable::write_u32(std::int64_t offset, std::uint32_t value) {
  const std::array<std::uint8_t, 4> le = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  write_bytes(offset, le);
}

void Executable::write_bytes(std::int64_t offset, std::span<const std::uint8_t> data) {
  check_range(offset, data.size());
  std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void Executable::write_string(std::int64_t offset, const std::string& text) {
  // Text and NUL are checked together before the first character is copied, so a text that does
  // not fit changes nothing.
  check_range(offset, text.size() + 1);
  std::copy(text.begin(), text.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  bytes_[static_cast<std::size_t>(offset) + text.size()] = 0;
}

// The size is taken once and read_all has to deliver that many bytes, so a file that shrinks in
// between is an error, not a shorter result.
std::vector<std::uint8_t> read_whole_file(const std::filesystem::path& path, const char* what) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw PatchError(path.string() + ": " + what + " not found");
  }
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) fail_io(path, (std::string("cannot open the ") + what).c_str(), errno);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path, ec));
  const bool complete = !ec && read_all(fd, bytes);
  const int error = ec ? ec.value() : errno;
  ::close(fd);
  if (!complete) fail_io(path, (std::string("cannot read the ") + what).c_str(), error);
  return bytes;
}

void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // The temporary file must lie in the target's folder, because rename works only within one file
  // system. A bare file name has no parent, hence the dot.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // mkstemp replaces the six X's inside this string, so temp names the real file afterwards: for
  // game.exe, something like .game.exe.a1B2c3.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) fail_io(path, "cannot create a temporary file beside it", errno);
  // The data is flushed before the rename, so the target name does not come to point at contents
  // that are not on disk yet. The first failing step ends the chain.
  const bool written =
      write_all(fd, bytes) && ::fchmod(fd, mode_for(path)) == 0 && ::fsync(fd) == 0;
  // Kept because close may overwrite errno.
  const int write_error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temp.c_str());
    fail_io(path, "cannot write the temporary file", written ? errno : write_error);
  }
  // Up to here the target is untouched; this single step swaps the finished file in.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temp.c_str());
    fail_io(path, "cannot replace the file", rename_error);
  }
}

// ---- Release tests ----

bool is_already_patched(const Executable& exe, const ReleaseSets& sets) {
  // The limits of the three tests differ: with 55% of its rows patched a file is removable but not
  // yet already patched. This test is strict, so exactly 0.6 does not count, while the other two
  // include their limit.
  return fraction_patched(exe.bytes(), sets.main, exe.name()) > 0.6f;
}

bool is_applicable(const Executable& exe, const ReleaseSets& sets) {
  return fraction_unpatched(exe.bytes(), sets.main, exe.name()) >= 0.6f;
}

bool is_removable(const Executable& exe, const ReleaseSets& sets) {
  return fraction_patched(exe.bytes(), sets.main, exe.name()) >= 0.5f;
}

// ---- Options ----

void write_game_speed(Executable& exe, GameSpeed speed) {
  check_speed(exe, speed);
  exe.write_u16(kGameSpeedAt, kGameSpeedValues[static_cast<std::size_t>(speed)]);
}

GameSpeed read_game_speed(const Executable& exe) {
  const std::uint16_t value = exe.read_u16(kGameSpeedAt);
  for (std::size_t i = 0; i < kGameSpeedValues.size(); ++i) {
    // The values stand in the order of the enum, so the index is the entry: 10000 is at index 1,
    // kDefault.
    if (kGameSpeedValues[i] == value) return static_cast<GameSpeed>(i);
  }
  return GameSpeed::kDefault;
}

void write_idle_sensitivity(Executable& exe, int selection) {
  // Anything outside the four rows becomes off before it is used as an index.
  if (selection < kIdleOff || selection > kIdleFourth) selection = kIdleOff;
  exe.check_range(kIdleAt.front(), static_cast<std::size_t>(kIdleAt.back() - kIdleAt.front() + 1));
  const auto& triple = kIdleBytes[static_cast<std::size_t>(selection)];
  for (std::size_t i = 0; i < kIdleAt.size(); ++i) exe.write_u8(kIdleAt[i], triple[i]);
}

int read_idle_sensitivity(const Executable& exe) {
  for (std::size_t v = 0; v < kIdleBytes.size(); ++v) {
    bool same = true;
    for (std::size_t i = 0; i < kIdleAt.size(); ++i)
      same &= exe.read_u8(kIdleAt[i]) == kIdleBytes[v][i];
    // Rows 1 and 2 differ in the last byte alone, so a match needs all three bytes.
    if (same) return static_cast<int>(v);
  }
  return kIdleOff;
}

void write_harder_ai(Executable& exe, const ReleaseSets& sets, bool checked) {
  if (checked) {
    // Applying this set writes the plain tactics, so switching the option on means removing it.
    remove_set(exe.bytes(), sets.harder_ai, exe.name());
  } else {
    apply_set(exe.bytes(), sets.harder_ai, exe.name());
  }
}

bool read_harder_ai(const Executable& exe, const ReleaseSets& sets) {
  return !(fraction_patched(exe.bytes(), sets.harder_ai, exe.name()) >= 0.75f);
}

void write_coloured_attributes(Executable& exe, bool checked) {
  exe.write_bytes(kColouredAt, checked ? kColouredOn : kColouredOff);
}

bool read_coloured_attributes(const Executable& exe) {
  return holds(exe, kColouredAt, kColouredOn);
}

void write_hide_bids(Executable& exe, bool checked) {
  exe.write_bytes(kHideBidsAt, checked ? kHideBidsOn : kHideBidsOff);
}

bool read_hide_bids(const Executable& exe) {
  // Looks at the first byte alone, unlike read_coloured_attributes, which needs all six to match;
  // an unknown byte therefore reads as on.
  return exe.read_u8(kHideBidsAt) != 0x0F;
}

void write_unprotected_contracts(Executable& exe, bool checked) {
  // The braces make the compiler reject a year constant that does not fit 16 bits, and they keep
  // both branches the same type.
  exe.write_u16(kContractsAt, checked ? kContractsOn : std::uint16_t{kReleaseStartYear});
}

bool read_unprotected_contracts(const Executable& exe) {
  const std::uint16_t value = exe.read_u16(kContractsAt);
  return value < 2000 || value > 2100;
}

void write_fixed_change(Executable& exe) {
  exe.write_u8(kFixedChangeAt, kFixedChangeOn);
}

void remove_fixed_change(Executable& exe) {
  exe.write_u8(kFixedChangeAt, kFixedChangeOff);
}

// ---- Start year ----

namespace {

// The low byte the start-year patch writes for `row`, or an error when it leaves 0-255.
std::uint8_t moved_low_byte(const Executable& exe, const PatchRow& row, int year) {
  // The shift counts from 2006, which is 0x7D6: a row byte of 214 becomes 218 for 2010, and 0x7DA
  // is 2010. The high byte is not written, so a result past 255 is refused; for that row this
  // starts at 2048, where 214 + 42 = 256.
  const int low = row.patched + year - kStartYearColumnYear;
  if (low >= 0 && low <= 255) return static_cast<std::uint8_t>(low);
  throw PatchError(exe.name() + ": start year " + std::to_string(year) +
                   " would move the year constant at " + format("0x%06X", row.offset) +
                   " out of its low byte (" + std::to_string(0x700 + row.unpatched) + " to " +
                   std::to_string(0x700 + low) + "); nothing was written");
}

}  // namespace

namespace {

// Throws, before anything is written, unless `year` can be written into every year constant.
void check_start_year(const Executable& exe, const ReleaseSets& sets, int year) {
  if (year < kMinStartYear || year > kMaxStartYear) {
    throw PatchError(exe.name() + ": start year " + std::to_string(year) + " is outside " +
                     std::to_string(kMinStartYear) + "-" + std::to_string(kMaxStartYear));
  }
  const PatchSet& set = sets.start_year;
  // Each row is read together with the byte after it, so the last row needs one byte beyond the
  // set's extent. check_range is called here for its exception.
  if (set.extent() + 1 > exe.size()) exe.check_range(0, set.extent() + 1);
  for (const PatchRow& row : set.rows) {
    // Called for its exception; the result is dropped.
    if (exe.read_u8(row.offset + 1) == kYearHighByte) moved_low_byte(exe, row, year);
  }
}

}  // namespace

void write_start_year(Executable& exe, const ReleaseSets& sets, int year) {
  // Goes over the whole set first, so an unsuitable year is refused before the first write and
  // leaves no mixture of years.
  check_start_year(exe, sets, year);
  for (const PatchRow& row : sets.start_year.rows) {
    if (exe.read_u8(row.offset + 1) != kYearHighByte) continue;
    // The new byte comes from the set's column, not from the file, so writing a second year does
    // not add to the first.
    exe.write_u8(row.offset, moved_low_byte(exe, row, year));
  }
}

int read_start_year(const Executable& exe) {
  return exe.read_u16(kStartYearAt);
}

// ---- Resolution ----

void check_resolution(int width, int height) {
  if (width >= kMinWidth && width <= kMaxWidth && height >= kMinHeight && height <= kMaxHeight) {
    return;
  }
  throw PatchError("window size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not supported: the width must be " + std::to_string(kMinWidth) + "-" +
                   std::to_string(kMaxWidth) + " and the height " + std::to_string(kMinHeight) +
                   "-" + std::to_string(kMaxHeight));
}

namespace {

// The scale values that depend on c and the size.
void derive_scales(ResolutionValues& v) {
  const int w = v.width, h = v.height, c = v.c;
  // At 800 with c = 90 this is 710 * 256 / 711 = 255; at 1280 with c = 127 it is 1153 * 256 / 711
  // = 415.
  v.scale_x = static_cast<std::uint32_t>(((w - c) * 256) / 711);
  v.scale_y = static_cast<std::uint32_t>((h * 256) / 600);
  // Roughly 600 / h in units of 2^32, less one, as 2516582400 is 600 * 2^22. The arithmetic has to
  // stay unsigned and 32 bits wide: at 600 the product is 2^32, wraps to 0 and ends as 0xFFFFFFFF.
  // At 1200 the result is 0x7FFFFFFF.
  v.reciprocal_y = (2516582400u / static_cast<std::uint32_t>(h)) * 1024u - 1u;
  // Gives 256 for c = 90 and (32512 - 999) / 90 = 350 for c = 127.
  v.scale_c = static_cast<std::uint32_t>((256 * c - 27 * (c - 90)) / 90);
  // 770 at a width of 800; at 1280 it is 1232 + 90 - 127 = 1195.
  v.panel_x = static_cast<std::uint32_t>(w * 770 / 800 + 90 - c);
}

// The bytes that depend on whether the window is narrow (width <= 1100).
void derive_layout(ResolutionValues& v) {
  const bool g = v.narrow;
  v.rows_byte = static_cast<std::uint8_t>((v.height - 200) / 25);
  v.layout_bytes = {static_cast<std::uint8_t>(g ? 4 : 6), static_cast<std::uint8_t>(g ? 3 : 5),
                    static_cast<std::uint8_t>(g ? 3 : 2), static_cast<std::uint8_t>(g ? 6 : 9),
                    static_cast<std::uint8_t>(g ? 3 : 6)};
  v.list_byte_a = static_cast<std::uint8_t>(g ? 8 : 12);
  v.list_byte_b = static_cast<std::uint8_t>(g ? 4 : 8);
  v.column_byte = static_cast<std::uint8_t>((v.width - 800) / 9);
  // Grows by one for each full 40 pixels above 600: 16 at 600, 20 at 768.
  v.f = static_cast<std::uint8_t>((v.height - 600) / 40 + 16);
  // 22 at a width of 800, and 127 + 80 - 68 = 139 at 1280.
  v.k = static_cast<std::uint8_t>(v.c + (v.width - 800) / 6 - 68);
}

// The three picture names for the size.
void derive_names(ResolutionValues& v) {
  const bool tall = v.height > 600;
  const bool large = v.width > 800 || tall;
  // Only the last three digits of the height go in, so 1080 gives g080.mbr. The name keeps the
  // eight characters of game.mbr, the length kFixedExtent allows for.
  v.menubar_name = tall ? format("g%03i.mbr", v.height % 1000) : "game.mbr";
  // Both forms have 15 characters while the width has at most four digits: 1280 x 1024 gives
  // bkg1280_024.rgn, and at a width of 800 the %4i puts a space before the number.
  v.background_name =
      large ? format("bkg%4i_%03i.rgn", v.width, v.height % 1000) : "DEFAULT_PIC.RGN";
  v.match_name = tall ? format("m%03i.mbr", v.height % 1000) : "match.mbr";
}

// Writes `value + addend` at every location of the lists.
void write_value_lists(Executable& exe, const std::array<ValueList, 2>& lists, int value) {
  for (const ValueList& list : lists) {
    for (std::int64_t at : list.at)
      exe.write_u32(at, static_cast<std::uint32_t>(value + list.addend));
  }
}

// Step 6: the derived values.
void write_derived(Executable& exe, const ResolutionValues& v) {
  exe.write_u32(0x201E62, v.scale_x);
  exe.write_u32(0x201E7E, v.scale_y);
  exe.write_u32(0x201E8A, v.reciprocal_y);
  exe.write_u8(0x201E68, static_cast<std::uint8_t>(v.c));
  exe.write_u32(0x201E57, v.scale_c);
  exe.write_u8(0x41D6DD, v.rows_byte);
  for (std::size_t i = 0; i < kLayoutAt.size(); ++i) exe.write_u8(kLayoutAt[i], v.layout_bytes[i]);
  for (std::int64_t at : kWidthCopiesAt) exe.write_u32(at, static_cast<std::uint32_t>(v.width));
  exe.write_u8(0x059A3B, v.list_byte_a);
  exe.write_u8(0x05C018, v.list_byte_b);
  exe.write_u32(0x38900F, v.panel_x);
  exe.write_u8(0x201F4F, v.column_byte);
}

// Steps 7-10: font rows, picture names, size flags and k.
void write_rows_names_flags(Executable& exe, const ResolutionValues& v) {
  for (std::int64_t at : kFontRowBytesAt) exe.write_u8(at, v.f);
  // With f = 16 this writes 160, with f = 20 it writes 200.
  for (std::int64_t at : kFontRowWordsAt) exe.write_u32(at, 10u * v.f);
  exe.write_string(kMenubarNameAt, v.menubar_name);
  exe.write_string(kBackgroundNameAt, v.background_name);
  exe.write_string(kMatchNameAt, v.match_name);
  for (std::int64_t at : kTallAt) exe.write_u8(at, v.height > 700 ? 2 : 1);
  for (std::int64_t at : kWideAt) exe.write_u8(at, v.width > 1000 ? 2 : 1);
  if (v.width > 900 && v.height > 700) exe.write_u8(kWideAndTallAt, kWideAndTallByte);
  exe.write_u8(0x470CCE, v.k);
  exe.write_u8(0x470F57, v.k);
  exe.write_u8(0x4750E2, static_cast<std::uint8_t>(v.k - 10));
}

}  // namespace

ResolutionValues derive_resolution(int width, int height) {
  check_resolution(width, height);
  ResolutionValues v;
  v.width = width;
  v.height = height;
  // The two limits differ: a width of 1024 gets c = 127 but still counts as narrow. Both fields
  // must be set before the derive calls, which read them.
  v.c = width > 1000 ? 127 : 90;
  v.narrow = width <= 1100;
  derive_scales(v);
  derive_layout(v);
  derive_names(v);
  return v;
}

void write_resolution(Executable& exe, const ReleaseSets& sets, int width, int height) {
  const ResolutionValues v = derive_resolution(width, height);
  // Both checks come before the first write, so a file that is too short stays unchanged. This one
  // covers the fixed locations, the next the two sets.
  exe.check_range(0, static_cast<std::size_t>(kFixedExtent));
  exe.check_range(0, std::max(sets.resolution.extent(), sets.wide_screen.extent()));
  exe.write_u32(kWidthFirstAt, static_cast<std::uint32_t>(width));
  exe.write_u32(kHeightFirstAt, static_cast<std::uint32_t>(height));
  // Applied before the lists and derived values, so at an offset both touch, the value worked out
  // for this size stays.
  apply_set(exe.bytes(), sets.resolution, exe.name());
  // Both branches write, so going from a wide size to a narrower one also takes the wide-screen
  // bytes out again.
  if (width > 900) {
    apply_set(exe.bytes(), sets.wide_screen, exe.name());
  } else {
    remove_set(exe.bytes(), sets.wide_screen, exe.name());
  }
  write_value_lists(exe, kWidthLists, width);
  write_value_lists(exe, kHeightLists, height);
  write_derived(exe, v);
  write_rows_names_flags(exe, v);
}

// ---- Editor year ----

void write_editor_year(Executable& editor, int year) {
  // The single byte is the furthest location, so this one check covers the table too and a short
  // file fails before a write.
  editor.check_range(0, static_cast<std::size_t>(kEditorYearByteAt + 1));
  for (const EditorYearField& field : kEditorYearFields) {
    editor.write_u32(field.at, static_cast<std::uint32_t>(year + field.add));
  }
  // The low byte of the following year: for 2010 it is 2011 % 256 = 219.
  editor.write_u8(kEditorYearByteAt, static_cast<std::uint8_t>((year + 1) % 256));
}

void patch_editor_year(const std::filesystem::path& path, int year) {
  Executable editor = Executable::load(path);
  // If this throws, save is not reached and the editor on disk stays as it was.
  write_editor_year(editor, year);
  editor.save();
}

// ---- Everything ----

void check_fits(const Executable& exe, const ReleaseSets& sets) {
  exe.check_range(0, static_cast<std::size_t>(kFixedExtent));
  for (const PatchSet* set : {&sets.main, &sets.harder_ai, &sets.start_year, &sets.resolution,
                              &sets.wide_screen, &sets.editor_probe}) {
    // Start-year rows are read with the high byte that follows them, so that set needs one byte
    // more than its extent.
    const std::size_t need = set->extent() + (set == &sets.start_year ? 1 : 0);
    if (need <= exe.size()) continue;
    throw PatchError(exe.name() + ": too small for patch set " + set->name + " (" +
                     std::to_string(exe.size()) + " bytes, the set needs " + std::to_string(need) +
                     ")");
  }
}

void apply_options(Executable& exe, const ReleaseSets& sets, const PatchOptions& options) {
  const bool resize = options.width != 800 || options.height != 600;
  check_fits(exe, sets);
  if (resize) check_resolution(options.width, options.height);
  check_speed(exe, options.speed);
  check_start_year(exe, sets, options.start_year);
  // Nothing below can fail now: every location has been checked.
  if (resize) write_resolution(exe, sets, options.width, options.height);
  // Comes before the single options, so where an option shares an offset with the main set, the
  // option's byte is the last one written.
  apply_set(exe.bytes(), sets.main, exe.name());
  write_harder_ai(exe, sets, options.harder_ai);
  write_coloured_attributes(exe, options.coloured_attributes);
  write_hide_bids(exe, options.hide_bids);
  write_fixed_change(exe);
  write_game_speed(exe, options.speed);
  write_idle_sensitivity(exe, options.idle);
  write_start_year(exe, sets, options.start_year);
  write_unprotected_contracts(exe, options.disable_unprotected_contracts);
}

DetectedOptions detect_options(const Executable& exe, const ReleaseSets& sets) {
  check_fits(exe, sets);
  DetectedOptions d;
  d.start_year = read_start_year(exe);
  d.speed = read_game_speed(exe);
  d.idle = read_idle_sensitivity(exe);
  d.harder_ai = read_harder_ai(exe, sets);
  d.coloured_attributes = read_coloured_attributes(exe);
  d.disable_unprotected_contracts = read_unprotected_contracts(exe);
  d.hide_bids = read_hide_bids(exe);
  // Judged from the game executable's own bytes; the editor file is not opened here.
  d.editor_year = mostly_patched(exe.bytes(), sets.editor_probe, exe.name());
  return d;
}

void remove_everything(Executable& exe, const ReleaseSets& sets) {
  check_fits(exe, sets);
  // Nothing below can fail now: every location has been checked.
  write_unprotected_contracts(exe, false);
  remove_set(exe.bytes(), sets.start_year, exe.name());
  write_idle_sensitivity(exe, kIdleOff);
  write_game_speed(exe, GameSpeed::kDefault);
  remove_fixed_change(exe);
  write_coloured_attributes(exe, false);
  write_hide_bids(exe, false);
  // The plain tactics, as the release has them: removing the set would leave the harder
  // tactics at the offsets the main set does not cover.
  apply_set(exe.bytes(), sets.harder_ai, exe.name());
  // Follows the option writes and the tactics, so at a shared offset the main set's unpatched byte
  // has the last word.
  remove_set(exe.bytes(), sets.main, exe.name());
  // This call applies the resolution set as part of its work, so that set can be removed only
  // afterwards. At 800 it also removes the wide-screen set.
  write_resolution(exe, sets, 800, 600);
  remove_set(exe.bytes(), sets.resolution, exe.name());
  // write_resolution puts f = 16 here along with the other font rows, so this byte has to be
  // written after it to end at 43.
  exe.write_u8(kRemovalFontRowAt, kRemovalFontRowByte);
}

}  // namespace exepatcher
