// The framing of a connection: the bytes a peer sends, taken apart into messages as they arrive.
// The input is the byte stream. It is read three ways, as a socket may hand it over: as much as
// the reader has room for at a time, one byte at a time, and in pieces of changing sizes. Each
// way must deliver the same messages, and the same as the stream's plain reading (a length, then
// that many bytes), and must refuse the same bad length.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/byte_io.h"
#include "framework/network/frame_reader.h"

namespace {

struct Deliveries {
  std::vector<std::vector<uint8_t>> messages;
  std::optional<int32_t> refused;  // the bad length that ended the stream
  bool operator==(const Deliveries&) const = default;
};

// The stream read by its definition.
Deliveries plain_reading(std::span<const uint8_t> stream) {
  Deliveries read;
  while (stream.size() >= size_t(frame_header_size)) {
    const int32_t length = get_le_i32(stream.data());
    if (!is_frame_length(length)) {
      read.refused = length;
      break;
    }
    stream = stream.subspan(frame_header_size);
    if (stream.size() < size_t(length)) break;
    read.messages.emplace_back(stream.begin(), stream.begin() + length);
    stream = stream.subspan(size_t(length));
  }
  return read;
}

// The stream handed to a reader in pieces of at most piece(n) bytes for the n-th piece.
Deliveries read_in_pieces(std::span<const uint8_t> stream,
                          const std::function<size_t(size_t)>& piece) {
  Deliveries read;
  FrameReader reader;
  for (size_t n = 0; !stream.empty(); ++n) {
    const std::span<uint8_t> room = reader.room();
    if (room.empty()) std::abort();  // a reader that is not refusing always has room
    const size_t taken = std::min({room.size(), stream.size(), std::max<size_t>(piece(n), 1)});
    std::copy_n(stream.begin(), taken, room.begin());
    stream = stream.subspan(taken);
    switch (reader.took(taken)) {
      case FrameReader::Step::more: break;
      case FrameReader::Step::complete:
        read.messages.emplace_back(reader.message().begin(), reader.message().end());
        break;
      case FrameReader::Step::bad_length: read.refused = reader.refused_length(); return read;
    }
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> stream(data, size);
  const Deliveries expected = plain_reading(stream);
  const size_t all = size;
  const bool same =
      read_in_pieces(stream, [all](size_t) { return all; }) == expected &&
      read_in_pieces(stream, [](size_t) { return size_t{1}; }) == expected &&
      read_in_pieces(stream, [](size_t n) { return (n * 7919) % 13 + 1; }) == expected;
  if (!same) std::abort();
  return 0;
}
