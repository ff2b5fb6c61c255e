#pragma once
// The framing of messages on a connection: a 4-byte little-endian length, then that many bytes.
// A length is at least 1 and below frame_limit; anything else comes from a broken or hostile
// peer, and the reader refuses it before a byte of the body is stored.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t frame_limit = 50000;
constexpr int frame_header_size = 4;

// Whether a message of `length` bytes may be framed: 1 <= length < frame_limit.
constexpr bool is_frame_length(int64_t length) {
  return length >= 1 && length < frame_limit;
}

// The length bytes that go in front of a message of `length` bytes.
std::array<uint8_t, frame_header_size> frame_header(int32_t length);

// Takes one message at a time from the bytes of a connection, as they arrive in pieces.
class FrameReader {
 public:
  enum class Step { more, complete, bad_length };

  FrameReader();

  // Where the next bytes read go: the rest of the length, else the rest of the body.
  std::span<uint8_t> room();
  // Counts `count` bytes read into room(). complete when a whole message has arrived (read it
  // with message() before the next room()), bad_length when the length is not a frame length.
  Step took(size_t count);
  // The body of the message that completed last.
  std::span<const uint8_t> message() const { return {body_.data(), size_t(length_)}; }
  // The length that was refused.
  int32_t refused_length() const { return length_; }
  // Back to expecting the length of a new message.
  void restart();

 private:
  std::array<uint8_t, frame_header_size> header_{};
  size_t header_read_ = 0;
  std::vector<uint8_t> body_;
  int32_t length_ = 0;
  size_t body_read_ = 0;
  bool delivered_ = false;
};
