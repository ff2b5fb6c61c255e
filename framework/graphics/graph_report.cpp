/*
 * Words the graphics layer's notes for the message log and wraps two checks that drawing
 * operations need, so that a missing back surface or a refused rectangle is logged under the
 * operation's own name and line.
 */
#include "framework/graphics/graph_report.h"

#include <string>

#include "framework/support/message_log.h"

void graph_report(std::string_view text, SourcePlace where) {
  // A string_view need not end in a null character, so the copy supplies one.
  report_error("Graph", where.line, std::string(text).c_str(), severity_note);
}

void graph_report(std::string_view function, std::string_view what, SourcePlace where) {
  std::string text(function);
  text += "() : ";
  text += what;
  graph_report(text, where);
}

platform::Surface* back_surface_for(std::string_view function, SourcePlace where) {
  if (graphics_not_ready) return nullptr;
  platform::Surface* back = graphics_back_surface();
  if (!back) graph_report(function, "no back surface exists", where);
  return back;
}

bool drawing_rect_for(std::string_view function, int x1, int y1, int x2, int y2, ScreenRect* rect,
                      SourcePlace where) {
  if (set_drawing_rect(x1, y1, x2, y2, rect)) return true;
  graph_report(function, "unable to set drawing rectangle", where);
  return false;
}
