#pragma once
// Reads the fields of a message that came from outside. Every field is checked against what is
// left of the message before it is read, so a short or hostile message is refused here, quietly,
// instead of as a box about the buffer. The first failure sticks: later reads fail too, so a
// caller may read a whole record and check once.

#include <cstddef>
#include <cstdint>

#include "framework/network/network_msg.h"

class ReceivedFields {
 public:
  explicit ReceivedFields(NETWORK_MSG& message) : message_(message) {}

  bool take(uint8_t& value);
  bool take(int8_t& value);
  bool take(int16_t& value);
  bool take(uint16_t& value);
  bool take(int32_t& value);
  bool take(uint32_t& value);
  // A text of at most `room` bytes with its zero.
  bool take_text(char* destination, size_t room);
  // A block of at most `room` bytes; `length` receives its size.
  bool take_block(uint8_t* destination, size_t room, uint16_t& length);

  bool ok() const { return ok_; }
  // The bytes not yet read.
  size_t left() const;

 private:
  // True when `width` more bytes are there; otherwise the reader fails.
  bool have(size_t width);
  // The count of the block at the read position when the block lies wholly in the message and
  // fits `room`, else -1 after failing.
  int32_t block_count(size_t room);

  NETWORK_MSG& message_;
  bool ok_ = true;
};
