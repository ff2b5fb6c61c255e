#pragma once
// cairo, opened when pages are first drawn rather than when the program starts, so that a run
// that never prints never loads it nor the image and font libraries behind it. The PDF surface
// and the fontconfig faces are in the same library; cairo's headers still give the types.

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

// The functions of cairo that the printing back end calls.
#define KIT_CAIRO_FUNCTIONS(X)             \
  X(cairo_create)                          \
  X(cairo_destroy)                         \
  X(cairo_font_extents)                    \
  X(cairo_font_face_destroy)               \
  X(cairo_font_face_status)                \
  X(cairo_font_options_create)             \
  X(cairo_font_options_destroy)            \
  X(cairo_ft_font_face_create_for_pattern) \
  X(cairo_matrix_init_identity)            \
  X(cairo_matrix_init_scale)               \
  X(cairo_move_to)                         \
  X(cairo_pdf_surface_create_for_stream)   \
  X(cairo_pdf_surface_set_metadata)        \
  X(cairo_scaled_font_create)              \
  X(cairo_scaled_font_destroy)             \
  X(cairo_scaled_font_extents)             \
  X(cairo_scaled_font_status)              \
  X(cairo_set_font_face)                   \
  X(cairo_set_font_matrix)                 \
  X(cairo_set_font_size)                   \
  X(cairo_set_source_rgb)                  \
  X(cairo_show_page)                       \
  X(cairo_show_text)                       \
  X(cairo_status)                          \
  X(cairo_status_to_string)                \
  X(cairo_surface_destroy)                 \
  X(cairo_surface_finish)                  \
  X(cairo_surface_status)                  \
  X(cairo_text_extents)

// cairo's functions, each under its own name: `cairo.cairo_create(...)`.
struct CairoLibrary {
#define KIT_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
  KIT_CAIRO_FUNCTIONS(KIT_CAIRO_POINTER)
#undef KIT_CAIRO_POINTER
};

// cairo from "libcairo.so.2", opened on the first call; null when it cannot be opened or lacks a
// function, with the reason in `why_not` (when given). Later calls give the first one's result.
const CairoLibrary* cairo_library(std::string* why_not);
