// The transport over real sockets on loopback, in one process: framed messages both ways, the
// list-server request, answer and goodbye, and peers that break the framing or vanish.

#include "framework/network/transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/support/failure_reports.h"
#include "tests/framework/support/support_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Port 0 leaves the choice of port to the system when this is bound. Tests that talk to the server
// copy the address and fill in `settings_.port` first.
const Ipv4Address loopback{{127, 0, 0, 1}, 0};
const Ipv4Address loopback_broadcast{{127, 255, 255, 255}, 0};

// Global because the failure handler is a plain function and cannot carry the fixture with it.
// SetUp empties it, so a test sees only its own boxes.
std::vector<std::string> boxes;
void record_box(const char* title, const char* text) {
  boxes.push_back(std::string(title) + ": " + text);
}

// A port free for both a stream and a datagram socket, chosen by the system.
uint16_t free_port() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    TCPIP probe;
    Ipv4Address bound;
    const int listener = probe.open_listener(loopback);
    if (listener < 0 || !probe.listener_address(listener, &bound)) continue;
    if (probe.open_datagram(Ipv4Address{{0, 0, 0, 0}, bound.port}, false) >= 0) return bound.port;
  }
  ADD_FAILURE() << "no free port";
  return 0;
}

// Calls `step` until `done` holds, for at most a few seconds (a guard against a hang, not a
// measure of speed).
bool keep_polling(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // `done` is asked before each step, so a condition that already holds costs no step and no
  // sleep. It may also do the work itself, as the tests that poll inside `done` rely on.
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs the server in the test's own thread: nothing is accepted, read or answered until a test
// calls poll_server, so each wait has to poll the side it expects something from.
class TransportTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    boxes.clear();
    set_failure_handlers({record_box, nullptr, nullptr});
    settings_.port = free_port();
    settings_.listen_address = loopback;
    Ipv4Address broadcast = loopback_broadcast;
    broadcast.port = settings_.port;
    // The broadcast goes to the port the server listens on; with any other port a client's request
    // would never reach it.
    settings_.broadcast_addresses = {broadcast};
    server_ = std::make_unique<Transport>(settings_);
    // The callbacks are in place before the server starts, so that no player can join or leave
    // unrecorded.
    server_->set_player_joined([this](int player) { joined_.push_back(player); });
    server_->set_player_left([this](int player) { left_.push_back(player); });
    ASSERT_TRUE(server_->start_server({"Test server", 0, 16}));
  }

  // Polls the server once, keeping what it delivers.
  void poll_server() {
    int source = -1;
    // Drains whatever is waiting, not just one message. `message_` is filled anew by each poll, so
    // its bytes are copied out before the next one.
    while (server_->poll(message_, &source)) {
      const auto bytes = message_.message();
      received_.push_back({source, Bytes(bytes.begin(), bytes.end())});
    }
  }

  // A client connected and seen by the server: its slot.
  int join(Transport& client) {
    EXPECT_TRUE(client.connect_to_server("127.0.0.1", 5000));
    // The count is taken before the first poll after connecting. The server notices the client
    // only while polling, so the join cannot slip in ahead of it.
    const size_t before = joined_.size();
    EXPECT_TRUE(keep_polling([&] { poll_server(); }, [&] { return joined_.size() > before; }));
    return joined_.empty() ? -1 : joined_.back();
  }

  bool log_has(const std::string& text) const {
    return read_file("msg.out").find(text) != std::string::npos;
  }

  struct Received {
    int source;
    Bytes bytes;
  };

  TransportSettings settings_;
  std::unique_ptr<Transport> server_;
  NETWORK_MSG message_{frame_limit};
  std::vector<int> joined_;
  std::vector<int> left_;
  std::vector<Received> received_;
};

