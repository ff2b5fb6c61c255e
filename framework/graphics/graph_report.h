#pragma once
// How the graphics layer reports: notes only, never a box, each naming the caller's line.

#include <string_view>

#include "base/source_place.h"
#include "framework/graphics/graph.h"
#include "framework/platform/surface.h"

// Logs "text" as a note of the graphics layer.
void graph_report(std::string_view text, SourcePlace where = SourcePlace::current());

// Logs "function() : what" as a note of the graphics layer.
void graph_report(std::string_view function, std::string_view what,
                  SourcePlace where = SourcePlace::current());

// The back surface for a drawing operation: null, silently while the layer is not ready, or
// with the report "function() : no back surface exists" when there is none.
platform::Surface* back_surface_for(std::string_view function,
                                    SourcePlace where = SourcePlace::current());

// set_drawing_rect, adding the operation's own report "function() : unable to set drawing
// rectangle" when the rectangle is refused.
bool drawing_rect_for(std::string_view function, int x1, int y1, int x2, int y2, ScreenRect* rect,
                      SourcePlace where = SourcePlace::current());
