// A screen sent by one display and rebuilt by another: the same pixels in both layouts and across
// them, the guio record, the parts and their log line, and what a receiver does for its peer.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/text.h"
#include "framework/network/guio_record.h"
#include "tests/common/test_environment.h"
#include "tests/framework/network/stream_fixture.h"

namespace {

// The peer's name of the background, in a folder of its own machine.
constexpr const char* peer_background = "C:\\Matchgrid\\Pictures\\DEFAULT_PIC.RGN";

// Has static storage because the edit box is given this address, which must stay valid after
// build_sample_screen() has returned.
char edit_text[32];

// A screen that uses every kind of field: weighted grid, scrolling list with a start line, a
// menu (its second item shaded), an edit box with a buffer, marks, a hot key, look-alike guios
// and a guio with every field zero.
void build_sample_screen(DISPLAY& display) {
  display.clear_display(1);
  static const uint8_t weights[] = {1, 2, 1};
  const int16_t grid = display.add_area(20, 60, 420, 260, 3, weights, 2, nullptr,
                                        box_fill | box_border, colour_navy, no_object);
  // Fills three columns and two rows from the left: i = 4 goes to column 1 of row 1.
  for (int i = 0; i < 6; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "B%d", i);
    display.add_guio(guio_clickable, 0, 0, 0, 0, i % 3, i / 3, 0x30, colour_grey, colour_red, 0, 2,
                     colour_black, text, 0, 1, i, grid);
  }
  const int16_t list = display.add_area(460, 60, 700, 300, 1, nullptr, 4, nullptr,
                                        box_fill | box_border, colour_light_grey, no_object);
  for (int line = 0; line < 10; ++line) {
    char text[16];
    std::snprintf(text, sizeof text, "Line %d", line);
    display.add_guio(guio_clickable, 0, 0, 0, 0, 0, line, 0, colour_light_grey, colour_yellow,
                     text_left, 1, colour_black, text, 0, 1, line, list);
  }
  // Ten lines in an area of four rows leave something to scroll. No other area gets a start line
  // here, so a sent screen holds exactly one start line message.
  display.areas[list].set_start_line(3);

  const int16_t title =
      display.add_guio(guio_clickable | guio_tick, 20, 10, 140, 40, 0, 0, box_fill | box_border,
                       colour_grey, colour_red, 0, 2, colour_black, "File", 0, 0, 0, no_object);
  // The menu is attached to the title by its number, so the title has to be added first.
  const int16_t menu = display.add_area(0, 0, 0, 0, 0, nullptr, 0, nullptr,
                                        uint32_t{area_drop_down} | box_fill, colour_grey, title);
  for (const char* item : {"Open", "Save", "Quit"})
    display.add_guio(guio_clickable, 0, 0, 0, 0, 0, 0, 0, colour_grey, colour_red, 0, 2,
                     colour_black, item, 0, 1, 0, menu);

  // Written again on each build, so that a second display built from this function shows the same
  // text.
  std::strcpy(edit_text, "Name");
  display.add_guio(guio_edit_box, 760, 60, 1000, 90, 0, 0, box_border, colour_light_grey,
                   colour_light_grey, text_left, 2, colour_black, edit_text, 20, 0, 0, no_object);
  const int16_t hot =
      display.add_guio(guio_clickable | guio_right_marker, 760, 120, 1000, 150, 0, 0, box_fill,
                       colour_orange, colour_yellow, 0, 3, colour_navy, "Quit", 0, 9, 0, no_object);
  display.add_guio(guio_clickable, 760, 180, 1000, 210, 0, 0, box_fill, colour_orange,
                   colour_yellow, 0, 3, colour_navy, "Same look", 0, 9, 0, no_object);
  display.add_guio(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0);
  display.hot_key = 'q';
  display.hot_key_guio = hot;
}

