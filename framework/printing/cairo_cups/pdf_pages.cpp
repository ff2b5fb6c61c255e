/*
 * Draws a page layout through cairo onto a PDF surface whose output is gathered in a byte vector.
 * One context serves the whole document: colour and stretched font are set once, then each page
 * places its lines and ends itself. Errors are not checked call by call, because cairo keeps the
 * first one in the context or surface, where it is read at the end.
 */
#include "framework/printing/cairo_cups/pdf_pages.h"

#include <memory>

#include "base/windows_1252.h"
#include "framework/printing/cairo_cups/cairo_library.h"

namespace {

constexpr double font_points = 10;

// cairo hands over the document in pieces, in order, so each is added at the end.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceRelease {
  const CairoLibrary* cairo = nullptr;
  void operator()(cairo_surface_t* surface) const { cairo->cairo_surface_destroy(surface); }
};
struct ContextRelease {
  const CairoLibrary* cairo = nullptr;
  void operator()(cairo_t* context) const { cairo->cairo_destroy(context); }
};

// The face at the device's default height, as wide as the layout asks: a fixed-pitch face has
// one advance for every character, so scaling that advance sets every column.
void select_stretched_face(const CairoLibrary& cairo, cairo_t* context, const FixedPitchFace& face,
                           double character_width) {
  cairo.cairo_set_font_face(context, face.face());
  cairo.cairo_set_font_size(context, font_points);
  cairo_text_extents_t extents{};
  cairo.cairo_text_extents(context, "0", &extents);
  // With an advance of 6 at ten points and a wanted width of 7.2, the horizontal scale is 10 * 7.2
  // / 6 = 12, while the height stays at 10. An advance of zero leaves the face unstretched and
  // avoids the division.
  const double horizontal =
      extents.x_advance > 0 ? font_points * character_width / extents.x_advance : font_points;
  cairo_matrix_t matrix;
  cairo.cairo_matrix_init_scale(&matrix, horizontal, font_points);
  cairo.cairo_set_font_matrix(context, &matrix);
}

void draw_page(const CairoLibrary& cairo, cairo_t* context, const PrintedPage& page,
               const Paper& paper) {
  // These are the extents of the font already selected, so the stretched face has to be set before
  // a page is drawn.
  cairo_font_extents_t extents{};
  cairo.cairo_font_extents(context, &extents);
  for (const PlacedLine& line : page.lines) {
    if (line.text.empty()) continue;
    // cairo places text by its baseline, so the ascent is added to the top of the line. The
    // margins turn positions in the printable area into positions on the sheet.
    cairo.cairo_move_to(context, paper.margin_left + line.x,
                        paper.margin_top + line.y + extents.ascent);
    cairo.cairo_show_text(context, utf8_from_windows_1252(line.text).c_str());
  }
  cairo.cairo_show_page(context);
}

}  // namespace

std::optional<std::vector<uint8_t>> render_pdf(const PageLayout& layout, const Paper& paper,
                                               const FixedPitchFace& face, const std::string& title,
                                               std::string& failure) {
  const CairoLibrary* loaded = cairo_library(&failure);
  if (!loaded) return std::nullopt;
  const CairoLibrary& cairo = *loaded;
  // Declared before the surface and so destroyed after it, because the surface writes into it
  // until it is finished.
  std::vector<uint8_t> bytes;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo.cairo_pdf_surface_create_for_stream(append_bytes, &bytes, paper.width, paper.height),
      SurfaceRelease{&cairo});
  cairo.cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       utf8_from_windows_1252(title).c_str());
  std::unique_ptr<cairo_t, ContextRelease> context(cairo.cairo_create(surface.get()),
                                                   ContextRelease{&cairo});
  cairo.cairo_set_source_rgb(context.get(), 0, 0, 0);
  select_stretched_face(cairo, context.get(), face, layout.character_width);
  for (const PrintedPage& page : layout.pages) draw_page(cairo, context.get(), page, paper);
  // Read before the context is released, as its error state goes with it.
  const cairo_status_t drawn = cairo.cairo_status(context.get());
  context.reset();
  // Finishing writes out the rest of the document, so `bytes` is complete only after this, and the
  // surface's status is read after it to catch a late failure.
  cairo.cairo_surface_finish(surface.get());
  const cairo_status_t status =
      drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo.cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    failure = cairo.cairo_status_to_string(status);
    return std::nullopt;
  }
  return bytes;
}
