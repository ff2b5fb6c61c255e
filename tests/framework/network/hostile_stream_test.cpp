// Streams a stranger may send: every bad count, index, length or name ends its message with a note
// in the log, changes nothing, shows no box and crashes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/colours.h"
#include "tests/framework/network/stream_fixture.h"

namespace {

// What a message could have changed on the receiving side.
struct ReceiverState {
  // The expected counts are what the header announced, the first two what has been built so far.
  // Both are kept because a refused part must alter neither.
  int areas, guios, expected_areas, expected_guios, hot_key, hot_key_guio, complete;
  int remote_left, remote_right, left_clicked;
  std::string background, texts;
  std::vector<int> start_lines, flags;
  // Tells just whether a drawing exists; its lines are not compared.
  bool has_drawing;
  // Compares all members, so a new one joins the check by itself once state() fills it.
  bool operator==(const ReceiverState&) const = default;
};

struct HostileCase {
  const char* name;
  Bytes message;
};

// A header announcing one area and two guios, with `background` as the picture.
Bytes header(const std::string& background = "", int areas = 1, int guios = 2, int hot = -1) {
  // The order of the calls is the order on the wire. The last number is the index of the guio with
  // the hot key, and -1 means none.
  return Bytes()
      .u8(message_screen_header)
      .text(background)
      .u8(1)
      .i16(areas)
      .i16(guios)
      .u8('h')
      .i16(hot);
}

// An area record without weights.
Bytes& area_record(Bytes& bytes, int columns = 2, int rows = 2, int owner = -1) {
  // The zero after the columns and the one after the rows say that no weights follow. An owner of
  // -1 is no guio. The record is added to the caller's bytes, which are also returned so that they
  // can be delivered at once.
  return bytes.i16(10)
      .i16(10)
      .i16(300)
      .i16(200)
      .u8(columns)
      .u8(0)
      .u8(rows)
      .u8(0)
      .i32(0x10)
      .i16(0x1234)
      .i16(owner);
}

// The fields that guio_record sends: flags, text and area.
constexpr uint32_t flags_text_area = 0x1 | 0x4000 | 0x40000;

// A guio record with a text in `area`.
Bytes& guio_record(Bytes& bytes, const std::string& text, int area = 0, uint32_t flags = 2) {
  // The mask comes first and tells the receiver which fields follow, here flags, text and area in
  // that order. Writing another field without its bit would shift everything after it.
  return bytes.i32(flags_text_area).i32(flags).text(text).i16(area);
}

class HostileStreamTest : public StreamTest {
 protected:
  void SetUp() override {
    StreamTest::SetUp();
    receiver_ = std::make_unique<DISPLAY>(1);
    host_.player_display = receiver_.get();
  }
  void TearDown() override {
    // The reverse of SetUp: the display goes while the base fixture is still in place.
    receiver_.reset();
    StreamTest::TearDown();
  }

  // A screen of one area with two guios received whole, the first guio a button "One".
  void receive_good_screen() {
    // The messages must come in this order and match the header: one area, then two guios, then
    // the completion. The cases below show that a part with fewer records than announced is
    // refused.
    deliver(*receiver_, header());
    Bytes log;
    log.u8(message_creation_log);
    deliver(*receiver_, area_record(log));
    Bytes guios;
    guios.u8(message_guios);
    guio_record(guios, "One");
    // The area -1 puts this guio in no area.
    guio_record(guios, "Two", -1);
    deliver(*receiver_, guios);
    deliver(*receiver_, Bytes().u8(message_screen_complete));
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(receiver_->guios_allocated, 2);
    ASSERT_EQ(receiver_->complete, 1);
  }

  ReceiverState state() const {
    // The values follow the order in which ReceiverState declares its members, so the two must be
    // changed together. The empty text and lists are filled by the loops below. The click flag and
    // the background live outside the display but can be changed by a message too.
    ReceiverState s{receiver_->areas_allocated,
                    receiver_->guios_allocated,
                    receiver_->expected_areas,
                    receiver_->expected_guios,
                    receiver_->hot_key,
                    receiver_->hot_key_guio,
                    receiver_->complete,
                    receiver_->remote_left_click,
                    receiver_->remote_right_click,
                    input_state.left_clicked,
                    host_.background,
                    "",
                    {},
                    {},
                    receiver_->received_drawing != nullptr};
    for (int i = 0; i < receiver_->guios_allocated; ++i) {
      s.texts += std::string(receiver_->guios[i].text) + "|";
      s.flags.push_back(int(receiver_->guios[i].flags));
    }
    for (int i = 0; i < receiver_->areas_allocated; ++i)
      s.start_lines.push_back(receiver_->areas[i].start_line);
    return s;
  }

