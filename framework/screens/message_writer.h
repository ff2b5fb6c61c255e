#pragma once
// The two process-wide message buffers that a display writes: the screen buffer, into which a
// screen is serialised for a remote player, and the creation log, which records every area
// created since the last clear. The message buffer of the network layer fills these; the display
// only needs to empty them and append little-endian values, so it sees them through this.

#include <cstdint>

class MessageWriter {
 public:
  virtual ~MessageWriter() = default;

  // Empties the buffer: the next put writes its first byte.
  virtual void reset() = 0;
  virtual void put_uint8(uint8_t value) = 0;
  virtual void put_int16(int16_t value) = 0;
  virtual void put_uint16(uint16_t value) = 0;
  virtual void put_uint32(uint32_t value) = 0;
  // A 16-bit count followed by that many bytes.
  virtual void put_block(const uint8_t* bytes, int16_t count) = 0;
};

struct DisplayMessageBuffers {
  MessageWriter* screen_buffer = nullptr;  // none: nothing is written
  MessageWriter* creation_log = nullptr;
};

// The buffers in use; the caller that installs them keeps them alive.
DisplayMessageBuffers& display_message_buffers();
