/*
 * Asks fontconfig for the closest fixed-pitch face, turns the match into a cairo face and measures
 * the height of a line in it. The object owns the cairo face until its destructor, and a null face
 * marks every failure on the way. Both libraries are reached through function tables loaded on
 * first use.
 */
#include "framework/printing/cairo_cups/fixed_pitch_face.h"

#include <memory>

#include "framework/printing/cairo_cups/cairo_library.h"
#include "framework/printing/cairo_cups/fontconfig_library.h"

namespace {

constexpr const char* wanted_family = "Liberation Mono";
constexpr double default_font_points = 10;

struct PatternRelease {
  // The null default lets an empty Pattern be made from nullptr; the deleter is not called for a
  // null pattern.
  const FontconfigLibrary* fontconfig = nullptr;
  void operator()(FcPattern* pattern) const { fontconfig->FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// The closest face fontconfig has to the wanted family; with the family missing it gives the
// system's monospace face, which keeps the columns even.
Pattern match_face(const FontconfigLibrary& fontconfig) {
  const PatternRelease release{&fontconfig};
  Pattern wanted(fontconfig.FcNameParse(reinterpret_cast<const FcChar8*>(wanted_family)), release);
  if (!wanted) return nullptr;
  // The spacing is part of the request, so that it also weighs in the choice of a substitute.
  fontconfig.FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  // FcFontMatch expects both substitutions to have been made on the pattern.
  fontconfig.FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  fontconfig.FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  return Pattern(fontconfig.FcFontMatch(nullptr, wanted.get(), &result), release);
}

}  // namespace

// Without fontconfig or cairo there is no face, as there is none when fontconfig finds nothing.
FixedPitchFace::FixedPitchFace() {
  const FontconfigLibrary* fontconfig = fontconfig_library(nullptr);
  const CairoLibrary* cairo = cairo_library(nullptr);
  if (!fontconfig || !cairo) return;
  const Pattern match = match_face(*fontconfig);
  if (!match) return;
  FcChar8* family = nullptr;
  // The string belongs to the pattern, so it is copied before `match` is released. The name stays
  // set even if cairo then fails, so only face() tells whether there is a face.
  if (fontconfig->FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch)
    family_ = reinterpret_cast<const char*>(family);
  cairo_font_face_t* face = cairo->cairo_ft_font_face_create_for_pattern(match.get());
  // On failure cairo returns an error object, not null, so the status has to be asked.
  if (cairo->cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo->cairo_font_face_destroy(face);
    return;
  }
  face_ = face;
}

FixedPitchFace::~FixedPitchFace() {
  // A face exists only when cairo was loaded.
  if (face_) cairo_library(nullptr)->cairo_font_face_destroy(face_);
}

double default_line_height(const FixedPitchFace& face) {
  if (!face.face()) return 0;
  const CairoLibrary& cairo = *cairo_library(nullptr);
  cairo_matrix_t size;
  // With the identity as the other matrix one unit is one point, so the extents come out in
  // points.
  cairo.cairo_matrix_init_scale(&size, default_font_points, default_font_points);
  cairo_matrix_t identity;
  cairo.cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo.cairo_font_options_create();
  cairo_scaled_font_t* font =
      cairo.cairo_scaled_font_create(face.face(), &size, &identity, options);
  cairo.cairo_font_options_destroy(options);
  cairo_font_extents_t extents{};
  cairo.cairo_scaled_font_extents(font, &extents);
  // The status is read while the font still exists; a font in error gives a height of 0.
  const bool ok = cairo.cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS;
  cairo.cairo_scaled_font_destroy(font);
  return ok ? extents.ascent + extents.descent : 0;
}