  // Delivers each case to the receiver as it stands after `prepare`, and checks that it is
  // refused with a note and leaves the receiver as it was.
  template <typename Prepare>
  void expect_refused(const std::vector<HostileCase>& cases, Prepare prepare) {
    for (const HostileCase& c : cases) {
      // Runs before the state is taken, so that what a valid preparation changes is not blamed on
      // the case.
      prepare();
      const ReceiverState before = state();
      const size_t notes = log().size();
      // Discards what the preparation sent, so that the check further down sees just answers to
      // the refused message.
      transport_.take();
      EXPECT_EQ(deliver(*receiver_, c.message), received_nothing) << c.name;
      EXPECT_EQ(state(), before) << c.name;
      const std::vector<std::string> lines = log();
      // Wants a new note, not one left by an earlier case. ASSERT is needed because back() on an
      // empty list is undefined; when it fails, the cases after it are not run.
      ASSERT_GT(lines.size(), notes) << c.name << ": no note in the log";
      EXPECT_NE(lines.back().find("DISPLAY::receive() : "), std::string::npos)
          << c.name << ": " << lines.back();
      EXPECT_TRUE(transport_.sent.empty()) << c.name;
      // The streamed part is evaluated just on failure, when there is a first box to show.
      EXPECT_TRUE(shown_boxes().empty()) << c.name << ": " << shown_boxes().front();
    }
  }

