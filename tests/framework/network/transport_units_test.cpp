// The transport's platform-free units: the length framing, the list-server datagrams, the list of
// servers found and the settings, each as a table of cases, hostile ones among them.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/network/frame_reader.h"
#include "framework/network/list_server_datagrams.h"
#include "framework/network/server_list.h"
#include "framework/network/transport_settings.h"
#include "tests/common/test_environment.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The conversion to unsigned wraps negative values, so -5 becomes 0xFFFFFFFB and is laid out as FB
// FF FF FF.
Bytes le32(int64_t value) {
  const auto v = uint32_t(value);
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The length is given apart from the body and never checked against it, so a case can announce 10
// bytes and supply three.
Bytes framed(int64_t length, const Bytes& body) {
  Bytes bytes;
  bytes.reserve(4 + body.size());
  const Bytes header = le32(length);
  bytes.insert(bytes.end(), header.begin(), header.end());
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Feeds `stream` to a reader in pieces of at most `piece` bytes, as a connection hands them out.
struct Fed {
  std::vector<Bytes> messages;
  bool refused = false;
  // Means something only when `refused` is set.
  int32_t refused_length = 0;
  bool in_between = false;  // bytes arrived that do not make a whole message yet
};

// Plays the part of the socket: asks the reader for room, copies into it and reports how much was
// copied. It stops at the end of the stream or at the first refused length, whichever comes first.
Fed feed(const Bytes& stream, size_t piece) {
  FrameReader reader;
  Fed fed;
  size_t at = 0;
  while (at < stream.size() && !fed.refused) {
    const std::span<uint8_t> room = reader.room();
    // The reader's room limits the copy as well as the piece size. `took` reports one step per
    // call, so room that reached past the current message would let the start of the next be
    // swallowed with it.
    const size_t count = std::min({room.size(), piece, stream.size() - at});
    std::memcpy(room.data(), stream.data() + at, count);
    at += count;
    // Set for each piece and cleared only by a complete message. After a refusal it therefore
    // stays set, which is why the tests look at it only when nothing was refused.
    fed.in_between = true;
    switch (reader.took(count)) {
      case FrameReader::Step::more: break;
      case FrameReader::Step::complete:
        // Copied at once, because the following message passes through the same reader.
        fed.messages.emplace_back(reader.message().begin(), reader.message().end());
        fed.in_between = false;
        break;
      case FrameReader::Step::bad_length:
        fed.refused = true;
        fed.refused_length = reader.refused_length();
        EXPECT_TRUE(reader.room().empty()) << "nothing more may go into the body";
        break;
    }
  }
  return fed;
}

TEST(Framing, LengthGoesInFrontLittleEndian) {
  const auto header = [](int32_t length) {
    const auto bytes = frame_header(length);
    return Bytes(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(header(1), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(header(49999), (Bytes{0x4F, 0xC3, 0, 0}));
  // Together with the next two checks this pins the edges: 0 is out, 49999 is the last length
  // allowed and 50000 is the first one too long.
  EXPECT_FALSE(is_frame_length(0));
  EXPECT_TRUE(is_frame_length(49999));
  EXPECT_FALSE(is_frame_length(50000));
}

TEST(Framing, ReaderTakesMessagesInAnyPiecesAndRefusesHostileLengths) {
  const Bytes big(49999, 0xAB);
  struct Case {
    const char* what;
    Bytes stream;
    size_t expected_messages;
    bool refused;
    int32_t refused_length;
    // The stream ends partway through a length or a body. That is no refusal: the reader just goes
    // on waiting for more.
    bool cut_short;
  };
  // The refused lengths mostly bring a byte or two of body along, which must not come out as a
  // message. The first two entries are also used by index after the loop, so they have to keep
  // their places.
  const Case cases[] = {
      {"two messages back to back",
       [] {
         Bytes s = framed(3, {1, 2, 3});
         const Bytes t = framed(1, {9});
         s.insert(s.end(), t.begin(), t.end());
         return s;
       }(),
       2, false, 0, false},
      {"the longest message", framed(49999, big), 1, false, 0, false},
      {"zero length", framed(0, {}), 0, true, 0, false},
      {"negative length", framed(-5, {1, 2}), 0, true, -5, false},
      {"the limit itself", framed(50000, {1}), 0, true, 50000, false},
      {"a length far beyond", framed(0x7FFFFFFF, {1}), 0, true, 0x7FFFFFFF, false},
      {"body cut short", framed(10, {1, 2, 3}), 0, false, 0, true},
      {"length cut short", Bytes{5, 0}, 0, false, 0, true},
  };
  for (const Case& c : cases) {
    // Single bytes split every length and body, 3 does not divide the four bytes of a length, and
    // 100000 is more than the longest stream of 50003 bytes, so there only the reader's room
    // limits a copy. The outcome must be the same for all three.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{100000}}) {
      const Fed fed = feed(c.stream, piece);
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      EXPECT_EQ(fed.messages.size(), c.expected_messages);
      EXPECT_EQ(fed.refused, c.refused);
      if (c.refused) {
        EXPECT_EQ(fed.refused_length, c.refused_length);
      } else {
        EXPECT_EQ(fed.in_between, c.cut_short);
      }
    }
  }
  // The loop compares only counts; here the contents are checked too, with piece sizes it did not
  // use.
  const Fed two = feed(cases[0].stream, 2);
  ASSERT_EQ(two.messages.size(), 2u);
  EXPECT_EQ(two.messages[0], (Bytes{1, 2, 3}));
  EXPECT_EQ(two.messages[1], (Bytes{9}));
  EXPECT_EQ(feed(cases[1].stream, 4096).messages.at(0), big);
}

// Leaves out the terminating zero, so each case states for itself whether one follows.
Bytes text_bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Takes `a` by value and extends the copy, so an `answer` that is passed in can still be used by
// later cases.
Bytes joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ListServerDatagrams, AreTheTextAndA99ByteDescription) {
  EXPECT_EQ(list_request(), joined(text_bytes("MG3 LIST SERVER REQ"), {0}));
  const ServerDescription description{"Rovers' server", 2, 16};
  const Bytes answer = list_answer(description);
  // 19 characters of text and 99 bytes of description make 118. No zero stands between them, so
  // the description starts at byte 19.
  ASSERT_EQ(answer.size(), std::strlen("MG3 LIST SERVER ACK") + 99);
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 19), text_bytes("MG3 LIST SERVER ACK"));
  EXPECT_EQ(list_farewell(description).size(), answer.size());

  ServerDescription read;
  EXPECT_EQ(read_list_datagram(answer, &read), ListDatagram::answer);
  EXPECT_EQ(read, description);
  EXPECT_EQ(read_list_datagram(list_farewell(description), &read), ListDatagram::farewell);
  EXPECT_EQ(read, description);
  // A name too long for its field keeps its first 63 characters and its terminator.
  EXPECT_EQ(read_list_datagram(list_answer({std::string(100, 'x'), 0, 0}), &read),
            ListDatagram::answer);
  // 63 characters and the terminator put the name's field at 64 bytes; the other 37 of the 100 are
  // cut off.
  EXPECT_EQ(read.name, std::string(63, 'x'));
}

TEST(ListServerDatagrams, WhatIsNotOneOfThemIsOther) {
  const Bytes answer = list_answer({"Server", 1, 16});
  Bytes unterminated_name = answer;
  // Overwrites everything behind the text, including the name's terminator, so that a reader
  // looking for a zero would find none in the whole datagram.
  std::fill(unterminated_name.begin() + 19, unterminated_name.end(), uint8_t{'n'});
  struct Case {
    const char* what;
    Bytes datagram;
    ListDatagram kind;
  };
  // A request is judged by its text up to the first zero or the end, so the X in front of the zero
  // spoils it while bytes behind the zero do not. An answer needs its full 118 bytes: 117 are
  // refused, 121 are accepted with the surplus ignored.
  const Case cases[] = {
      {"request without its zero", text_bytes("MG3 LIST SERVER REQ"), ListDatagram::request},
      {"request with data after its zero", joined(text_bytes("MG3 LIST SERVER REQ"), {0, 'x', 'y'}),
       ListDatagram::request},
      {"request text differs before the zero", joined(text_bytes("MG3 LIST SERVER REQX"), {0}),
       ListDatagram::other},
      {"request text cut short", joined(text_bytes("MG3 LIST SERVER RE"), {0}),
       ListDatagram::other},
      {"lower case", joined(text_bytes("mg3 list server req"), {0}), ListDatagram::other},
      {"empty", {}, ListDatagram::other},
      {"answer without its description", text_bytes("MG3 LIST SERVER ACK"), ListDatagram::other},
      {"answer one byte short", Bytes(answer.begin(), answer.end() - 1), ListDatagram::other},
      {"answer with more after it", joined(answer, {1, 2, 3}), ListDatagram::answer},
      {"answer whose name fills its field", unterminated_name, ListDatagram::answer},
      {"farewell without its description", text_bytes("MG3 LIST SERVER BYE"), ListDatagram::other},
  };
  for (const Case& c : cases) {
    ServerDescription read;
    EXPECT_EQ(read_list_datagram(c.datagram, &read), c.kind) << c.what;
  }
  ServerDescription read;
  read_list_datagram(unterminated_name, &read);
  EXPECT_EQ(read.name, std::string(63, 'n')) << "the name never runs past its field";
}

Ipv4Address address(uint8_t last) {
  return Ipv4Address{{192, 168, 1, last}, 6667};
}

TEST(ServerList, KeepsNineServersOnceEachByTheAddressTheAnswerCameFrom) {
  ServerList list;
  // Stands in for the host lookup, so the test needs no network: every address resolves except the
  // one ending in 66.
  const auto resolves = [](const Ipv4Address& a) { return a.bytes[3] != 66; };
  for (uint8_t host = 1; host <= 9; ++host)
    EXPECT_TRUE(
        list.add_answer(address(host), {"Server " + std::to_string(host), 0, 16}, resolves));
  EXPECT_FALSE(list.add_answer(address(10), {"Tenth", 0, 16}, resolves)) << "the list is full";
  EXPECT_FALSE(list.add_answer(address(3), {"Again", 0, 16}, resolves)) << "listed already";
  ASSERT_EQ(list.servers().size(), 9u);
  // Servers stay in the order they were added, so host 3 is at index 2. The repeated answer did
  // not rename it to "Again".
  EXPECT_EQ(list.servers()[2].address, "192.168.1.3");
  EXPECT_EQ(list.servers()[2].description.name, "Server 3");

  EXPECT_TRUE(list.remove(address(3)));
  EXPECT_FALSE(list.remove(address(3)));
  // Removing host 3 made a place free, so a full list cannot be the reason for this refusal. The
  // tenth server, turned away before, fits in right after it.
  EXPECT_FALSE(list.add_answer(address(66), {"Nameless", 0, 16}, resolves))
      << "an address that resolves to no host";
  EXPECT_TRUE(list.add_answer(address(10), {"Tenth", 0, 16}, resolves));
  EXPECT_EQ(list.servers().size(), 9u);
}

TEST(Ipv4AddressText, ReadsOnlyFourDottedNumbersUpTo255) {
  Ipv4Address read;
  // The port comes from the second argument, not from the text, and `address_text` leaves it out
  // again.
  ASSERT_TRUE(parse_address("127.255.255.255", 6667, &read));
  EXPECT_EQ(read, (Ipv4Address{{127, 255, 255, 255}, 6667}));
  EXPECT_EQ(address_text(read), "127.255.255.255");
  // Covers too few numbers, an empty part, a trailing dot, a value above 255, signs, blanks at
  // either end, a leading zero and a host name. Each must be refused whole, not read as far as it
  // makes sense.
  for (const char* bad : {"", "127.0.0", "127.0.0.1.", "127.0.0.256", "127.0.0.-1", " 127.0.0.1",
                          "127.0.0.1 ", "localhost", "127..0.1", "0127.0.0.1", "+1.0.0.1"})
    EXPECT_FALSE(parse_address(bad, 1, &read)) << bad;
}

TEST(TransportSettingsFromEnvironment, OverrideTheDefaultsOrSayWhatIsWrong) {
  testing_support::ScopedEnvironment environment;
  // All three are cleared first, so that values set in the surrounding shell cannot pass for the
  // defaults.
  environment.set("MG3_NET_PORT", std::nullopt);
  environment.set("MG3_NET_LISTEN", std::nullopt);
  environment.set("MG3_NET_BROADCAST", std::nullopt);
  TransportSettings settings;
  std::string problem;
  ASSERT_TRUE(read_transport_settings(&settings, &problem));
  EXPECT_EQ(settings.port, 6667);
  EXPECT_TRUE(settings.broadcast_addresses.empty());

  environment.set("MG3_NET_PORT", "40123");
  environment.set("MG3_NET_LISTEN", "127.0.0.1");
  environment.set("MG3_NET_BROADCAST", "127.255.255.255,10.1.255.255");
  ASSERT_TRUE(read_transport_settings(&settings, &problem)) << problem;
  EXPECT_EQ(settings.port, 40123);
  EXPECT_EQ(settings.listen_address, (Ipv4Address{{127, 0, 0, 1}, 0}));
  // The broadcast addresses take on the port that was set, though their text names none, while the
  // listen address above keeps port 0.
  EXPECT_EQ(settings.broadcast_addresses,
            (std::vector<Ipv4Address>{{{127, 255, 255, 255}, 40123}, {{10, 1, 255, 255}, 40123}}));

  // 0 and 65536 lie just outside the usable ports, "66x" starts out as a number, and the trailing
  // comma leaves an empty second address.
  const struct {
    const char* name;
    const char* value;
  } bad[] = {{"MG3_NET_PORT", "0"},           {"MG3_NET_PORT", "65536"},
             {"MG3_NET_PORT", "66x"},         {"MG3_NET_PORT", "-1"},
             {"MG3_NET_LISTEN", "somewhere"}, {"MG3_NET_BROADCAST", "127.255.255.255,"},
             {"MG3_NET_BROADCAST", "1.2.3"}};
  for (const auto& setting : bad) {
    // A fresh scope for each case, on top of the valid values set above, so that one bad setting
    // at a time is the only thing wrong.
    testing_support::ScopedEnvironment one;
    one.set(setting.name, setting.value);
    TransportSettings untouched;
    problem.clear();
    EXPECT_FALSE(read_transport_settings(&untouched, &problem)) << setting.value;
    EXPECT_NE(problem.find(setting.name), std::string::npos) << problem;
    // For the listen and broadcast cases the environment still holds the valid port 40123, so this
    // shows that reading is all or nothing: even a good setting is not applied beside a bad one.
    EXPECT_EQ(untouched.port, 6667) << "nothing is taken from a setting that cannot be read";
  }
}

}  // namespace
