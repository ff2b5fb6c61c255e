// `drawshow serve` and `drawshow join` as two programs on one machine, talking over loopback: the
// player finds the server by its answer to a broadcast request, shows the same picture the server
// shows, and a click of the player's reaches the screen handler on the server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/tcpip.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

namespace {

using testing_support::ProgramRun;

// A port free for both a stream and a datagram socket, chosen by the system.
uint16_t free_port() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    TCPIP probe;
    Ipv4Address bound;
    const int listener = probe.open_listener(Ipv4Address{{127, 0, 0, 1}, 0});
    if (listener < 0 || !probe.listener_address(listener, &bound)) continue;
    if (probe.open_datagram(Ipv4Address{{0, 0, 0, 0}, bound.port}, false) >= 0) return bound.port;
  }
  ADD_FAILURE() << "no free port";
  return 0;
}

// The text after `prefix` on the first line that starts with it; empty without one.
std::string line_after(const std::string& output, const std::string& prefix) {
  size_t at = 0;
  while (at < output.size()) {
    const size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? end : end - at);
    if (line.starts_with(prefix)) return line.substr(prefix.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

// Waits, for a few seconds at most, until a server on `port` answers a request for servers.
void wait_for_server_on(uint16_t port) {
  TCPIP asker;
  const int datagram = asker.open_datagram(Ipv4Address{{127, 0, 0, 1}, 0}, false);
  const Ipv4Address server{{127, 0, 0, 1}, port};
  const std::string request("MG3 LIST SERVER REQ", 20);
  uint8_t answer[256];
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (attempt % 50 == 0)
      asker.send_datagram(datagram, reinterpret_cast<const uint8_t*>(request.data()),
                          int(request.size()), &server);
    if (asker.receive_datagram(answer, sizeof answer, nullptr, nullptr) > 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class DrawshowNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "PLATESHOP_INPUT", "MG3_DEBUG"})
      environment_.set(name, std::nullopt);
    environment_.set("PLATESHOP_VIDEO", "null");
    environment_.set("BF_DATA", KIT_DATA_DIR);
    port_ = free_port();
    environment_.set("MG3_NET_PORT", std::to_string(port_));
    environment_.set("MG3_NET_LISTEN", "127.0.0.1");
    environment_.set("MG3_NET_BROADCAST", "127.255.255.255");
    std::filesystem::create_directory("server");
    std::filesystem::create_directory("player");
  }

  testing_support::ScratchFolder scratch_;
  testing_support::ScopedEnvironment environment_;
  uint16_t port_ = 0;
};

TEST_F(DrawshowNetwork, PlayerSeesTheServedScreenAndItsClickReachesTheServer) {
  std::future<ProgramRun> served = std::async(std::launch::async, [] {
    return testing_support::run_program_within(60, DRAWSHOW_PROGRAM, {"serve"}, {}, "server");
  });
  wait_for_server_on(port_);
  // The File menu's title, then its Save item.
  testing_support::write_file("player/clicks.txt",
                              "move 87 75\nleft-down\nleft-up\nmove 64 127\nleft-down\nleft-up\n");
  const ProgramRun player = testing_support::run_program_within(
      60, DRAWSHOW_PROGRAM, {"join"}, {"PLATESHOP_INPUT=clicks.txt"}, "player");
  const ProgramRun server = served.get();

  EXPECT_FALSE(player.timed_out);
  EXPECT_FALSE(server.timed_out) << "the server ends once its last player has left";
  EXPECT_EQ(player.exit_code, 0) << player.error_output;
  EXPECT_EQ(server.exit_code, 0) << server.error_output;
  EXPECT_EQ(line_after(player.output, "found: "), "127.0.0.1 drawshow serve") << player.output;
  EXPECT_EQ(line_after(player.output, "clicked: "), "Save") << player.output;

  const std::string sent = line_after(server.output, "sent: player 1, screen ");
  EXPECT_FALSE(sent.empty()) << server.output;
  EXPECT_EQ(line_after(player.output, "shown: screen "), sent)
      << "the player's picture differs from the server's";
  EXPECT_EQ(line_after(server.output, "chosen: "), "Save") << server.output;
  EXPECT_NE(server.output.find("joined: player 1\n"), std::string::npos) << server.output;
  EXPECT_NE(server.output.find("left: player 1\n"), std::string::npos) << server.output;
}

TEST_F(DrawshowNetwork, WithoutAServerOrWithABadSettingThePlayerIsTold) {
  ProgramRun run =
      testing_support::run_program_within(30, DRAWSHOW_PROGRAM, {"join"}, {}, "player");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("no server answered on port"), std::string::npos)
      << run.error_output;

  run = testing_support::run_program_within(30, DRAWSHOW_PROGRAM, {"join", "localhost"}, {},
                                            "player");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("'localhost' is not an address"), std::string::npos)
      << run.error_output;

  environment_.set("MG3_NET_PORT", "port");
  run = testing_support::run_program_within(30, DRAWSHOW_PROGRAM, {"serve"}, {}, "server");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.error_output.find("MG3_NET_PORT is not a port"), std::string::npos)
      << run.error_output;
}

}  // namespace
