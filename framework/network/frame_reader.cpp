/*
 * Assembles one length-prefixed message from a byte stream: the caller fills the span from room()
 * and reports the amount to took(), until a step other than more. A finished body stays readable
 * until the next room() starts afresh. After a refused length room() is empty until restart().
 */
#include "framework/network/frame_reader.h"

std::array<uint8_t, frame_header_size> frame_header(int32_t length) {
  const auto value = uint32_t(length);
  return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

FrameReader::FrameReader() : body_(size_t(frame_limit)) {}

void FrameReader::restart() {
  header_read_ = 0;
  length_ = 0;
  body_read_ = 0;
  delivered_ = false;
}

std::span<uint8_t> FrameReader::room() {
  if (delivered_) restart();
  if (header_read_ < header_.size()) return std::span<uint8_t>(header_).subspan(header_read_);
  if (!is_frame_length(length_)) return {};  // refused: nothing more is read into the body
  return std::span<uint8_t>(body_).subspan(body_read_, size_t(length_) - body_read_);
}

// The count must not exceed the size of the span room() gave.
FrameReader::Step FrameReader::took(size_t count) {
  if (header_read_ < header_.size()) {
    header_read_ += count;
    if (header_read_ < header_.size()) return Step::more;
    // Lowest byte first: 0x10 0x27 0 0 gives 10000.
    length_ = int32_t(uint32_t(header_[0]) | uint32_t(header_[1]) << 8 |
                      uint32_t(header_[2]) << 16 | uint32_t(header_[3]) << 24);
    return is_frame_length(length_) ? Step::more : Step::bad_length;
  }
  body_read_ += count;
  if (body_read_ < size_t(length_)) return Step::more;
  delivered_ = true;
  return Step::complete;
}
