/*
 * Constructs each buffer on its first call and returns that same object afterwards.
 */
#include "framework/screens/display_buffers.h"

NETWORK_MSG& screen_buffer() {
  static NETWORK_MSG buffer(screen_buffer_capacity);
  return buffer;
}

NETWORK_MSG& creation_log() {
  static NETWORK_MSG buffer(creation_log_capacity);
  return buffer;
}