class ScreenStreamTest : public StreamTest {
 protected:
  void SetUp() override {
    StreamTest::SetUp();
    // The peer's background lies in a Pictures folder of its own machine. With this setting the
    // received name leads to the file in the test data.
    environment_.set("MG3_PICTURES", KIT_DATA_DIR);
    host_.background = peer_background;
  }

  // Builds, draws and sends the sample screen from display(): the sender's pixels.
  std::vector<uint16_t> send_sample() {
    build_sample_screen(display());
    // Drawn before it is sent, because the pixels returned here are what the receiver's drawing is
    // measured against.
    display().display_screen(-1, -1, -1, -1);
    EXPECT_GT(send_screen(display(), 1, screen_buffer()), 0);
    return screen_pixels();
  }

  // Rebuilds the sent screen on a new display, starting from a black back surface.
  std::unique_ptr<DISPLAY> receive_sent() {
    // Sender and receiver draw on the same surface. Without the black, the sender's picture would
    // still be there and a receiver that drew nothing would pass.
    draw_rectangle(0, 0, 1279, 799, 0, colour_black);
    auto receiver = std::make_unique<DISPLAY>(1);
    // The host holds a bare pointer while the caller owns the display. It is set before the first
    // message, so that the host already knows the receiver while the stream arrives.
    host_.player_display = receiver.get();
    deliver_all(*receiver, transport_.take());
    return receiver;
  }

  // Starts the graphics again in the other layout, with no display left of the old one.
  void switch_layout() {
    // The host's pointer goes first, so that it does not name a display that is being destroyed.
    // The new layout is the opposite of the current one and has to be in the environment before
    // start() runs.
    host_.player_display = nullptr;
    display_.reset();
    reset_picture_cache();
    environment_.set("PLATESHOP_PIXEL_FORMAT", is_555() ? "565" : "555");
    start_over();
    ASSERT_EQ(start(), 1);
  }
};

TEST_P(ScreenStreamTest, ReceivedScreenDrawsTheSamePixels) {
  const std::vector<uint16_t> sent = send_sample();
  const auto receiver = receive_sent();
  EXPECT_EQ(receiver->complete, 1);
  EXPECT_EQ(receiver->areas_allocated, display().areas_allocated);
  EXPECT_EQ(receiver->guios_allocated, display().guios_allocated);
  EXPECT_TRUE(screen_pixels() == sent) << "the received screen looks different";
}

TEST_P(ScreenStreamTest, ReceivedScreenFromTheOtherLayoutDrawsAsIfBuiltHere) {
  send_sample();
  // The stream is taken out before the switch, which destroys the display that sent it.
  const auto sent = transport_.take();
  switch_layout();
  auto reference = std::make_unique<DISPLAY>(0);
  host_.player_display = reference.get();
  host_.background = peer_background;
  // Colours have other bit patterns in the new layout, so the sender's pixels are no measure any
  // more. The same screen built here natively serves instead.
  build_sample_screen(*reference);
  reference->display_screen(-1, -1, -1, -1);
  const std::vector<uint16_t> built_here = screen_pixels();

  draw_rectangle(0, 0, 1279, 799, 0, colour_black);
  auto receiver = std::make_unique<DISPLAY>(1);
  host_.player_display = receiver.get();
  deliver_all(*receiver, sent);

  // is_555() is asked after the switch, so it tells the layout of the receiving side.
  EXPECT_EQ(receiver->peer_colours, is_555() ? peer_colours_555 : peer_colours_565);
  EXPECT_EQ(receiver->guios[0].colour, colour_grey);
  EXPECT_TRUE(screen_pixels() == built_here) << "colours were not converted";
}

