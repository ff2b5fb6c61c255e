#pragma once
// The byte buffer in which every message of the screen framework is built and read: a fixed
// capacity and one position, which is the write position while a message is built and the read
// position while it is taken apart. Fields are little-endian, with no padding and no type tags.
//
// The buffer holds one message: every put ends it at the write position, and a received message
// ends where its bytes end. Reads stop there, so a hostile or short message can never make a get
// return the leftovers of an earlier, longer one. A failed put or get reports and leaves the
// value, the position and the message as they were; what follows goes on being built or read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/source_place.h"

class NETWORK_MSG {
 public:
  // A buffer of `capacity` bytes, empty. Without memory for it the program cannot go on: the
  // failure is fatal.
  explicit NETWORK_MSG(uint32_t capacity);
  NETWORK_MSG(const NETWORK_MSG&) = delete;
  NETWORK_MSG& operator=(const NETWORK_MSG&) = delete;

  // Back to the start, before the first put of a message or the first get of one.
  void reset() { position_ = 0; }

  // Each appends the value: 1, 2 or 4 bytes. 1, or 0 after "Data full" when it does not fit.
  int put(char value);
  int put(unsigned char value);
  int put(int16_t value);
  int put(uint16_t value);
  int put(int32_t value);
  int put(uint32_t value);
  // A pointer goes as a 32-bit number that nobody dereferences; only whether it is null is
  // certain to survive.
  int put(const void* value);
  // Each of these would otherwise pass silently as another width.
  int put(bool) = delete;
  int put(signed char) = delete;
  int put(long) = delete;
  int put(unsigned long) = delete;
  int put(long long) = delete;
  int put(unsigned long long) = delete;

  // Each reads the next value into `value`. 1, or 0 after "Out of data" with `value` unchanged.
  int get(char& value);
  int get(unsigned char& value);
  int get(int16_t& value);
  int get(uint16_t& value);
  int get(int32_t& value);
  int get(uint32_t& value);
  int get(void*& value);

  // Appends a 16-bit count and that many bytes, both or neither. 0 after a report when they do
  // not fit, the count exceeds 65535, or `bytes` is null.
  int put_block(const void* bytes, size_t length);
  // Reads a block into `destination`, which has room for `room` bytes, and its count into
  // `length` when given. A block that does not lie wholly in the message is refused as "Out of
  // data" and nothing moves. A block larger than `room` is refused and stepped over, so the
  // fields after it are still read in their places. On refusal the destination is unchanged.
  int get_block(void* destination, size_t room, uint16_t* length = nullptr);

  // A text is a block that counts and carries its terminating zero; null is sent as empty.
  int put_text(const char* text);
  // Reads a text into `destination` of `room` bytes, zero included. Refused like get_block, and
  // also (stepped over) when the block does not end in a zero byte.
  int get_text(char* destination, size_t room);

  // Takes a message that arrived from outside: position 0 and the message those bytes. 0 after a
  // report when they do not fit the buffer.
  int receive(std::span<const uint8_t> bytes);

  // The message held, as it is to be sent.
  std::span<const uint8_t> message() const { return {buffer_.get(), message_end_}; }
  uint32_t position() const { return position_; }
  uint32_t capacity() const { return capacity_; }

 private:
  using Where = SourcePlace;

  int put_field(uint32_t value, uint32_t width, const char* full, Where where = Where::current());
  int get_field(uint32_t* value, uint32_t width, const char* empty, Where where = Where::current());
  // The count of the block at the position when it lies wholly in the message, else -1 after
  // the report; the position is not moved.
  int32_t peek_block(const char* function);
  int take_block(const char* function, void* destination, size_t room, bool is_text,
                 uint16_t* length);
  uint32_t room_left() const { return capacity_ - position_; }
  uint32_t data_left() const { return message_end_ - position_; }

  std::unique_ptr<uint8_t[]> buffer_;
  uint32_t position_ = 0;
  uint32_t capacity_ = 0;
  uint32_t message_end_ = 0;
};
