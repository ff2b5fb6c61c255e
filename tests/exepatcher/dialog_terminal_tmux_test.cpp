// The terminal dialog in a real terminal: the demo runs in a detached tmux session, keys are sent
// to it and the screen is read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Runs a shell command and returns what it wrote.
std::string shell_output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  pclose(pipe);
  return out;
}

// Row and column (in characters) where `text` first shows on a captured screen.
std::optional<std::pair<int, int>> cell_of(const std::string& screen, const std::string& text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t line_start =
      screen.rfind('\n', at) == std::string::npos ? 0 : screen.rfind('\n', at) + 1;
  int row = 0;
  for (std::size_t i = 0; i < line_start; ++i) row += screen[i] == '\n';
  int col = 0;
  for (std::size_t i = line_start; i < at; ++i)
    col += (static_cast<unsigned char>(screen[i]) & 0xC0) != 0x80;
  return std::make_pair(row, col);
}

// A detached tmux session on a server of its own running the dialog demo.
class TmuxSession {
 public:
  TmuxSession()
      : socket_("exepatcher-dialog-" + std::to_string(getpid()) + "-" +
                std::to_string(++sessions_)) {
    run("new-session -d -s demo -x 100 -y 30 '" + std::string(EXEPATCHER_DIALOG_DEMO) +
        "; echo DEMO-ENDED; sleep 60'");
  }
  ~TmuxSession() { run("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Sends tmux key names (space separated) to the demo.
  void keys(const std::string& names) { run("send-keys -t demo " + names); }
  // A left click at a screen cell, sent as the terminal's mouse report (press, then release).
  void click(int row, int col) {
    char hex[64];
    std::snprintf(hex, sizeof hex, "1b 5b 4d 20 %02x %02x 1b 5b 4d 23 %02x %02x", col + 33,
                  row + 33, col + 33, row + 33);
    run("send-keys -t demo -H " + std::string(hex));
  }
  // The screen as text.
  std::string screen() { return shell_output(tmux() + " capture-pane -p -t demo"); }
  // Waits until the screen no longer shows `text`; returns whether it went.
  bool wait_until_gone(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Waits until the screen shows `text`; returns whether it did.
  bool wait_for(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }
  void run(const std::string& args) {
    std::system((tmux() + " " + args + " >/dev/null 2>&1").c_str());
  }
  static inline int sessions_ = 0;  // each session gets a server of its own
  std::string socket_;
};

class DialogTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux not found";
  }
};

TEST_F(DialogTmuxTest, ShowsEveryControlWithItsDefaults) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.wait_for("Cancel ]")) << tmux.screen();
  const std::string screen = tmux.screen();
  for (const char* text :
       {"Hollin's MG0102 patcher v3.12", "-- including Quenby addon 2.29", "Executable to patch",
        "[ Browse ]", "Game start year", "2010", "^v", "[x] Disable unprotected contracts",
        "[ ] Enable harder AI tactics", "x4", "desktop", "[x] Enable coloured attributes",
        "[x] Hide non-public bids", "800 x 600", "[ ] Patch editor year", "[ OK ]", "[ Detect ]",
        "[ Uninstall ]", "[ Cancel ]"}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
}

TEST_F(DialogTmuxTest, KeysChangeOptionsAndEscapeEndsTheDialogWithZero) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.wait_for("Cancel ]")) << tmux.screen();
  // Browse -> year: up twice; -> contracts: off; -> speed: down; -> harder AI: on.
  tmux.keys("Tab Up Up Tab Space Tab Down Tab Space");
  ASSERT_TRUE(tmux.wait_for("[x] Enable harder AI tactics")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("2012"), std::string::npos) << tmux.screen();
  EXPECT_NE(tmux.screen().find("x6"), std::string::npos) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_for("DEMO-ENDED")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("result=0 year=2012 speed=4 idle=1 window=0 checks=01110"),
            std::string::npos)
      << tmux.screen();
}

TEST_F(DialogTmuxTest, OkAsksInAPopUpAndCancelKeepsTheDialog) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.wait_for("Cancel ]")) << tmux.screen();
  tmux.keys("BTab BTab BTab BTab Enter");  // Cancel, Uninstall, Detect, OK
  ASSERT_TRUE(tmux.wait_for("Patch seems applicable, go ahead?")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Note"), std::string::npos);
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_until_gone("go ahead")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("[ Uninstall ]"), std::string::npos) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("go ahead")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("DEMO-ENDED")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("result=1"), std::string::npos) << tmux.screen();
}

TEST_F(DialogTmuxTest, DetectButtonPressedWithTheMouseUpdatesTheLabel) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.wait_for("[ Detect ]")) << tmux.screen();
  auto cell = cell_of(tmux.screen(), "[ Detect ]");
  ASSERT_TRUE(cell) << tmux.screen();
  tmux.click(cell->first, cell->second + 2);
  ASSERT_TRUE(tmux.wait_for("Detect pressed")) << tmux.screen();
  cell = cell_of(tmux.screen(), "[ ] Patch editor year");
  ASSERT_TRUE(cell) << tmux.screen();
  tmux.click(cell->first, cell->second + 5);
  ASSERT_TRUE(tmux.wait_for("[x] Patch editor year")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_for("DEMO-ENDED")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("checks=10111"), std::string::npos) << tmux.screen();
}

TEST_F(DialogTmuxTest, ShiftTabAndSpacePressTheFocusedButton) {
  TmuxSession tmux;
  ASSERT_TRUE(tmux.wait_for("[ Detect ]")) << tmux.screen();
  tmux.keys("BTab BTab BTab Space");  // Cancel, Uninstall, Detect
  ASSERT_TRUE(tmux.wait_for("Detect pressed")) << tmux.screen();
  tmux.keys("Escape");
  EXPECT_TRUE(tmux.wait_for("DEMO-ENDED")) << tmux.screen();
}

}  // namespace
