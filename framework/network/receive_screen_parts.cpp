// Rebuilding a screen that a peer sends: its header, its areas, its guios and the end mark.
// Every part is read and checked whole before anything of it is built.

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/network/area_records.h"
#include "framework/network/guio_record.h"
#include "framework/network/peer_colour.h"
#include "framework/network/received_name.h"
#include "framework/network/screen_receiver.h"
#include "framework/network/screen_transport.h"
#include "framework/screens/display.h"
#include "framework/screens/display_buffers.h"
#include "framework/screens/screen_host.h"

namespace {

bool is_count(int16_t count, int most) {
  // The count is signed on arrival: the bytes FF FF give -1, which the upper limit alone would let
  // through. Zero is a valid count.
  return count >= 0 && count <= most;
}

// The local name of a picture guio's file, or nothing when the peer's name leads elsewhere or
// does not fit a guio's text.
std::optional<std::string> local_picture_name(const char* name) {
  std::optional<std::string> local = local_name_for_received(name, ReceivedFileKind::picture);
  if (local && local->size() >= size_t{guio_text_capacity}) return std::nullopt;
  return local;
}

// Asks the peer for the rest of the screen, which starts with its creation log.
void request_rest_of_screen(int player) {
  // The request overwrites whatever the shared screen buffer held, so a caller must have taken
  // what it needs from there first. The message is two bytes, its type and the part wanted.
  NETWORK_MSG& request = screen_buffer();
  request.reset();
  request.put(static_cast<unsigned char>(message_part_request));
  request.put(static_cast<unsigned char>(part_creation_log));
  transmit(player, request);
}

}  // namespace

int16_t receive_header(DISPLAY& display, ReceivedFields& fields, int player) {
  char name[received_name_room] = {};
  uint8_t peer_565 = 0, hot_key = 0;
  int16_t areas = 0, guios = 0, hot_key_guio = no_object;
  if (!fields.take_text(name, sizeof name) || !fields.take(peer_565) || !fields.take(areas) ||
      !fields.take(guios) || !fields.take(hot_key) || !fields.take(hot_key_guio))
    return refuse_message("screen header cut short", __LINE__);
  if (!is_count(areas, areas_allocatable) || !is_count(guios, guios_allocatable))
    return refuse_message("screen header announces more than the pools hold", __LINE__);
  // The guios do not exist yet, so the index is held against the announced count: with 5 guios, 0
  // to 4 and no_object pass.
  if (hot_key_guio != no_object && (hot_key_guio < 0 || hot_key_guio >= guios))
    return refuse_message("hot key names no guio of the screen", __LINE__);
  // An empty name comes back as an empty string, not as nothing, so a screen without a background
  // is accepted.
  const std::optional<std::string> background =
      local_name_for_received(name, ReceivedFileKind::picture);
  if (!background)
    return refuse_message("background name leads outside the picture folder", __LINE__);

  // Nothing is refused past this point, so a bad header leaves the present screen standing. The
  // new values are set after the clearing, which therefore cannot undo them.
  display.clear_display(1);
  display.peer_connection = player;
  display.expected_areas = areas;
  display.expected_guios = guios;
  display.peer_colours = peer_565 ? peer_colours_565 : peer_colours_555;
  display.hot_key = hot_key;
  display.hot_key_guio = hot_key_guio;
  display.complete = 0;
  if (ScreenHost* host = screen_host()) host->set_background_name(background->c_str());
  // The request goes out last, when the counts and the colour layout that the later parts are
  // checked and converted with are in place.
  request_rest_of_screen(player);
  return received_nothing;
}

