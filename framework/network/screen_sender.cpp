// Sending the screen a display shows, part by part: the header, the creation log, the guios, and
// the start lines with the end mark.

#include <cstdio>
#include <vector>

#include "framework/network/guio_record.h"
#include "framework/network/peer_colour.h"
#include "framework/network/screen_transmission.h"
#include "framework/network/screen_transport.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"
#include "framework/screens/screen_host.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "network";

// Starts a message of `type` in `buffer`; 1, or 0 when even that does not fit.
int start(NETWORK_MSG& buffer, ScreenMessage type) {
  buffer.reset();
  return buffer.put(static_cast<unsigned char>(type));
}

int build_header(DISPLAY& display, NETWORK_MSG& buffer) {
  return start(buffer, message_screen_header) && buffer.put_text(host_background_name()) &&
         buffer.put(static_cast<unsigned char>(local_uses_565())) &&
         buffer.put(display.areas_allocated) && buffer.put(display.guios_allocated) &&
         buffer.put(static_cast<unsigned char>(display.hot_key)) &&
         buffer.put(display.hot_key_guio);
}

int build_guios(DISPLAY& display, NETWORK_MSG& buffer) {
  std::vector<GuioRecord> records;
  records.reserve(size_t(display.guios_allocated));
  for (int index = 0; index < display.guios_allocated; ++index) {
    const GUIO& guio = display.guios[index];
    const AREA* area = display.area_at(guio.area);
    records.push_back(record_of(guio, area != nullptr && area->is_menu()));
  }
  return start(buffer, message_guios) && put_guio_records(buffer, records);
}

// The creation log already starts with its message type.
int build_creation_log(NETWORK_MSG& buffer) {
  const auto log = creation_log().message();
  buffer.reset();
  for (uint8_t byte : log)
    if (!buffer.put(static_cast<unsigned char>(byte))) return 0;
  return 1;
}

// Sends what `build` put in `buffer`: the bytes sent, or 0 when it did not fit (the buffer has
// said so) or the transport failed. A message cut short is never sent.
template <typename Build>
int send_built(int player, NETWORK_MSG& buffer, Build build) {
  if (!build()) return 0;
  return transmit(player, buffer);
}

int send_start_lines(DISPLAY& display, int player, NETWORK_MSG& buffer) {
  int total = 0;
  for (int16_t index = 0; index < display.areas_allocated; ++index) {
    const int32_t line = display.areas[index].start_line;
    if (line == -1) continue;
    const int sent = send_built(player, buffer, [&] {
      return start(buffer, message_start_line) && buffer.put(index) && buffer.put(line);
    });
    if (sent == 0) return 0;
    total += sent;
  }
  const int sent =
      send_built(player, buffer, [&] { return start(buffer, message_screen_complete); });
  return sent == 0 ? 0 : total + sent;
}

}  // namespace

int send_screen_part(DISPLAY& display, ScreenPart part, int player, NETWORK_MSG& buffer) {
  switch (part) {
    case part_header:
      return send_built(player, buffer, [&] { return build_header(display, buffer); });
    case part_guios:
      return send_built(player, buffer, [&] { return build_guios(display, buffer); });
    case part_creation_log:
      return send_built(player, buffer, [&] { return build_creation_log(buffer); });
    case part_start_lines: return send_start_lines(display, player, buffer);
  }
  return 0;
}

int send_screen(DISPLAY& display, int player, NETWORK_MSG& buffer) {
  const int header = send_screen_part(display, part_header, player, buffer);
  if (header == 0) return 0;
  long log = 0, guios = 0, draw = 0;
  if (!display.objects_not_owned) {
    log = send_screen_part(display, part_creation_log, player, buffer);
    if (log == 0) return 0;
    guios = send_screen_part(display, part_guios, player, buffer);
    if (guios == 0) return 0;
    draw = send_screen_part(display, part_start_lines, player, buffer);
    if (draw == 0) return 0;
  }
  const long total = header + log + guios + draw;
  char line[160];
  std::snprintf(line, sizeof line,
                "Screen sent: %ld bytes (%ld display, %d areas %ld, %d guios %ld, draw %ld )",
                total, long{header}, int{display.areas_allocated}, log,
                int{display.guios_allocated}, guios, draw);
  report_error(source_unit, __LINE__, line, severity_note);
  return int(total);
}
