// The editor-year patch.

#include "exepatcher/editor_year_patch.h"

#include <array>

#include "exepatcher/patch_set.h"
#include "exepatcher/start_year_patch.h"

namespace exepatcher {
namespace {

// A 32-bit location of the editor and what it holds: the year plus `add`.
struct EditorYearField {
  std::int64_t at;
  // Added to the year before writing, so locations with different offsets move together when the
  // year changes.
  int add;
};
constexpr std::array<EditorYearField, 7> kEditorYearFields = {{{0x03FE85, 0},
                                                               {0x03FEA5, 0},
                                                               {0x08072F, 0},
                                                               {0x080778, -11},
                                                               {0x0807AA, 0},
                                                               {0x0807C3, 0},
                                                               {0x0807DC, 19}}};
constexpr std::int64_t kEditorYearByteAt = 0x09FDB2;
static_assert(static_cast<std::int64_t>(kEditorMinSize) == kEditorYearByteAt + 1);

// The byte the patch writes for a year.
std::uint8_t year_byte(int year) {
  return static_cast<std::uint8_t>((year + 1) % 256);
}

}  // namespace

std::optional<int> read_editor_year(const Executable& editor) {
  if (editor.size() < kEditorMinSize) return std::nullopt;
  const auto year = static_cast<std::int64_t>(editor.read_u32(kEditorYearFields[0].at));
  if (year < kMinStartYear || year > kMaxStartYear) return std::nullopt;
  for (const EditorYearField& field : kEditorYearFields) {
    if (editor.read_u32(field.at) != static_cast<std::uint32_t>(year + field.add))
      return std::nullopt;
  }
  if (editor.read_u8(kEditorYearByteAt) != year_byte(static_cast<int>(year))) return std::nullopt;
  return static_cast<int>(year);
}

void check_editor(const Executable& editor) {
  if (read_editor_year(editor)) return;
  if (editor.size() < kEditorMinSize) {
    throw PatchError(editor.name() + ": too small for the database editor (" +
                     std::to_string(editor.size()) + " bytes, the editor has at least " +
                     std::to_string(kEditorMinSize) + ")");
  }
  throw PatchError(editor.name() +
                   ": not the database editor: its year locations hold no start year from " +
                   std::to_string(kMinStartYear) + " to " + std::to_string(kMaxStartYear));
}

void write_editor_year(Executable& editor, int year) {
  editor.check_range(0, kEditorMinSize);
  for (const EditorYearField& field : kEditorYearFields) {
    editor.write_u32(field.at, static_cast<std::uint32_t>(year + field.add));
  }
  editor.write_u8(kEditorYearByteAt, year_byte(year));
}

void patch_editor_year(const std::filesystem::path& path, int year) {
  Executable editor = Executable::load(path);
  check_editor(editor);
  write_editor_year(editor, year);
  editor.save();
}

}  // namespace exepatcher