TEST_P(ScreenStreamTest, ReceiverTakesTheScreensStateAndNormalisesTheBackground) {
  send_sample();
  const auto receiver = receive_sent();
  // The part behind the peer's Pictures folder is put in lower case and joined to the local
  // folder, so DEFAULT_PIC.RGN becomes default_pic.rgn.
  EXPECT_EQ(testing_support::forward_slashes(host_.background),
            std::string(KIT_DATA_DIR) + "/default_pic.rgn");
  EXPECT_EQ(receiver->hot_key, 'q');
  EXPECT_EQ(receiver->hot_key_guio, display().hot_key_guio);
  EXPECT_EQ(receiver->peer_connection, 1);
  EXPECT_EQ(receiver->areas[1].top_line(), 3) << "start line";
  // Four guios from the end: behind the edit box come the hot key, its look-alike and the all-zero
  // one, so this is 24 - 4 = 20.
  const GUIO& edit = receiver->guios[display().guios_allocated - 4];
  EXPECT_TRUE(edit.is_edit_box());
  EXPECT_EQ(edit.user_buffer, nullptr) << "a peer's buffer is a number, never an address";
  EXPECT_EQ(edit.peer_value, 1);
  // Six buttons, ten lines and the title take the numbers 0 to 16, so the menu items are 17 to 19
  // and "Save" is 18.
  EXPECT_STREQ(receiver->guios[18].text, "     Save") << "menu items are indented once";
}

TEST_P(ScreenStreamTest, HeaderAsksThePeerForTheRestOfTheScreen) {
  send_sample();
  auto receiver = std::make_unique<DISPLAY>(1);
  const auto sent = transport_.take();
  // The header alone is delivered, and from player 4, so the request can be seen to go back to the
  // one who sent it.
  deliver(*receiver, sent.front().bytes, 4);
  ASSERT_EQ(transport_.sent.size(), 1u);
  EXPECT_EQ(transport_.sent[0].player, 4);
  EXPECT_EQ(transport_.sent[0].bytes,
            (std::vector<uint8_t>{message_part_request, part_creation_log}));
}

TEST_P(ScreenStreamTest, PartRequestSendsThatPart) {
  build_sample_screen(display());
  // The display was built but never sent: a part is made from what the display holds when the
  // request comes.
  deliver(display(), Bytes().u8(message_part_request).u8(part_guios), 2);
  ASSERT_EQ(transport_.sent.size(), 1u);
  EXPECT_EQ(transport_.sent[0].player, 2);
  EXPECT_EQ(transport_.sent[0].bytes.front(), message_guios);

  // Nothing was taken from the transport since the first request, so its one message still counts:
  // 1 + 2 = 3. Of the three areas only the list, number 1, has a start line to report.
  deliver(display(), Bytes().u8(message_part_request).u8(part_start_lines), 2);
  ASSERT_EQ(transport_.sent.size(), 3u) << "one start line, then the end mark";
  EXPECT_EQ(transport_.sent[1].bytes, Bytes().u8(message_start_line).i16(1).i32(3).bytes());
  EXPECT_EQ(transport_.sent[2].bytes, (std::vector<uint8_t>{message_screen_complete}));
}

TEST_P(ScreenStreamTest, WholeScreenIsLoggedWithTheBytesOfEachPart) {
  build_sample_screen(display());
  const int total = send_screen(display(), 1, screen_buffer());
  const auto sent = transport_.take();
  ASSERT_EQ(sent.size(), 5u);  // header, creation log, guios, one start line, end
  // Returns a long to match the %ld in the format below. The last figure of the line, for drawing,
  // joins the start line and the end mark.
  const auto size = [&](int i) { return long(sent[i].bytes.size()); };
  EXPECT_EQ(total, size(0) + size(1) + size(2) + size(3) + size(4));
  char line[200];
  std::snprintf(line, sizeof line,
                "Screen sent: %d bytes (%ld display, %d areas %ld, %d guios %ld, draw %ld )", total,
                size(0), int(display().areas_allocated), size(1), int(display().guios_allocated),
                size(2), size(3) + size(4));
  EXPECT_EQ(log_lines_ending(line), 1) << line;
}