TEST_F(TransportTest, FramedMessagesTravelBothWays) {
  Transport client(settings_);
  ASSERT_EQ(join(client), 1);
  // The smallest exchange: three bytes to slot 0, which is the server as a client sees it. The
  // server reports them as coming from slot 1, the one `join` returned.
  const Bytes hello{19, 4, 0};
  ASSERT_EQ(client.send_message(hello.data(), int32_t(hello.size()), 0), 1);
  ASSERT_TRUE(keep_polling([&] { poll_server(); }, [&] { return !received_.empty(); }));
  EXPECT_EQ(received_[0].source, 1);
  EXPECT_EQ(received_[0].bytes, hello);

  Bytes longest(49999);
  // The pattern repeats only every 256 bytes, since 7 and 256 share no factor; byte 37 is 259 -
  // 256 = 3. Lost or swapped pieces therefore show up in the comparison, which a constant filling
  // would hide.
  for (size_t i = 0; i < longest.size(); ++i) longest[i] = uint8_t(i * 7);
  ASSERT_EQ(server_->send_message(longest.data(), int32_t(longest.size()), 1), 1);
  NETWORK_MSG at_client(frame_limit);
  int source = -1;
  // The poll sits in the condition so that waiting stops at the very call that delivers; a further
  // poll could replace the contents of `at_client`.
  ASSERT_TRUE(keep_polling([] {}, [&] { return client.poll(at_client, &source) == 1; }));
  EXPECT_EQ(source, 0);
  EXPECT_EQ(Bytes(at_client.message().begin(), at_client.message().end()), longest);
}

TEST_F(TransportTest, LengthsOutOfRangeAndMissingPeersAreRefused) {
  Transport client(settings_);
  const Bytes byte{1};
  EXPECT_EQ(client.send_message(byte.data(), 1, 0), 0) << "not connected";
  ASSERT_EQ(join(client), 1);
  const Bytes too_big(50000);
  EXPECT_EQ(server_->send_message(too_big.data(), 50000, 1), 0);
  EXPECT_TRUE(log_has("send() : Network message to big"));
  // Has to be checked before the next two sends, because those do raise boxes and the list only
  // grows.
  EXPECT_TRUE(boxes.empty()) << "a message too big is only logged";
  EXPECT_EQ(server_->send_message(byte.data(), 0, 1), 0);
  EXPECT_EQ(server_->send_message(byte.data(), -3, 1), 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Error: Send called with zero length",
                                             "Error: Send called with zero length"}));
  // Slot 2 is merely vacant, while 17 and -1 try numbers beyond both ends of the slots in use.
  // Each is answered with 0, like the refused lengths above.
  EXPECT_EQ(server_->send_message(byte.data(), 1, 2), 0) << "nobody in slot 2";
  EXPECT_EQ(server_->send_message(byte.data(), 1, 17), 0);
  EXPECT_EQ(server_->send_message(byte.data(), 1, -1), 0);
  EXPECT_EQ(server_->send(1, too_big), 0) << "the screen transmission's way in";
  // The same slot still takes a valid message after all these refusals, so none of them cost the
  // player the connection.
  EXPECT_EQ(server_->send(1, byte), 1);
}

TEST_F(TransportTest, ARefusedConnectionSaysItWasRefused) {
  // A port that was just listened on and is closed now: nobody takes the connection.
  Ipv4Address closed = loopback;
  {
    TCPIP listening;
    const int listener = listening.open_listener(closed);
    ASSERT_GE(listener, 0);
    // Writes the port the system chose back into `closed`, which outlives the block. The listener
    // ends with `listening` at the closing brace, leaving a port that is known but unattended.
    ASSERT_TRUE(listening.listener_address(listener, &closed));
  }
  TCPIP raw;
  EXPECT_EQ(raw.connect_to(closed, 5000), -1);
  EXPECT_TRUE(log_has("Connection refused")) << read_file("msg.out");
}

TEST_F(TransportTest, MessageGoesOnTheWireAsItsLengthAndItsBytes) {
  // A bare socket instead of a Transport, so that the length in front of the message is visible
  // rather than taken off by the receiver.
  TCPIP raw;
  Ipv4Address server_address = loopback;
  server_address.port = settings_.port;
  const int connection = raw.connect_to(server_address, 5000);
  ASSERT_GE(connection, 0);
  ASSERT_TRUE(keep_polling([&] { poll_server(); }, [&] { return !joined_.empty(); }));
  const Bytes longest(49999, 0x5A);
  ASSERT_EQ(server_->send_message(longest.data(), 49999, joined_[0]), 1);
  Bytes wire;
  uint8_t buffer[8192];
  // One read yields at most 8192 bytes, so the 50003 bytes arrive over at least seven reads and
  // are strung together. The condition is "at least" so that surplus bytes end the wait too and
  // are caught by the exact size check below.
  ASSERT_TRUE(keep_polling(
      [&] {
        const int read = raw.receive(connection, buffer, sizeof buffer);
        if (read > 0) wire.insert(wire.end(), buffer, buffer + read);
      },
      [&] { return wire.size() >= 4 + 49999; }));
  // Gives stray bytes time to arrive; without the pause the read of 0 could simply have come too
  // early.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(raw.receive(connection, buffer, sizeof buffer), 0) << "nothing after the message";
  ASSERT_EQ(wire.size(), 4u + 49999u);
  // 49999 is 0xC34F, sent lowest byte first and filled up to four bytes.
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), (Bytes{0x4F, 0xC3, 0x00, 0x00}));
  EXPECT_EQ(Bytes(wire.begin() + 4, wire.end()), longest);
}

