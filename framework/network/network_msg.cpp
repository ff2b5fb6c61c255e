/*
 * Packs values into a fixed buffer and reads them back in the same order, since the data carries
 * no type marks. Numbers go little-endian in 1, 2 or 4 bytes; blocks and texts follow a two-byte
 * count. Writing and reading share one position, and receive() loads a message and sets it to the
 * start. Each operation checks its bounds first, reports a failure to the user and returns 0,
 * otherwise 1. A put that fails changes nothing in the message.
 */
#include "framework/network/network_msg.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "base/byte_io.h"
#include "framework/support/failure_reports.h"

namespace {

constexpr uint32_t count_width = 2;
// The largest length the two-byte count can hold.
constexpr size_t longest_block = std::numeric_limits<uint16_t>::max();

// A failure the user hears of: logged, shown titled "Error", the held button forgotten.
void network_report(const char* text, SourcePlace where) {
  report_user_error("network", where.line, text);
}

void network_report(const char* function, const char* what, SourcePlace where) {
  const std::string text = std::string("NETWORK_MSG::") + function + "() : " + what;
  network_report(text.c_str(), where);
}

// A pointer's low 32 bits, except that a pointer which is not null never goes as 0: the reader
// takes 0 to mean that there is none.
uint32_t pointer_number(const void* pointer) {
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  const auto number = static_cast<uint32_t>(address);
  // The address 0x100000000 has zero low bits and goes as 1, while 0x100000010 goes as 0x10.
  return number == 0 && address != 0 ? 1 : number;
}

// A field of 1, 2 or 4 bytes at `at`.
void store_field(uint8_t* at, uint32_t value, uint32_t width) {
  switch (width) {
    case 1: *at = static_cast<uint8_t>(value); break;
    case 2: put_le_u16(at, static_cast<uint16_t>(value)); break;
    default: put_le_u32(at, value); break;
  }
}
uint32_t load_field(const uint8_t* at, uint32_t width) {
  switch (width) {
    case 1: return *at;
    case 2: return get_le_u16(at);
    default: return get_le_u32(at);
  }
}

}  // namespace

NETWORK_MSG::NETWORK_MSG(uint32_t capacity) {
  // Without nothrow a failed allocation would throw and never reach the report below. The
  // parentheses zero the buffer.
  buffer_.reset(new (std::nothrow) uint8_t[capacity]());
  if (!buffer_) {
    report_fatal_error("network", __LINE__,
                       "NETWORK_MSG::NETWORK_MSG() : Unable to allocate network buffer");
  }
  capacity_ = capacity;
}

int NETWORK_MSG::put(char value) {
  return put_field(static_cast<uint8_t>(value), 1, "NETWORK_MSG::put(char) : Data full");
}
int NETWORK_MSG::put(unsigned char value) {
  return put_field(value, 1, "NETWORK_MSG::put(unsigned char) : Data full");
}
// Signed values travel as their bit pattern: -2 goes as 65534, and the cast in get brings -2 back.
int NETWORK_MSG::put(int16_t value) {
  return put_field(static_cast<uint16_t>(value), 2, "NETWORK_MSG::put(short) : Data full");
}
int NETWORK_MSG::put(uint16_t value) {
  return put_field(value, 2, "NETWORK_MSG::put(unsigned short) : Data full");
}
int NETWORK_MSG::put(int32_t value) {
  return put_field(static_cast<uint32_t>(value), 4, "NETWORK_MSG::put(long) : Data full");
}
int NETWORK_MSG::put(uint32_t value) {
  return put_field(value, 4, "NETWORK_MSG::put(unsigned long) : Data full");
}
int NETWORK_MSG::put(const void* value) {
  return put_field(pointer_number(value), 4, "NETWORK_MSG::put(void*) : Data full");
}

// The getters leave `value` as it was when the data runs out.
int NETWORK_MSG::get(char& value) {
  uint32_t field = 0;
  if (!get_field(&field, 1, "NETWORK_MSG::get(char) : Out of data")) return 0;
  value = static_cast<char>(field);
  return 1;
}
int NETWORK_MSG::get(unsigned char& value) {
  uint32_t field = 0;
  if (!get_field(&field, 1, "NETWORK_MSG::get(unsigned char) : Out of data")) return 0;
  value = static_cast<unsigned char>(field);
  return 1;
}
int NETWORK_MSG::get(int16_t& value) {
  uint32_t field = 0;
  if (!get_field(&field, 2, "NETWORK_MSG::get(short) : Out of data")) return 0;
  value = static_cast<int16_t>(field);
  return 1;
}
int NETWORK_MSG::get(uint16_t& value) {
  uint32_t field = 0;
  if (!get_field(&field, 2, "NETWORK_MSG::get(unsigned short) : Out of data")) return 0;
  value = static_cast<uint16_t>(field);
  return 1;
}
int NETWORK_MSG::get(int32_t& value) {
  uint32_t field = 0;
  if (!get_field(&field, 4, "NETWORK_MSG::get(long) : Out of data")) return 0;
  value = static_cast<int32_t>(field);
  return 1;
}
int NETWORK_MSG::get(uint32_t& value) {
  return get_field(&value, 4, "NETWORK_MSG::get(unsigned long) : Out of data");
}
int NETWORK_MSG::get(void*& value) {
  uint32_t field = 0;
  if (!get_field(&field, 4, "NETWORK_MSG::get(void*) : Out of data")) return 0;
  // The number is widened with zeros, so where pointers have 64 bits it need not be the address
  // that was put. What surely survives is whether it was null.
  value = reinterpret_cast<void*>(static_cast<uintptr_t>(field));
  return 1;
}

