/*
 * Holds the process's one set of buffer pointers, both null until installed.
 */
#include "framework/screens/message_writer.h"

DisplayMessageBuffers& display_message_buffers() {
  static DisplayMessageBuffers buffers;
  return buffers;
}