TEST_F(TransportTest, PeersThatBreakTheFramingOrVanishAreDropped) {
  struct Case {
    const char* what;
    Bytes sent;
    const char* note;  // what the log says, or null
  };
  // The lengths are little-endian and signed: FB FF FF FF is -5 and 50 C3 00 00 is 50000, one more
  // than the longest message. The last two peers send nothing wrong, only too little: a length of
  // 10 with three bytes of body, and half a length.
  const Case cases[] = {
      {"zero length", {0, 0, 0, 0, 1}, "sent a message length of 0;"},
      {"negative length", {0xFB, 0xFF, 0xFF, 0xFF}, "sent a message length of -5;"},
      {"length of the limit", {0x50, 0xC3, 0, 0, 1, 2}, "sent a message length of 50000;"},
      {"length far beyond", {0xFF, 0xFF, 0xFF, 0x7F}, "sent a message length of 2147483647;"},
      {"closes in the middle of a message", {10, 0, 0, 0, 1, 2, 3}, nullptr},
      {"closes in the middle of a length", {10, 0}, nullptr},
  };
  Ipv4Address server_address = loopback;
  server_address.port = settings_.port;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // Lives only in this block. Its end closes the connection, which is what the two cases
      // without a note depend on.
      TCPIP raw;
      const int connection = raw.connect_to(server_address, 5000);
      ASSERT_GE(connection, 0);
      // Each round begins with everyone who joined also gone, so this count is the number of
      // departures too. One more than it means that this very peer was dropped.
      const size_t before = joined_.size();
      ASSERT_TRUE(keep_polling([&] { poll_server(); }, [&] { return joined_.size() > before; }));
      ASSERT_EQ(raw.send(connection, c.sent.data(), int(c.sent.size())), int(c.sent.size()));
      if (c.note) {
        // The server hangs up on its own; the peer stays connected.
        ASSERT_TRUE(
            keep_polling([&] { poll_server(); }, [&] { return left_.size() == before + 1; }));
        EXPECT_TRUE(log_has(c.note)) << read_file("msg.out");
      }
    }
    // For the cases with a note this holds already. For the others it waits until the server has
    // noticed the closed connection.
    ASSERT_TRUE(
        keep_polling([&] { poll_server(); }, [&] { return left_.size() == joined_.size(); }));
    EXPECT_EQ(left_.back(), joined_.back());
    EXPECT_FALSE(server_->has_player(left_.back()));
    // Never cleared between cases, so it also shows that no earlier peer got part of a message
    // through, such as the lone 1 that follows the zero length.
    EXPECT_TRUE(received_.empty());
  }
  // The freed slot takes the next player, whose messages arrive as ever.
  Transport client(settings_);
  ASSERT_EQ(join(client), 1);
  const Bytes hello{7};
  client.send_message(hello.data(), 1, 0);
  ASSERT_TRUE(keep_polling([&] { poll_server(); }, [&] { return !received_.empty(); }));
  EXPECT_EQ(received_[0].bytes, hello);
}

