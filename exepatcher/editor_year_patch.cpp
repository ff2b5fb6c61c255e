// The editor-year patch.

#include "exepatcher/editor_year_patch.h"

#include <array>

namespace exepatcher {
namespace {

// A 32-bit location of the editor and what it holds: the year plus `add`.
struct EditorYearField {
  std::int64_t at;
  // Added to the year before writing, so locations with different offsets move together when the
  // year changes.
  int add;
};
// For the year 2005, the entry with -11 receives 1994, the one with 19 receives 2024 and the
// others 2005.
constexpr std::array<EditorYearField, 7> kEditorYearFields = {{{0x03FE85, 0},
                                                               {0x03FEA5, 0},
                                                               {0x08072F, 0},
                                                               {0x080778, -11},
                                                               {0x0807AA, 0},
                                                               {0x0807C3, 0},
                                                               {0x0807DC, 19}}};
constexpr std::int64_t kEditorYearByteAt = 0x09FDB2;

}  // namespace

void write_editor_year(Executable& editor, int year) {
  // The single byte is the highest location written, so one check of the first 0x09FDB3 bytes,
  // made before any write, covers the fields as well.
  editor.check_range(0, static_cast<std::size_t>(kEditorYearByteAt + 1));
  for (const EditorYearField& field : kEditorYearFields) {
    editor.write_u32(field.at, static_cast<std::uint32_t>(year + field.add));
  }
  // Holds the following year modulo 256: 2005 gives 2006 % 256 = 214.
  editor.write_u8(kEditorYearByteAt, static_cast<std::uint8_t>((year + 1) % 256));
}

// Changes are made in memory, and the save comes only after all writes have returned.
void patch_editor_year(const std::filesystem::path& path, int year) {
  Executable editor = Executable::load(path);
  write_editor_year(editor, year);
  editor.save();
}

}  // namespace exepatcher
