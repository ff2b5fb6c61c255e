#include "framework/graphics/outline_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/file_bytes.h"
#include "base/path_resolver.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/graphics_context.h"
#include "framework/support/data_paths.h"

namespace {

struct OutlineFontFile {
  const char* file_name;
  const char* name;  // as the reports call it
};

constexpr OutlineFontFile outline_font_files[] = {
    {"symbol.ttf", "symbol"},
    {"small.t2k", "small"},
    {"medium.t2k", "medium"},
    {"large.t2k", "large"},
};

}  // namespace

// The rasterizer and the fonts it accepted. A face reads from its file's bytes for as long as
// it lives, so both are kept together, until the graphics context goes.
class OutlineFontSet {
 public:
  ~OutlineFontSet() { release(); }

  // Takes a font file's bytes (kept for as long as the face lives).
  bool load(PrivateFileCopy file) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) return false;
    files_.push_back(std::move(file));
    FT_Face face = nullptr;
    const std::span<const uint8_t> kept = std::as_const(files_.back()).bytes();
    if (FT_New_Memory_Face(library_, kept.data(), static_cast<FT_Long>(kept.size()), 0, &face) !=
        0) {
      files_.pop_back();
      return false;
    }
    faces_.push_back(face);
    return true;
  }

  void release() {
    for (FT_Face face : faces_) FT_Done_Face(face);
    faces_.clear();
    files_.clear();
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
  }

 private:
  FT_Library library_ = nullptr;
  std::vector<FT_Face> faces_;
  // The files stay mapped where the system allows it: the faces read them from the page cache,
  // and a start-up copies none of their bytes.
  std::vector<PrivateFileCopy> files_;
};

void OutlineFontSetRelease::operator()(OutlineFontSet* fonts) const {
  delete fonts;
}

bool load_outline_fonts() {
  // A second start-up loads them afresh.
  auto& kept = graphics_context().outline_fonts;
  kept.reset(new OutlineFontSet);
  OutlineFontSet& outline_fonts = *kept;
  for (const OutlineFontFile& font : outline_font_files) {
    const char* path = make_path("BF_DATA", font.file_name);
    PrivateFileCopy file;
    const bool read = path != nullptr && path[0] != '\0' &&
                      file.open(find_existing_path(path).value_or(to_native_path(path)));
    if (!read || !outline_fonts.load(std::move(file))) {
      graph_report(std::string("initialise_fonts() : unable to load ") + font.name + " font");
      return false;
    }
  }
  return true;
}