TEST_F(TransportTest, PlayerWhoTakesNothingIsDroppedRatherThanHoldingTheServerForEver) {
  TCPIP raw;
  Ipv4Address server_address = loopback;
  server_address.port = settings_.port;
  ASSERT_GE(raw.connect_to(server_address, 5000), 0);
  ASSERT_TRUE(keep_polling([&] { poll_server(); }, [&] { return !joined_.empty(); }));
  // The peer reads nothing: once the system's buffers are full, a send waits a while for room
  // and then counts the connection as lost.
  const Bytes message(49999, 1);
  int sends = 0;
  // Runs without polling: the failing send must itself drop the player and call the left callback,
  // which the checks below see at once. The bound of 100000 sends only keeps the loop from running
  // on if sends never fail.
  while (server_->send_message(message.data(), int32_t(message.size()), joined_[0]) == 1)
    ASSERT_LT(++sends, 100000) << "the buffers never filled";
  EXPECT_EQ(left_, joined_);
  EXPECT_FALSE(server_->has_player(joined_[0]));
}

TEST_F(TransportTest, ClientLearnsTheServerIsGoneWhenItsConnectionCloses) {
  Transport client(settings_);
  ASSERT_EQ(join(client), 1);
  server_->close();
  NETWORK_MSG at_client(frame_limit);
  int source = -1;
  // The client finds out only by polling; `connected_to_server` is what changes, and sending then
  // returns 0.
  EXPECT_TRUE(keep_polling([&] { client.poll(at_client, &source); },
                           [&] { return !client.connected_to_server(); }));
  const Bytes byte{1};
  EXPECT_EQ(client.send_message(byte.data(), 1, 0), 0);
}

TEST_F(TransportTest, ClientFindsTheServerAndForgetsItWhenItSaysGoodbye) {
  Transport client(settings_);
  // No connection is made here. The request goes out by broadcast, the server's poll answers it
  // and the client's poll enters the answer in its list, so both must be polled in the same step.
  ASSERT_TRUE(client.start_client());
  client.ask_for_servers();
  NETWORK_MSG at_client(frame_limit);
  int source = -1;
  ASSERT_TRUE(keep_polling(
      [&] {
        poll_server();
        client.poll(at_client, &source);
      },
      [&] { return !client.servers().servers().empty(); }));
  ASSERT_EQ(client.servers().servers().size(), 1u);
  EXPECT_EQ(client.servers().servers()[0].address, "127.0.0.1");
  EXPECT_EQ(client.servers().servers()[0].description, (ServerDescription{"Test server", 0, 16}));

  // Asked again, the server answers again, but it is listed once.
  client.ask_for_servers();
  // There is no condition to wait for, as the list should stay as it is. The rounds give the
  // second answer its chance to be listed twice.
  for (int i = 0; i < 50; ++i) {
    poll_server();
    client.poll(at_client, &source);
  }
  EXPECT_EQ(client.servers().servers().size(), 1u);

  server_->close();
  // Only the client is polled now, so the goodbye must have gone out during `close` itself.
  EXPECT_TRUE(keep_polling([&] { client.poll(at_client, &source); },
                           [&] { return client.servers().servers().empty(); }));
}

TEST_F(TransportTest, OnlyTheExactRequestIsAnswered) {
  TCPIP asker;
  const int datagram = asker.open_datagram(loopback, false);
  ASSERT_GE(datagram, 0);
  Ipv4Address server_address = loopback;
  server_address.port = settings_.port;
  uint8_t answer[2000];
  // An unanswered request uses up all 50 rounds, about a tenth of a second; an answered one
  // returns early and leaves its bytes in `answer`.
  const auto answered = [&](const Bytes& request) {
    asker.send_datagram(datagram, request.data(), int(request.size()), &server_address);
    // The server reads one datagram per poll; a few polls leave it time to answer.
    for (int i = 0; i < 50; ++i) {
      poll_server();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (asker.receive_datagram(answer, sizeof answer, nullptr, nullptr) > 0) return true;
    }
    return false;
  };
  const std::string text = "MG3 LIST SERVER REQ";
  EXPECT_FALSE(answered(Bytes{'M', 'G', '3', 0}));
  EXPECT_FALSE(answered([&] {
    Bytes b(text.begin(), text.end());
    b.push_back('!');
    return b;
  }()));
  // Only the text in front of the first zero counts, so the 'x' behind it does no harm, whereas
  // the '!' above became part of the text.
  EXPECT_TRUE(answered([&] {
    Bytes b(text.begin(), text.end());
    b.insert(b.end(), {0, 'x'});
    return b;
  }()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer), 19), "MG3 LIST SERVER ACK");
}

}  // namespace