int16_t receive_creation_log(DISPLAY& display, ReceivedFields& fields) {
  // A display that does not own its objects must not have them rebuilt, so the part is passed over
  // unread and counts as handled.
  if (display.objects_not_owned) return received_nothing;
  if (display.areas_allocated != 0)
    return refuse_message("areas received for a screen that has them", __LINE__);
  std::vector<AreaRecord> records;
  if (!take_area_records(fields, records))
    return refuse_message("area record cut short or with an impossible grid", __LINE__);
  if (int(records.size()) < display.expected_areas)
    return refuse_message("creation log holds fewer areas than announced", __LINE__);
  // Surplus records are dropped: with 3 areas announced and 5 in the log, the first 3 are built.
  // The check above ensures that this only ever shortens the list and never adds empty records.
  records.resize(size_t(display.expected_areas));
  // Owners are guios that arrive after the areas, so they too are held against the announced
  // count. The separate pass means that a bad last record leaves no area added.
  for (const AreaRecord& record : records) {
    if (record.owner != no_object && (record.owner < 0 || record.owner >= display.expected_guios))
      return refuse_message("menu area owned by no guio of the screen", __LINE__);
  }
  for (const AreaRecord& record : records) {
    AreaRequest request = record.request();
    request.colour = colour_from_peer(request.colour, display.peer_colours);
    display.add_area(request.x1, request.y1, request.x2, request.y2, request.columns,
                     request.column_weights, request.rows, request.row_weights, request.flags,
                     request.colour, request.owner);
  }
  return received_nothing;
}

int16_t receive_guios(DISPLAY& display, ReceivedFields& fields) {
  if (display.objects_not_owned) return received_nothing;
  if (display.guios_allocated != 0)
    return refuse_message("guios received for a screen that has them", __LINE__);
  std::vector<GuioRecord> records(size_t(display.expected_guios));
  // This loop only reads and checks; the guios are added in the second loop, so a refusal at any
  // record leaves the screen without a single new guio.
  for (int index = 0; index < display.expected_guios; ++index) {
    if (!take_guio_record(fields, records, index))
      return refuse_message("guio record cut short or naming a later guio", __LINE__);
    GuioRecord& record = records[size_t(index)];
    // This looks up the areas already built, so the creation log has to be handled before the
    // guios.
    if (record.area != no_object && !display.area_at(record.area))
      return refuse_message("guio in an area the screen does not have", __LINE__);
    if (record.flags & guio_picture) {
      const std::optional<std::string> local = local_picture_name(record.text);
      if (!local) return refuse_message("picture name leads outside the picture folder", __LINE__);
      // The local name replaces the peer's in the record, so the loop that builds the guios never
      // sees the name as it was sent.
      copy_guio_text(record.text, local->c_str());
    }
  }
  const int32_t peer = display.peer_colours;
  for (const GuioRecord& record : records) {
    const int16_t index = display.add_guio(
        record.flags, record.x1, record.y1, record.x2, record.y2, record.column, record.row,
        record.style, colour_from_peer(record.colour, peer),
        colour_from_peer(record.highlight_colour, peer), record.text_format, record.font,
        colour_from_peer(record.text_colour, peer), static_cast<const char*>(record.text),
        record.max_length, record.action, record.user_data, record.area);
    GUIO* guio = display.guio_at(index);
    // When add_guio gives no index of a guio, this record is skipped and the rest are still added.
    if (!guio) continue;
    // The value belongs to the peer and is kept as a plain number; it is not an address on this
    // machine.
    guio->peer_value = int32_t(record.user_buffer);
    // The colour came as the sender shows it, already shaded.
    guio->shade_pending = 0;
  }
  return received_nothing;
}

int16_t receive_complete(DISPLAY& display) {
  if (display.objects_not_owned) return received_nothing;
  display.complete = 1;
  display.display_screen(-1, -1, -1, -1);
  return received_nothing;
}

int16_t receive_part_request(DISPLAY& display, ReceivedFields& fields, int player) {
  uint8_t part = 0;
  if (!fields.take(part)) return refuse_message("part request cut short", __LINE__);
  // The byte becomes a ScreenPart only after this check, with part_start_lines as the highest
  // value let through.
  if (part > part_start_lines) return refuse_message("request for an unknown part", __LINE__);
  // The answer is built in the shared screen buffer, so `part` has to be read before this call.
  send_screen_part(display, static_cast<ScreenPart>(part), player, screen_buffer());
  return received_nothing;
}
