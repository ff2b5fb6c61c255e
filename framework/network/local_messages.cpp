// The messages that the screen manager's change routines hand to a local display.

#include "framework/network/screen_transmission.h"
#include "framework/screens/guio.h"

namespace {

// A text as long as a guio holds, so that a receiver never refuses what was built here.
void put_guio_text(NETWORK_MSG& message, const char* text) {
  char kept[guio_text_capacity];
  copy_guio_text(kept, text);
  message.put_text(kept);
}

void start(NETWORK_MSG& message, ScreenMessage type) {
  message.reset();
  message.put(static_cast<unsigned char>(type));
}

}  // namespace

void build_status_message(NETWORK_MSG& message, int32_t done, int32_t total, const char* text) {
  start(message, message_status);
  message.put(done);
  message.put(total);
  put_guio_text(message, text);
}

void build_text_change(NETWORK_MSG& message, int16_t guio, const char* text) {
  start(message, message_change);
  message.put(guio);
  message.put(static_cast<unsigned char>(element_text));
  put_guio_text(message, text);
}

void build_redisplay(NETWORK_MSG& message) {
  start(message, message_redisplay);
}

void build_scroll_change(NETWORK_MSG& message, int16_t area, int32_t line) {
  start(message, message_scroll_change);
  message.put(area);
  message.put(line);
}
