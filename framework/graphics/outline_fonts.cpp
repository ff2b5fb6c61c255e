#include "framework/graphics/outline_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graph_report.h"
#include "framework/graphics/graphics_context.h"
#include "framework/support/data_paths.h"
#include "framework/support/whole_file.h"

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

  bool load(const std::vector<uint8_t>& bytes) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) return false;
    files_.push_back(bytes);
    FT_Face face = nullptr;
    const std::vector<uint8_t>& kept = files_.back();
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
  std::vector<std::vector<uint8_t>> files_;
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
    std::vector<uint8_t> bytes;
    if (!read_whole_file(make_path("BF_DATA", font.file_name), &bytes) ||
        !outline_fonts.load(bytes)) {
      graph_report(std::string("initialise_fonts() : unable to load ") + font.name + " font");
      return false;
    }
  }
  return true;
}
