#pragma once
// The fixed-pitch face that pages are printed in: Liberation Mono, whose characters have the
// metrics of Courier, found through fontconfig.

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

class FixedPitchFace {
 public:
  FixedPitchFace();
  ~FixedPitchFace();
  FixedPitchFace(const FixedPitchFace&) = delete;
  FixedPitchFace& operator=(const FixedPitchFace&) = delete;

  // Null when fontconfig found no face at all.
  cairo_font_face_t* face() const { return face_; }
  // The family fontconfig chose: another fixed-pitch face when Liberation Mono is missing.
  const std::string& family() const { return family_; }

 private:
  cairo_font_face_t* face_ = nullptr;
  std::string family_;
};

// The height of text in the device's default font: the face at ten points, ascent plus descent.
double default_line_height(const FixedPitchFace& face);