TEST_P(ScreenStreamTest, ObjectsNotOwnedSendOnlyTheHeader) {
  build_sample_screen(display());
  display().objects_not_owned = 1;
  send_screen(display(), 1, screen_buffer());
  EXPECT_EQ(transport_.take().size(), 1u);
}

TEST_P(ScreenStreamTest, FailedSendReturnsZeroAndPreparesTheTexts) {
  build_sample_screen(display());
  // The failure is not shown but kept: send_screen() answers 0 and the texts for a box wait in
  // last_send_failure().
  transport_.failing = true;
  EXPECT_EQ(send_screen(display(), 1, screen_buffer()), 0);
  EXPECT_EQ(last_send_failure().title, "Network Error");
  EXPECT_TRUE(last_send_failure().text.starts_with(
      "Unable to send data.\nDebug Info: <v3.9.53 RC2 screen_sender..cpp "))
      << last_send_failure().text;
  EXPECT_TRUE(last_send_failure().text.ends_with(
      " - File debug info>\nThe Server PC is has probably quit the game"));
  // The log line counts a whole screen, so a send that broke off must not write it.
  EXPECT_FALSE(log_has("Screen sent:"));
}

TEST_P(ScreenStreamTest, NoTransportFailsTheSend) {
  set_screen_transport(nullptr);
  EXPECT_EQ(send_screen_part(display(), part_header, 1, screen_buffer()), 0);
}

TEST_P(ScreenStreamTest, RemoteClicksAndTheHotKeyReachTheNextInputStep) {
  send_sample();
  const auto receiver = receive_sent();
  deliver(*receiver, Bytes().u8(message_remote_left_click).i16(2));
  // A click from the peer comes out of monitor() as the number of the guio, as the hot key does
  // below when its character is the last one typed.
  EXPECT_EQ(receiver->monitor(), 2);
  deliver(*receiver, Bytes().u8(message_remote_right_click).i16(3));
  // Taken back before any input step has looked at it, so the right click has to be gone without a
  // trace.
  deliver(*receiver, Bytes().u8(message_clear_right_click));
  EXPECT_EQ(receiver->remote_right_click, no_object);
  input_state.last_char = 'q';
  EXPECT_EQ(receiver->monitor(), receiver->hot_key_guio);
}

TEST_P(ScreenStreamTest, DisplayShowingObjectsItDoesNotOwnIgnoresTheScreenParts) {
  send_sample();
  auto receiver = std::make_unique<DISPLAY>(1);
  host_.player_display = receiver.get();
  const auto sent = transport_.take();
  deliver(*receiver, sent[0].bytes);
  // Set after the header was accepted, so that the areas, guios, start line and end mark meet the
  // refusal. As the end mark is ignored too, complete stays 0.
  receiver->objects_not_owned = 1;
  for (size_t i = 1; i < sent.size(); ++i) deliver(*receiver, sent[i].bytes);
  EXPECT_EQ(receiver->areas_allocated, 0);
  EXPECT_EQ(receiver->guios_allocated, 0);
  EXPECT_EQ(receiver->complete, 0);
}

TEST_P(ScreenStreamTest, ScreenBuiltAfterAReceivedOneTakesLocalChanges) {
  send_sample();
  const auto receiver = receive_sent();
  // Has to drop what is left of the peer, above all its colour layout and the announced parts;
  // otherwise the changes below would be converted or turned down.
  receiver->clear_display(1);
  const int16_t guio = receiver->add_guio(0, 10, 10, 90, 30, 0, 0, 0, colour_grey, colour_grey, 0,
                                          1, colour_black, "Old", 0, 0, 0, no_object);
  NETWORK_MSG message(64);
  build_text_change(message, guio, "New");
  receive_message(*receiver, message, 0);
  EXPECT_STREQ(receiver->guios[guio].text, "New");
  deliver(*receiver, Bytes().u8(message_change).i16(guio).u8(element_colour).i16(0x1234), 0);
  EXPECT_EQ(receiver->guios[guio].colour, 0x1234) << "a local colour is not converted";
}