int NETWORK_MSG::put_block(const void* bytes, size_t length) {
  const Where where = Where::current();
  // Null is accepted with a length of 0, which writes a count of 0 and no bytes.
  if (bytes == nullptr && length > 0) {
    network_report("put_block", "block passed is null", where);
    return 0;
  }
  if (length > longest_block) {
    network_report("put_block", "Block longer than 65535 bytes", where);
    return 0;
  }
  // The count and the bytes go in together, so a message never ends in a count whose bytes
  // are missing.
  if (room_left() < count_width) {
    network_report("NETWORK_MSG::put(short) : Data full", where);
    return 0;
  }
  // The check above keeps this unsigned subtraction from wrapping round. With 10 bytes left, a
  // block of 8 still fits and one of 9 does not.
  if (room_left() - count_width < length) {
    network_report("put_block", "Data full", where);
    return 0;
  }
  put_le_u16(buffer_.get() + position_, static_cast<uint16_t>(length));
  // memcpy must not be given a null pointer even for no bytes, hence the test.
  if (length > 0) std::memcpy(buffer_.get() + position_ + count_width, bytes, length);
  position_ += count_width + static_cast<uint32_t>(length);
  // The message ends where the last write ended, so a put after a partial read drops the data that
  // was still unread.
  message_end_ = position_;
  return 1;
}

int NETWORK_MSG::get_block(void* destination, size_t room, uint16_t* length) {
  return take_block("get_block", destination, room, false, length);
}

int NETWORK_MSG::put_text(const char* text) {
  // Null goes as the empty text, a count of 1 and a single zero.
  if (text == nullptr) text = "";
  // The terminating zero is counted and sent, as get_text insists on it: "abc" has a count of 4
  // and takes 6 bytes.
  const size_t length = std::strlen(text) + 1;
  if (length > longest_block) {
    network_report("put_text", "Text longer than 65534 characters", Where::current());
    return 0;
  }
  return put_block(text, length);
}

int NETWORK_MSG::get_text(char* destination, size_t room) {
  return take_block("get_text", destination, room, true, nullptr);
}

int NETWORK_MSG::receive(std::span<const uint8_t> bytes) {
  // A message that is too large is refused before anything is copied, so the former contents and
  // position remain.
  if (bytes.size() > capacity_) {
    network_report("receive", "Message larger than the buffer", Where::current());
    return 0;
  }
  if (!bytes.empty()) std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  position_ = 0;
  message_end_ = static_cast<uint32_t>(bytes.size());
  return 1;
}

int NETWORK_MSG::put_field(uint32_t value, uint32_t width, const char* full, Where where) {
  if (room_left() < width) {
    network_report(full, where);
    return 0;
  }
  store_field(buffer_.get() + position_, value, width);
  position_ += width;
  message_end_ = position_;
  return 1;
}

int NETWORK_MSG::get_field(uint32_t* value, uint32_t width, const char* empty, Where where) {
  // On failure the position stays put, so the same bytes can still be read as a narrower field.
  if (data_left() < width) {
    network_report(empty, where);
    return 0;
  }
  *value = load_field(buffer_.get() + position_, width);
  position_ += width;
  return 1;
}

// Returns the count of the block at the position without moving past it, or -1 if the count or its
// bytes are incomplete. The wider signed result keeps -1 apart from every count up to 65535.
int32_t NETWORK_MSG::peek_block(const char* function) {
  const Where where = Where::current();
  if (data_left() < count_width) {
    network_report("NETWORK_MSG::get(short) : Out of data", where);
    return -1;
  }
  // The count comes from outside: it is believed only as far as the message goes.
  const uint16_t length = get_le_u16(buffer_.get() + position_);
  if (data_left() - count_width < length) {
    network_report(function, "Out of data", where);
    return -1;
  }
  return length;
}

int NETWORK_MSG::take_block(const char* function, void* destination, size_t room, bool is_text,
                            uint16_t* length) {
  const Where where = Where::current();
  const int32_t count = peek_block(function);
  if (count < 0) return 0;
  const uint8_t* bytes = buffer_.get() + position_ + count_width;
  // With the position at 10 and a count of 300, the next field starts at 312.
  const uint32_t next_field = position_ + count_width + static_cast<uint32_t>(count);
  // With no destination just an empty block passes; a text fails in any case, since it needs at
  // least its zero.
  if (destination == nullptr) room = 0;
  if (static_cast<size_t>(count) > room) {
    // A block that is whole but unusable is skipped, so the next read starts at the field after
    // it. A block cut short, refused by peek_block, leaves the position on its count.
    position_ = next_field;
    network_report(function, "Block larger than the buffer it is read into", where);
    return 0;
  }
  // Without its zero the text would run on past the end of the destination when it is used.
  if (is_text && (count == 0 || bytes[count - 1] != 0)) {
    position_ = next_field;
    network_report(function, "Text has no terminating zero", where);
    return 0;
  }
  if (count > 0) std::memcpy(destination, bytes, static_cast<size_t>(count));
  if (length != nullptr) *length = static_cast<uint16_t>(count);
  position_ = next_field;
  return 1;
}
