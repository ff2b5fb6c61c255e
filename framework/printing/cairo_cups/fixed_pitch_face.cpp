#include "framework/printing/cairo_cups/fixed_pitch_face.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

constexpr const char* wanted_family = "Liberation Mono";
constexpr double default_font_points = 10;

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// The closest face fontconfig has to the wanted family; with the family missing it gives the
// system's monospace face, which keeps the columns even.
Pattern match_face() {
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(wanted_family)));
  if (!wanted) return nullptr;
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(nullptr, wanted.get(), &result));
}

}  // namespace

FixedPitchFace::FixedPitchFace() {
  const Pattern match = match_face();
  if (!match) return;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    family_ = reinterpret_cast<const char*>(family);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match.get());
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return;
  }
  face_ = face;
}

FixedPitchFace::~FixedPitchFace() {
  if (face_) cairo_font_face_destroy(face_);
}

double default_line_height(const FixedPitchFace& face) {
  if (!face.face()) return 0;
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, default_font_points, default_font_points);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face.face(), &size, &identity, options);
  cairo_font_options_destroy(options);
  cairo_font_extents_t extents{};
  cairo_scaled_font_extents(font, &extents);
  const bool ok = cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
  cairo_scaled_font_destroy(font);
  return ok ? extents.ascent + extents.descent : 0;
}