TEST_P(ScreenStreamTest, PeerLeavingIsTheReceiversAnswer) {
  EXPECT_EQ(deliver(display(), Bytes().u8(message_disconnect)), peer_gone);
  // Message numbers that ask for nothing here give the same answer as an ordinary message, so they
  // do not end the connection.
  EXPECT_EQ(deliver(display(), Bytes().u8(6)), received_nothing);
  EXPECT_EQ(deliver(display(), Bytes().u8(200)), received_nothing);
}

// Every message of a real stream cut short at every length: refused quietly, nothing built.
TEST_P(ScreenStreamTest, EveryCutOfARealStreamIsRefusedQuietly) {
  send_sample();
  const auto sent = transport_.take();
  auto receiver = std::make_unique<DISPLAY>(1);
  host_.player_display = receiver.get();
  for (size_t part = 0; part < sent.size(); ++part) {
    const std::vector<uint8_t>& whole = sent[part].bytes;
    // Runs from one byte to one less than the whole. The end mark is a single byte and has no cut,
    // so its loop does not run at all.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      // A fresh header before each cut makes the receiver start over, so that one cut cannot lean
      // on what an earlier one left.
      deliver(*receiver, sent[0].bytes);
      if (part == 2) deliver(*receiver, sent[1].bytes);  // guios need their areas
      deliver(*receiver, std::span(whole).first(cut));
      if (part == 1) {
        EXPECT_EQ(receiver->areas_allocated, 0) << "cut at " << cut;
      }
      if (part == 2) {
        EXPECT_EQ(receiver->guios_allocated, 0) << "cut at " << cut;
      }
    }
  }
  EXPECT_TRUE(shown_boxes().empty()) << shown_boxes().front();
}

// What the sound and printing hooks were handed.
struct HookCalls {
  std::string played;
  // No channel can be -1, as channels arrive as unsigned bytes; it tells "not called" apart from
  // channel 0.
  int stopped = -1;
  std::vector<std::string> printed;
  int prints = 0;
};
// Global, because the hooks below capture nothing and could not reach a local variable.
HookCalls hook_calls;

TEST_P(ScreenStreamTest, SoundAndPrintMessagesReachTheirHooks) {
  environment_.set("MG3_SOUNDS", "here/sounds");
  // Without hooks nothing happens, and nothing is answered.
  deliver(display(), Bytes().u8(message_play_sound).i32(7).u8(1).u8(0).text("a.wav"));
  EXPECT_TRUE(transport_.take().empty());

  // The test runs once per screen layout and this record outlives each run, so the calls of the
  // run before have to go.
  hook_calls = {};
  ScreenStreamHooks hooks;
  hooks.play_sound = [](int, int32_t, uint8_t, uint8_t, const char* file) {
    hook_calls.played = file;
    // This number travels back to the peer: it is the last byte of the sound busy answer checked
    // below.
    return 3;
  };
  hooks.stop_sound = [](int, uint8_t channel) { hook_calls.stopped = channel; };
  hooks.print = [](int, const ReceivedDrawing* drawing) {
    ++hook_calls.prints;
    // The drawing is null when the peer asks to print nothing. That call is counted, but the lines
    // of the drawing printed before stay.
    if (drawing) hook_calls.printed = drawing->lines;
  };
  set_screen_stream_hooks(hooks);

  deliver(display(),
          Bytes().u8(message_play_sound).i32(7).u8(1).u8(0).text("C:\\Game\\Sounds\\Goal.WAV"), 2);
  EXPECT_EQ(testing_support::forward_slashes(hook_calls.played), "here/sounds/goal.wav");
  const auto answer = transport_.take();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].player, 2);
  EXPECT_EQ(answer[0].bytes, Bytes().u8(message_sound_busy).i32(7).u8(3).bytes());
  deliver(display(), Bytes().u8(message_stop_sound).u8(255));
  EXPECT_EQ(hook_calls.stopped, 255);

  // The drawing is gathered over several messages and handed over by the print message. It stays
  // on the display until the free message, and a blank line is kept as an empty text.
  deliver(display(), Bytes().u8(message_new_drawing).i16(1));
  deliver(display(), Bytes().u8(message_drawing_line).text("Score 2-1"));
  deliver(display(), Bytes().u8(message_drawing_blank_line));
  deliver(display(), Bytes().u8(message_print_drawing));
  EXPECT_EQ(hook_calls.printed, (std::vector<std::string>{"Score 2-1", ""}));
  deliver(display(), Bytes().u8(message_free_drawing));
  EXPECT_EQ(display().received_drawing, nullptr);
  deliver(display(), Bytes().u8(message_print_nothing));
  EXPECT_EQ(hook_calls.prints, 2);
}

