/*
 * Lengths are checked here before the buffer is asked, and the buffer's own get then moves the
 * position.
 */
#include "framework/network/received_fields.h"

#include "base/byte_io.h"

size_t ReceivedFields::left() const {
  return message_.message().size() - message_.position();
}

bool ReceivedFields::have(size_t width) {
  if (ok_ && left() < width) ok_ = false;
  return ok_;
}

bool ReceivedFields::take(uint8_t& value) {
  return have(1) && message_.get(value);
}

bool ReceivedFields::take(int8_t& value) {
  uint8_t byte = 0;
  if (!take(byte)) return false;
  value = static_cast<int8_t>(byte);
  return true;
}

bool ReceivedFields::take(int16_t& value) {
  return have(2) && message_.get(value);
}
bool ReceivedFields::take(uint16_t& value) {
  return have(2) && message_.get(value);
}
bool ReceivedFields::take(int32_t& value) {
  return have(4) && message_.get(value);
}
bool ReceivedFields::take(uint32_t& value) {
  return have(4) && message_.get(value);
}

int32_t ReceivedFields::block_count(size_t room) {
  if (!have(2)) return -1;
  // The count is only peeked at; get_text or get_block reads it again. Since have(2) passed,
  // left() - 2 cannot wrap: with 10 bytes left, a count of 8 fits and 9 fails.
  const uint16_t count = get_le_u16(message_.message().data() + message_.position());
  if (left() - 2 < count || count > room) {
    ok_ = false;
    return -1;
  }
  return count;
}

bool ReceivedFields::take_text(char* destination, size_t room) {
  const int32_t count = block_count(room);
  if (count < 0) return false;
  // The text must end in its zero, or it would run on past the destination when used.
  const uint8_t* bytes = message_.message().data() + message_.position() + 2;
  // An empty text still has a count of 1 for its zero. A count of 0 is refused first, which also
  // keeps the index from falling before the block.
  if (count == 0 || bytes[count - 1] != 0) {
    ok_ = false;
    return false;
  }
  if (!message_.get_text(destination, room)) ok_ = false;
  return ok_;
}

bool ReceivedFields::take_block(uint8_t* destination, size_t room, uint16_t& length) {
  if (block_count(room) < 0) return false;
  if (!message_.get_block(destination, room, &length)) ok_ = false;
  return ok_;
}
