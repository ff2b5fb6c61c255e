#include "framework/printing/screen_printing.h"

#include <vector>

#include "framework/network/screen_transmission.h"
#include "framework/printing/print_lines.h"
#include "framework/screens/display.h"

namespace {

// The width of a line printer's row, for a list whose start gave no usable count.
constexpr int usual_characters_per_line = 80;

// The number a peer gives when it starts a drawing list is the count of characters per line.
void print_received(int /*player*/, const ReceivedDrawing* drawing) {
  if (!drawing) {
    print_lines(nullptr, 0, usual_characters_per_line);
    return;
  }
  std::vector<const char*> lines;
  lines.reserve(drawing->lines.size());
  for (const std::string& line : drawing->lines) lines.push_back(line.c_str());
  const int per_line = drawing->kind >= 1 ? drawing->kind : usual_characters_per_line;
  print_lines(lines.data(), static_cast<int>(lines.size()), per_line);
}

}  // namespace

void install_screen_printing() {
  ScreenStreamHooks hooks = screen_stream_hooks();
  hooks.print = print_received;
  set_screen_stream_hooks(hooks);
}