INSTANTIATE_SCREENS_TEST(ScreenStreamTest);

// The record: fields that are zero stay out, and a look-alike names the earlier guio.
TEST(GuioRecordTest, AllZeroGuioIsAMaskAlone) {
  NETWORK_MSG message(64);
  const GuioRecord zero;
  // The mask takes four bytes, and as no bit is set no field follows it.
  ASSERT_EQ(put_guio_records(message, std::span(&zero, 1)), 1);
  EXPECT_EQ(std::vector<uint8_t>(message.message().begin(), message.message().end()),
            (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(GuioRecordTest, LookAlikeThreePlacesEarlierIsNamedInsteadOfItsSevenFields) {
  // The colours run from 100 to 104, so no two records look alike until the last one is given 101,
  // the colour of record 1.
  std::vector<GuioRecord> records(5);
  for (int i = 0; i < 5; ++i) {
    records[i].flags = 2;
    records[i].style = 0x30;
    records[i].colour = uint16_t(100 + i);  // each looks different...
    records[i].font = 2;
    records[i].action = i + 1;
  }
  records[4].colour = records[1].colour;  // ...except the last, like the one three before it
  int16_t look_alike = -1;
  // Only the records before this one are offered for comparison, since a receiver has no others
  // yet. The action is not part of the look, so it stays in the mask beside the reference.
  const uint32_t mask =
      field_mask(records[4], std::span<const GuioRecord>(records).first(4), &look_alike);
  EXPECT_EQ(mask, uint32_t{field_action | field_look_alike});
  EXPECT_EQ(look_alike, 1);

  NETWORK_MSG message(1024);
  ASSERT_EQ(put_guio_records(message, records), 1);
  NETWORK_MSG received(1024);
  received.receive(message.message());
  ReceivedFields fields(received);
  std::vector<GuioRecord> back(5);
  // Has to go in order: record 4 takes its look from back[1], which must have been filled by then.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(take_guio_record(fields, back, i));
  // Nothing left over shows that reading used the same fields that the masks announced.
  EXPECT_EQ(fields.left(), 0u);
  EXPECT_TRUE(back[4].looks_like(records[4]));
  EXPECT_EQ(back[4].action, 5);
}

TEST(GuioRecordTest, LookBackStopsAfterNineGuios) {
  std::vector<GuioRecord> records(11);
  for (int i = 0; i < 11; ++i) records[i].colour = uint16_t(i + 1);
  // Records 1 to 9 have the colours 2 to 10 and do not match. Record 0 would, but lies one place
  // beyond the nine looked at, so the colour is sent in full.
  records[10].colour = records[0].colour;  // ten places back: too far
  int16_t look_alike = -1;
  EXPECT_EQ(field_mask(records[10], std::span<const GuioRecord>(records).first(10), &look_alike),
            uint32_t{field_colour});
}

}  // namespace
