// A help or history guide as the viewers read it from their folder, then laid out as they lay
// out a section: every paragraph broken into the lines of the help viewer's and the history
// viewer's text column, and each line drawn in the viewers' font.

#include <cstdlib>
#include <string>

#include "framework/graphics/colours.h"
#include "framework/graphics/text.h"
#include "framework/screens/viewer_lines.h"
#include "framework/support/guide_text.h"
#include "fuzz/common/fuzz_support.h"

namespace {

constexpr int16_t viewer_font = 2;
// The text columns of the help viewer and the history viewer.
constexpr int column_widths[] = {188, 271};

void lay_out(const GuideText& guide) {
  draw_text(125, 85, 4, colour_light_grey, guide.title.c_str(), -1);
  for (const GuideSection& section : guide.sections) {
    draw_text(550, 140, 3, colour_yellow, section.name.c_str(), -1);
    for (const GuideParagraph& paragraph : section.paragraphs)
      for (int width : column_widths)
        for (const std::string& line : break_guide_paragraph(paragraph.text, viewer_font, width))
          draw_text(550, 200, viewer_font, colour_black, line.c_str(), -1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::start_graphics()) std::abort();
  const std::string path = fuzz::write_scratch_file("guide.his", fuzz::bytes_of(data, size));
  const GuideReading reading = read_guide_file(path.c_str());
  if (reading.failure == GuideFailure::none) lay_out(reading.guide);
  return 0;
}
