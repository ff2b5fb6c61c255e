/*
 * Checks the framework's message layer without opening a window: mouse positions packed into one
 * integer, text scripts parsed into messages, and the null video back end that plays such scripts.
 * A script queued on NullVideo comes out of get_message in written order, and once it is used up
 * the back end reports quit. The last test also fills the shared message log, from which
 * message_box draws the lines printed ahead of its own text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/messages.h"
#include "framework/platform/null/null_video.h"
#include "framework/support/message_log.h"
#include "tests/common/test_environment.h"

namespace {

using platform::Message;
namespace msg = platform::msg;

TEST(Position, PacksIntoTwoSignedWords) {
  // The negative cases need sign extension on reading: -5 is stored as the word 0xFFFB and must
  // not come back as 65531.
  const struct { int x, y; } cases[] = {{0, 0}, {1279, 801}, {-1, -5}, {32767, -32768}};
  for (const auto& c : cases) {
    const int64_t lparam = platform::pack_position(c.x, c.y);
    EXPECT_EQ(platform::position_x(lparam), c.x);
    EXPECT_EQ(platform::position_y(lparam), c.y);
  }
  // x fills the low word and y the high word, so (3, 2) gives 2 * 65536 + 3.
  EXPECT_EQ(platform::pack_position(3, 2), 0x00020003);
}

TEST(InputScript, ReadsEveryKindOfMessage) {
  std::vector<Message> messages;
  std::string error;
  ASSERT_TRUE(platform::read_input_script(
      "# a comment\n\nkey 27\nchar 233\nmove 10 -2\nleft-down\nleft-up\nright-down\nright-up\n"
      "activate 0\npaint\nclose\nquit 3\n",
      &messages, &error))
      << error;
  const std::vector<uint32_t> kinds = {msg::key_down,
                                       msg::character,
                                       msg::mouse_move,
                                       msg::left_button_down,
                                       msg::left_button_up,
                                       msg::right_button_down,
                                       msg::right_button_up,
                                       msg::activate_app,
                                       msg::paint,
                                       msg::close,
                                       msg::quit};
  // Thirteen script lines give eleven messages, as the comment and the blank line yield none. A
  // wrong count must stop the test here, because the loop indexes messages by the size of kinds.
  ASSERT_EQ(messages.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(messages[i].message, kinds[i]) << i;
  EXPECT_EQ(messages[0].wparam, 27u);
  EXPECT_EQ(messages[1].wparam, 233u);
  EXPECT_EQ(platform::position_y(messages[2].lparam), -2);
  EXPECT_EQ(messages[7].wparam, 0u);
  EXPECT_EQ(messages[10].wparam, 3u);
}

TEST(InputScript, NamesTheLineItCannotRead) {
  std::vector<Message> messages;
  std::string error;
  EXPECT_FALSE(platform::read_input_script("key 27\nmove 10\n", &messages, &error));
  EXPECT_EQ(error, "input script line 2: cannot read \"move 10\"");
  EXPECT_FALSE(platform::read_input_script("jump\n", &messages, &error));
}

TEST(NullVideo, DeliversQueuedMessagesInOrderAndNeverBlocks) {
  platform::NullVideo video;
  EXPECT_FALSE(video.peek_message());
  video.wait_for_message(0);
  ASSERT_TRUE(video.queue_script("key 65\nchar 97\n", nullptr));
  ASSERT_TRUE(video.peek_message());
  EXPECT_EQ(video.get_message().message, msg::key_down);
  EXPECT_EQ(video.get_message().message, msg::character);
  EXPECT_FALSE(video.peek_message());
  // With nobody to type, an empty queue reads as the end of the session.
  EXPECT_EQ(video.get_message().message, msg::quit);
}

TEST(NullVideo, InputCanArriveOnlyFromTheScriptOrAViewer) {
  platform::NullVideo video;
  EXPECT_FALSE(video.input_can_arrive());  // nothing scripted, nobody watching
  ASSERT_TRUE(video.queue_script("key 27\n", nullptr));
  EXPECT_TRUE(video.input_can_arrive());
  // Taking the only scripted message empties the queue, so input can no longer arrive.
  video.get_message();
  EXPECT_FALSE(video.input_can_arrive());
  video.pretend_viewer(true);
  EXPECT_TRUE(video.input_can_arrive());
}

TEST(NullVideo, ABoxGoesToStandardErrorAfterTheLinesThatExplainIt) {
  testing_support::ScratchFolder scratch;
  restart_message_log();
  platform::NullVideo video;
  // Logged first to show that the box leaves notes out: only the error is printed ahead of it.
  report_error("a.cpp", 3, "an unrelated note", severity_note);
  report_box_detail("a.cpp", 7, "copy() : unable to open \"x.rgn\": it does not exist",
                    severity_error);
  testing::internal::CaptureStderr();
  video.message_box("Error", "Unable to open input file");
  // This box prints its own line alone, since the first box already used up the error detail.
  video.message_box("Plateshop", "1 files have been converted");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR 'a.cpp'(7): copy() : unable to open \"x.rgn\": it does not exist\n"
            "Error: Unable to open input file\n"
            "Plateshop: 1 files have been converted\n");
  restart_message_log();
}

}  // namespace