  // Owns the display; host_.player_display is a plain pointer to it.
  std::unique_ptr<DISPLAY> receiver_;
};

// All cases run one after another against the same screen, as the preparation is empty. Each
// starts from what the one before left, so a case that did change something would affect those
// after it.
TEST_P(HostileStreamTest, BadMessagesToAShownScreenChangeNothing) {
  const std::string long_text(300, 'x');
  std::vector<HostileCase> cases = {
      {"empty message", Bytes()},
      {"header: areas past the pool", header("", 250)},
      {"header: guios past the pool", header("", 1, 1200)},
      {"header: negative count", header("", -1)},
      {"header: hot key past the guios", header("", 1, 2, 2)},
      {"header: cut short", Bytes().u8(message_screen_header).text("").u8(1).i16(1)},
      {"header: text past the end", Bytes().u8(message_screen_header).i16(5000).u8('a')},
      {"header: text without its zero", Bytes().u8(message_screen_header).i16(2).u8('a').u8('b')},
      {"header: text past the buffer", header(std::string(400, 'a'))},
      {"header: parent folder", header("..\\..\\etc\\passwd")},
      {"header: parent below pictures", header("C:\\Game\\Pictures\\..\\..\\secret.rgn")},
      {"header: absolute path", header("/etc/passwd")},
      {"header: drive letter", header("d:secret.rgn")},
      {"header: only the folder", header("C:\\Game\\Pictures\\")},
      {"change: guio past the allocated", Bytes().u8(message_change).i16(2).u8(8).text("x")},
      {"change: negative guio", Bytes().u8(message_change).i16(-5).u8(8).text("x")},
      {"change: text past the record", Bytes().u8(message_change).i16(0).u8(8).text(long_text)},
      {"change: text past the end", Bytes().u8(message_change).i16(0).u8(8).i16(40).u8('a')},
      {"change: value cut short", Bytes().u8(message_change).i16(0).u8(0).i16(1)},
      {"change: rectangle cut short", Bytes().u8(message_change).i16(0).u8(1).i16(1).i16(2)},
      {"change: cut before the element", Bytes().u8(message_change).i16(0)},
      {"change: picture name outside the folder",
       Bytes().u8(message_change).i16(1).u8(8).text("/etc/passwd")},
      {"status: text past the end", Bytes().u8(message_status).i32(1).i32(2).i16(90)},
      {"status: cut short", Bytes().u8(message_status).i32(1)},
      {"start line: area past the allocated", Bytes().u8(message_start_line).i16(1).i32(2)},
      {"start line: cut short", Bytes().u8(message_start_line).i16(0)},
      {"scroll change: negative area", Bytes().u8(message_scroll_change).i16(-2).i32(2)},
      {"remote click: guio past the allocated", Bytes().u8(message_remote_left_click).i16(9999)},
      {"remote click: cut short", Bytes().u8(message_remote_right_click).u8(1)},
      {"part request: unknown part", Bytes().u8(message_part_request).u8(4)},
      {"sound: parent folder", Bytes().u8(message_play_sound).i32(1).u8(0).u8(0).text("..\\x.wav")},
      {"sound: below sounds, then out",
       Bytes().u8(message_play_sound).i32(1).u8(0).u8(0).text("c:\\sounds\\..\\..\\x.wav")},
      {"sound: cut short", Bytes().u8(message_sound_volume).u8(1)},
      {"drawing: line without a drawing", Bytes().u8(message_drawing_line).text("line")},
      {"drawing: start cut short", Bytes().u8(message_new_drawing).u8(1)},
  };
  static bool played;
  // The static outlives one run of the test, and the test runs once per parameter, so it must be
  // cleared each time. It is static because the hook captures nothing.
  played = false;
  ScreenStreamHooks hooks;
  hooks.play_sound = [](int, int32_t, uint8_t, uint8_t, const char*) {
    played = true;
    return 1;
  };
  set_screen_stream_hooks(hooks);
  receive_good_screen();
  // A picture guio, whose text is a file name.
  receiver_->guios[1].flags |= guio_picture;
  expect_refused(cases, [] {});
  // A played sound leaves no trace in ReceiverState, so it is checked on its own.
  EXPECT_FALSE(played);
}

TEST_P(HostileStreamTest, FlagsThatMakeAPictureOfAnOutsideNameAreRefused) {
  receive_good_screen();
  // Valid on its own, since this guio is no picture. The name matters once the flags change, so
  // the check has to be made there as well as when a text arrives.
  deliver(*receiver_, Bytes().u8(message_change).i16(0).u8(8).text("/etc/passwd"));
  ASSERT_STREQ(receiver_->guios[0].text, "/etc/passwd") << "a plain text may be anything";
  // 0x402 is the 2 that guio_record gives by default with the picture bit 0x400 added.
  expect_refused({{"flags: picture", Bytes().u8(message_change).i16(0).u8(0).i32(0x402)}}, [] {});
}

TEST_P(HostileStreamTest, BadPartsOfAScreenBuildNothing) {
  // Starts a message with its type byte and lets each callable append a record, from left to
  // right. Without arguments just the type byte is left, which serves as the message with too few
  // areas.
  const auto log_with = [](auto... records) {
    Bytes bytes;
    bytes.u8(message_creation_log);
    (records(bytes), ...);
    return bytes;
  };
  // The builders above pass nothing but the bytes, so this wrapper fixes the remaining arguments
  // at their defaults.
  const auto good_area = [](Bytes& b) { area_record(b); };
  const auto guios_with = [](auto... records) {
    Bytes bytes;
    bytes.u8(message_guios);
    (records(bytes), ...);
    return bytes;
  };
  // Records are numbered by their place in the message. After one good guio the bad one has index
  // 1, so a look-alike of 1 points at itself; placed first, at index 0, it points at a guio not
  // yet read.
  const auto good_guio = [](Bytes& b) { guio_record(b, "ok"); };

  // Areas, after a header announcing one area and two guios.
  expect_refused(
      {
          {"areas: 31 columns", log_with([](Bytes& b) { area_record(b, 31); })},
          {"areas: 31 rows", log_with([](Bytes& b) { area_record(b, 2, 31); })},
          {"areas: weights not counted by the columns", log_with([](Bytes& b) {
             // Two columns are announced and marked as having weights, but the count that follows
             // is 3 with three weight bytes. The rest of the record is well formed, so the wrong
             // count alone must cause the refusal.
             b.i16(0)
                 .i16(0)
                 .i16(9)
                 .i16(9)
                 .u8(2)
                 .u8(1)
                 .i16(3)
                 .u8(1)
                 .u8(1)
                 .u8(1)
                 .u8(1)
                 .u8(0)
                 .i32(0)
                 .i16(0)
                 .i16(-1);
           })},
          {"areas: weights past the end",
           log_with([](Bytes& b) { b.i16(0).i16(0).i16(9).i16(9).u8(2).u8(1).i16(200).u8(1); })},
          {"areas: record cut short", log_with([](Bytes& b) { b.i16(0).i16(0).i16(9); })},
          {"areas: fewer than announced", log_with()},
          {"areas: owner past the guios", log_with([](Bytes& b) { area_record(b, 1, 1, 2); })},
      },
      [&] { deliver(*receiver_, header()); });

  // Guios, after the header and a good area.
  expect_refused(
      {
          {"guios: fewer than announced", guios_with(good_guio)},
          {"guios: area past the allocated",
           guios_with(good_guio, [](Bytes& b) { guio_record(b, "x", 1); })},
          {"guios: text past the record",
           guios_with(good_guio, [](Bytes& b) { guio_record(b, std::string(256, 'x')); })},
          {"guios: text past the end",
           guios_with(good_guio, [](Bytes& b) { b.i32(0x4000).i16(30).u8('x'); })},
          {"guios: look-alike of itself",
           guios_with(good_guio, [](Bytes& b) { b.i32(0x80000).i16(1); })},
          {"guios: look-alike of a later guio",
           guios_with([](Bytes& b) { b.i32(0x80000).i16(1); }, good_guio)},
          {"guios: picture outside the folder",
           guios_with(good_guio, [](Bytes& b) { guio_record(b, "../../secret.rgn", 0, 0x402); })},
          {"guios: mask cut short", guios_with(good_guio, [](Bytes& b) { b.i16(1); })},
      },
      [&] {
        // A new header before each case starts the screen afresh, with nothing left over from the
        // case before.
        deliver(*receiver_, header());
        // The header announced one area, so index 0 is valid for the guios and index 1 is the
        // first one past the end.
        deliver(*receiver_, log_with(good_area));
      });
}

TEST_P(HostileStreamTest, DrawingTakesNoMoreLinesThanItsLimit) {
  deliver(*receiver_, Bytes().u8(message_new_drawing).i16(1));
  for (int i = 0; i < 10000; ++i) deliver(*receiver_, Bytes().u8(message_drawing_blank_line));
  ASSERT_EQ(receiver_->received_drawing->lines.size(), 10000u);
  expect_refused({{"drawing: one line too many", Bytes().u8(message_drawing_line).text("x")}},
                 [] {});
}

// The TEST_P bodies above run just through this instantiation, once for each of its parameters.
INSTANTIATE_SCREENS_TEST(HostileStreamTest);

}  // namespace
