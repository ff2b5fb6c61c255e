#pragma once
// Draws laid-out pages into a PDF document held in memory, each line in the fixed-pitch face
// stretched to the layout's character width.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/printing/cairo_cups/fixed_pitch_face.h"
#include "framework/printing/cairo_cups/paper.h"
#include "framework/printing/page_layout.h"

// The document, titled `title` (Windows-1252 like every text of the kit), or nullopt when cairo
// failed; `failure` then says why.
std::optional<std::vector<uint8_t>> render_pdf(const PageLayout& layout, const Paper& paper,
                                               const FixedPitchFace& face, const std::string& title,
                                               std::string& failure);
