// Taking a received message apart field by field, as every reader of the screen stream does. The
// input's first byte counts the reads that follow it, one byte each (which get, and how much room
// a block or a text is read into); the rest is the message. Each read is made twice: on a buffer
// that held only this message, and on one that held a longer message before, whose leftovers must
// never show. A refused read must leave the value and the position as they were, a text must end
// in its zero, and a read must never pass the end of the message.

#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "framework/network/frame_reader.h"
#include "framework/network/network_msg.h"
#include "fuzz/common/fuzz_support.h"

namespace {

constexpr std::array<size_t, 16> rooms = {0,  1,  2,   3,   4,   5,    8,     16,
                                          31, 64, 255, 256, 260, 1000, 50000, 65535};
constexpr uint8_t poison = 0xA5;

void check(bool holds) {
  if (!holds) std::abort();
}

// What one read gave: its answer, the bytes it wrote and the position after it.
struct Outcome {
  int answer = 0;
  std::vector<uint8_t> value;
  uint32_t position = 0;
  bool operator==(const Outcome&) const = default;
};

template <typename Field>
Outcome read_field(NETWORK_MSG& message) {
  Field value{};
  std::memset(&value, poison, sizeof value);
  const Field before = value;
  const uint32_t start = message.position();
  Outcome outcome{message.get(value), std::vector<uint8_t>(sizeof value), message.position()};
  std::memcpy(outcome.value.data(), &value, sizeof value);
  if (outcome.answer)
    check(outcome.position == start + (sizeof value == 8 ? 4 : sizeof value));
  else
    check(outcome.position == start && std::memcmp(&value, &before, sizeof value) == 0);
  return outcome;
}

// A block or a text into `room` bytes, with its count when it is a block.
Outcome read_block(NETWORK_MSG& message, size_t room, bool text) {
  std::vector<uint8_t> destination(room, poison);
  uint16_t length = 0xFFFF;
  const uint32_t start = message.position();
  char* into = reinterpret_cast<char*>(destination.data());
  Outcome outcome;
  outcome.answer = text ? message.get_text(into, room) : message.get_block(into, room, &length);
  outcome.position = message.position();
  if (outcome.answer && text) check(std::memchr(into, 0, room) != nullptr);
  if (outcome.answer && !text) check(length <= room && outcome.position == start + 2 + length);
  if (!outcome.answer) check(destination == std::vector<uint8_t>(room, poison));
  outcome.value = std::move(destination);
  return outcome;
}

Outcome read(NETWORK_MSG& message, uint8_t choice) {
  const size_t room = rooms[choice >> 4];
  switch (choice & 0x0F) {
    case 0: return read_field<char>(message);
    case 1: return read_field<unsigned char>(message);
    case 2: return read_field<int16_t>(message);
    case 3: return read_field<uint16_t>(message);
    case 4: return read_field<int32_t>(message);
    case 5: return read_field<uint32_t>(message);
    case 6: return read_field<void*>(message);
    case 7: return read_block(message, room, false);
    default: return read_block(message, room, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::scratch_folder();  // sends the message log nowhere
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> input(data, size);
  const std::span<const uint8_t> reads = input.subspan(1, std::min<size_t>(input[0], size - 1));
  const std::span<const uint8_t> body = input.subspan(1 + reads.size());
  if (body.size() >= size_t(frame_limit)) return 0;

  NETWORK_MSG fresh(frame_limit);
  static NETWORK_MSG reused(frame_limit);
  const std::vector<uint8_t> longer(frame_limit - 1, poison);
  check(reused.receive(longer) == 1);
  check(fresh.receive(body) == 1 && reused.receive(body) == 1);
  for (uint8_t choice : reads) {
    check(read(fresh, choice) == read(reused, choice));
    check(fresh.position() <= body.size());
  }
  return 0;
}
