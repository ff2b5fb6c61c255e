#pragma once
// Screen transmission tests: a display fixture with a transport that keeps what is sent, so that
// a test can hand it on to a second display as a peer would.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/network/screen_transmission.h"
#include "tests/framework/screens/screens_fixture.h"

// Keeps every message sent; fails every send while `failing` is set.
class LoopbackTransport : public ScreenTransport {
 public:
  struct Sent {
    int player;
    std::vector<uint8_t> bytes;
  };

  int send(int player, std::span<const uint8_t> message) override {
    if (failing) return 0;
    sent.push_back({player, {message.begin(), message.end()}});
    return int(message.size());
  }

  // The messages sent so far, forgotten here.
  std::vector<Sent> take() { return std::exchange(sent, {}); }

  std::vector<Sent> sent;
  bool failing = false;
};

class StreamTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    set_screen_transport(&transport_);
  }
  void TearDown() override {
    set_screen_transport(nullptr);
    set_screen_stream_hooks({});
    ScreensTest::TearDown();
  }

  // Hands `bytes` to `to` as a message from `player`; what receive_message answered.
  static int16_t deliver(DISPLAY& to, std::span<const uint8_t> bytes, int player = 1) {
    static NETWORK_MSG message(screen_buffer_capacity);
    message.receive(bytes);
    return receive_message(to, message, player);
  }
  static void deliver_all(DISPLAY& to, const std::vector<LoopbackTransport::Sent>& messages) {
    for (const auto& message : messages) deliver(to, message.bytes);
  }

  // Every line of the message log joined, so that texts with line breaks can be found.
  std::string log_text() const {
    std::string text;
    for (const std::string& line : log()) text += line + "\n";
    return text;
  }
  bool log_has(const std::string& text) const { return log_text().find(text) != std::string::npos; }

  // The back surface's picture of the screen.
  std::vector<uint16_t> screen_pixels() const {
    std::vector<uint16_t> pixels;
    pixels.reserve(size_t{1280} * 800);
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 1280; ++x) pixels.push_back(back().pixel(x, y));
    return pixels;
  }

  LoopbackTransport transport_;
};

// Little-endian message bytes put together by hand.
class Bytes {
 public:
  Bytes& u8(int value) {
    bytes_.push_back(uint8_t(value));
    return *this;
  }
  Bytes& i16(int value) { return u8(value & 0xFF).u8((value >> 8) & 0xFF); }
  Bytes& i32(int64_t value) { return i16(int(value & 0xFFFF)).i16(int((value >> 16) & 0xFFFF)); }
  // A text as a block that counts its zero.
  Bytes& text(const std::string& value) {
    i16(int(value.size()) + 1);
    for (char c : value) u8(c);
    return u8(0);
  }
  operator std::span<const uint8_t>() const { return bytes_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
