// Patch sets: the set-file format, apply/remove, fractions, make-set and the release folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exepatcher/patch_set.h"
#include "patch_fixture.h"
#include "tests/common/test_environment.h"

namespace {

using exepatcher::PatchError;
using exepatcher::PatchRow;
using exepatcher::PatchSet;
using Bytes = std::vector<std::uint8_t>;

// Writes raw bytes to a file.
void write_raw(const std::filesystem::path& path, const Bytes& bytes) {
  // Binary mode keeps bytes such as 0x0A unchanged on Windows. Opening truncates, so a test can
  // replace an already saved set with shorter content.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Reads a whole file.
Bytes read_raw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector, not an error, so it shows up as a failed
  // size check.
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `f` and returns the PatchError text, or "" when nothing was thrown.
template <typename F>
std::string error_of(F f) {
  // Only PatchError is turned into text; another exception type escapes and fails the test.
  // Searching "" for a name finds nothing, so a call that wrongly succeeds is caught too.
  try {
    f();
  } catch (const PatchError& e) {
    return e.what();
  }
  return "";
}

// A row is 8 bytes: four of offset, the unpatched byte, the patched byte and two zero padding
// bytes. The end row's offset is -1 when read as a signed 32-bit value.
const Bytes kEndRow = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};

TEST(PatchSetFormat, RowsAreWrittenFieldByFieldLittleEndian) {
  // The larger offset comes first, so the comparison also proves that rows keep their given order
  // and are not sorted.
  const PatchSet set{"x", {{0x00123456, 0xAB, 0xCD}, {0x11BA, 0x01, 0x02}}};
  const Bytes expected = {0x56, 0x34, 0x12, 0x00, 0xAB, 0xCD, 0, 0,   //
                          0xBA, 0x11, 0x00, 0x00, 0x01, 0x02, 0, 0,   //
                          0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0, 0};  //
  EXPECT_EQ(exepatcher::serialise_patch_set(set), expected);
  EXPECT_EQ(exepatcher::parse_patch_set(expected, "x").rows, set.rows);
}

TEST(PatchSetFormat, EmptySetIsOnlyTheEndRow) {
  EXPECT_EQ(exepatcher::serialise_patch_set(PatchSet{"e", {}}), kEndRow);
  EXPECT_TRUE(exepatcher::parse_patch_set(kEndRow, "e").rows.empty());
}

TEST(PatchSetFormat, MalformedFilesAreRejectedWithTheirName) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* says;
  };
  // Zero bytes is a whole number of rows, so the empty file fails for its missing end row, while 7
  // and 12 bytes fail on size. FE FF FF FF reads as -2; the end mark is -1, so -2 is refused as an
  // offset.
  const std::vector<Case> cases = {
      {"empty file", {}, "no end row"},
      {"partial row", {1, 0, 0, 0, 2, 3, 0}, "not a whole number"},
      {"end row cut short", {1, 0, 0, 0, 2, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "not a whole number"},
      {"no end row", {1, 0, 0, 0, 2, 3, 0, 0}, "no end row"},
      {"data after end",
       {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0, 2, 3, 0, 0},
       "after the end"},
      {"padding", {1, 0, 0, 0, 2, 3, 0, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, "padding"},
      {"end padding", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0}, "padding"},
      {"negative offset",
       {0xFE, 0xFF, 0xFF, 0xFF, 2, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
       "negative offset -2"},
  };
  for (const Case& c : cases) {
    const std::string text = error_of([&] { exepatcher::parse_patch_set(c.bytes, "odd.set"); });
    EXPECT_NE(text.find("odd.set"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
  }
}

TEST(PatchSetFiles, SaveAndLoadRoundTrip) {
  testing_support::ScratchFolder scratch;
  // Offset 5 appears twice and both rows must survive in order. The set's name is not stored: the
  // loaded set is named after the path it was read from. Three rows plus the end row give the four
  // rows of the size check.
  const PatchSet set{"ignored", {{5, 1, 2}, {5, 2, 3}, {0x6D56E9, 0x10, 0x20}}};
  exepatcher::save_patch_set("a.set", set);
  const PatchSet loaded = exepatcher::load_patch_set("a.set");
  EXPECT_EQ(loaded.rows, set.rows);
  EXPECT_EQ(loaded.name, "a.set");
  EXPECT_EQ(read_raw("a.set").size(), 4 * exepatcher::kPatchRowSize);
}

TEST(PatchSetFiles, MissingFileIsNamed) {
  testing_support::ScratchFolder scratch;
  const std::string text = error_of([] { exepatcher::load_patch_set("nowhere/main.set"); });
  EXPECT_NE(text.find("nowhere/main.set"), std::string::npos) << text;
  EXPECT_NE(text.find("not found"), std::string::npos) << text;
}

TEST(PatchSetFiles, ReleaseFolderNamesTheMissingOrBadFile) {
  testing_support::ScratchFolder scratch;
  const auto& r = patch_fixture::release();
  exepatcher::save_release_sets(".", r.sets);
  const auto loaded = exepatcher::load_release_sets(".");
  EXPECT_EQ(loaded.main.rows, r.sets.main.rows);
  EXPECT_EQ(loaded.editor_probe.rows, r.sets.editor_probe.rows);

  for (const char* file : {"main.set", "harder_ai.set", "start_year.set", "resolution.set",
                           "wide_screen.set", "editor_probe.set"}) {
    // Saving the sets again restores the file damaged in the round before, so the error can only
    // concern this round's file.
    exepatcher::save_release_sets(".", r.sets);
    std::filesystem::remove(file);
    std::string text = error_of([] { exepatcher::load_release_sets("."); });
    EXPECT_NE(text.find(file), std::string::npos) << text;
    // Three bytes are less than one row, so this time the file exists but cannot be parsed.
    write_raw(file, {1, 2, 3});
    text = error_of([] { exepatcher::load_release_sets("."); });
    EXPECT_NE(text.find(file), std::string::npos) << text;
  }
}

TEST(PatchSetFiles, EmptyMainSetIsRejected) {
  testing_support::ScratchFolder scratch;
  exepatcher::save_release_sets(".", patch_fixture::release().sets);
  // The parser accepts this content and returns zero rows; the refusal comes from
  // load_release_sets, which demands rows in the main set.
  write_raw("main.set", kEndRow);
  const std::string text = error_of([] { exepatcher::load_release_sets("."); });
  EXPECT_NE(text.find("main.set"), std::string::npos) << text;
  EXPECT_NE(text.find("no rows"), std::string::npos) << text;
}

TEST(PatchSetApply, LaterRowWinsOnApplyFirstRowOnRemove) {
  Bytes bytes(16, 0x00);
  // Offset 3 is listed twice: apply must end on the later row's 0xB2, remove on the first row's
  // 0xA1. The buffer starts as zeros, so apply does not require the unpatched column to match, and
  // remove writes that column, not the earlier 0x00.
  const PatchSet set{"s", {{3, 0xA1, 0xB1}, {7, 0x00, 0x77}, {3, 0xA2, 0xB2}}};
  exepatcher::apply_set(bytes, set, "f.exe");
  EXPECT_EQ(bytes[3], 0xB2);
  EXPECT_EQ(bytes[7], 0x77);
  exepatcher::remove_set(bytes, set, "f.exe");
  EXPECT_EQ(bytes[3], 0xA1);
  EXPECT_EQ(bytes[7], 0x00);
}

TEST(PatchSetApply, RowOutsideTheFileChangesNothingAndNamesIt) {
  Bytes bytes(8, 0x11);
  // Offset 8 is one past the end of the 8 bytes, while offset 1 is valid. Bounds must be settled
  // for the whole set before the first write, or apply would leave 0x22 at offset 1.
  const PatchSet set{"big.set", {{1, 0x11, 0x22}, {8, 0x11, 0x22}}};
  for (bool apply : {true, false}) {
    const std::string text = error_of([&] {
      apply ? exepatcher::apply_set(bytes, set, "f.exe")
            : exepatcher::remove_set(bytes, set, "f.exe");
    });
    EXPECT_NE(text.find("f.exe"), std::string::npos) << text;
    EXPECT_NE(text.find("big.set"), std::string::npos) << text;
    EXPECT_EQ(bytes, Bytes(8, 0x11));
  }
  // Measuring a set is held to the same bounds as writing it: a row outside the file is an error,
  // not a mismatch.
  EXPECT_FALSE(error_of([&] { exepatcher::fraction_patched(bytes, set, "f.exe"); }).empty());
}

TEST(PatchSetFractions, CountsEachColumn) {
  struct Case {
    Bytes bytes;
    float patched;
    float unpatched;
    bool mostly;
  };
  // Rows: 0 (1->2), 1 (1->2), 2 (1->2), 3 (5->5).
  const PatchSet set{"s", {{0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {3, 5, 5}}};
  // Row 3 has equal columns, so a 5 there counts for both fractions: {1, 1, 1, 5} is 1/4 patched
  // and 4/4 unpatched. mostly_patched depends on both fractions, not on a fixed threshold: 0.5
  // against 0.25 is true, 0.5 against 0.5 is false.
  const std::vector<Case> cases = {
      {{1, 1, 1, 5}, 0.25f, 1.0f, false}, {{2, 2, 2, 5}, 1.0f, 0.25f, true},
      {{2, 1, 9, 5}, 0.5f, 0.5f, false},  {{2, 2, 1, 9}, 0.5f, 0.25f, true},
      {{9, 9, 9, 9}, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(exepatcher::fraction_patched(c.bytes, set, "f"), c.patched);
    EXPECT_FLOAT_EQ(exepatcher::fraction_unpatched(c.bytes, set, "f"), c.unpatched);
    EXPECT_EQ(exepatcher::mostly_patched(c.bytes, set, "f"), c.mostly);
  }
}

TEST(PatchSetFractions, EmptySetIsFullyPatchedAndFullyUnpatched) {
  const Bytes bytes(4, 0);
  const PatchSet empty{"e", {}};
  // With no rows both fractions are defined as 1 instead of dividing by zero, and the tie makes
  // mostly_patched false.
  EXPECT_EQ(exepatcher::fraction_patched(bytes, empty, "f"), 1.0f);
  EXPECT_EQ(exepatcher::fraction_unpatched(bytes, empty, "f"), 1.0f);
  EXPECT_FALSE(exepatcher::mostly_patched(bytes, empty, "f"));
}

TEST(MakeSet, RowsForEveryDifferingByteAscending) {
  const Bytes before = {0, 1, 2, 3, 4, 5};
  const Bytes after = {0, 9, 2, 8, 4, 7};
  const PatchSet set = exepatcher::make_patch_set(before, after, "out.set");
  const std::vector<PatchRow> expected = {{1, 1, 9}, {3, 3, 8}, {5, 5, 7}};
  EXPECT_EQ(set.rows, expected);
}

TEST(MakeSet, FileTurnsOneExecutableIntoTheOther) {
  testing_support::ScratchFolder scratch;
  Bytes before = patch_fixture::release().bytes;
  Bytes after = before;
  // XOR with a non-zero value changes each byte it touches, so the made set needs 1759 rows over
  // the 0x6E0000 bytes, offset 0 included.
  for (std::size_t i = 0; i < after.size(); i += 4099) after[i] ^= 0x5A;
  write_raw("old.exe", before);
  write_raw("new.exe", after);
  exepatcher::make_set_file("old.exe", "new.exe", "made.set");
  const PatchSet set = exepatcher::load_patch_set("made.set");
  exepatcher::apply_set(before, set, "old.exe");
  EXPECT_EQ(before, after);
  exepatcher::remove_set(before, set, "old.exe");
  EXPECT_EQ(before, patch_fixture::release().bytes);
}

TEST(MakeSet, DifferentSizesOrMissingInputAreNamed) {
  testing_support::ScratchFolder scratch;
  write_raw("a.exe", Bytes(10, 0));
  write_raw("b.exe", Bytes(11, 0));
  std::string text = error_of([] { exepatcher::make_set_file("a.exe", "b.exe", "o.set"); });
  EXPECT_NE(text.find("a.exe"), std::string::npos) << text;
  EXPECT_NE(text.find("differ in size"), std::string::npos) << text;
  text = error_of([] { exepatcher::make_set_file("a.exe", "gone.exe", "o.set"); });
  EXPECT_NE(text.find("gone.exe"), std::string::npos) << text;
  // Neither failure, unequal sizes or a missing input, may leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists("o.set"));
}

}  // namespace
