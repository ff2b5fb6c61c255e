#include "framework/printing/page_layout.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Places lines one below the other, starting pages as they are needed.
class PageFiller {
 public:
  PageFiller(PageLayout& layout, const PrintableArea& area) : layout_(layout), area_(area) {}

  void start_page() {
    layout_.pages.emplace_back();
    y_ = area_.offset_y;
  }

  void place(std::string_view text) {
    if (layout_.pages.empty() || !fits()) start_page();
    layout_.pages.back().lines.push_back({area_.offset_x, y_, std::string(text)});
    y_ += layout_.line_height;
  }

 private:
  // The whole line lies inside the printable area.
  bool fits() const { return y_ + layout_.line_height <= area_.height; }

  PageLayout& layout_;
  const PrintableArea& area_;
  double y_ = 0;
};

// A page holds at least one line: otherwise a long list would make a page for every line.
bool room_for_a_line(const PrintableArea& area, double line_height) {
  return line_height > 0 && area.offset_y + line_height <= area.height;
}

}  // namespace

double character_width_for(const PrintableArea& area, int characters_per_line) {
  if (characters_per_line < 1) return 0;
  const double room = area.width - area.offset_x;
  return room > 0 ? room / characters_per_line : 0;
}

PageLayout lay_out_lines(const char* const* lines, int line_count, int characters_per_line,
                         const PrintableArea& area, double line_height) {
  PageLayout layout;
  layout.character_width = character_width_for(area, characters_per_line);
  layout.line_height = line_height;
  if (!lines || line_count < 1 || layout.character_width <= 0 ||
      !room_for_a_line(area, line_height))
    return layout;
  PageFiller filler(layout, area);
  const size_t per_line = static_cast<size_t>(characters_per_line);
  for (int i = 0; i < line_count; ++i) {
    if (!lines[i]) {
      if (i + 1 < line_count) filler.start_page();
      continue;
    }
    std::string_view rest(lines[i], std::strlen(lines[i]));
    do {
      filler.place(rest.substr(0, per_line));
      rest.remove_prefix(std::min(per_line, rest.size()));
    } while (!rest.empty());
  }
  return layout;
}
