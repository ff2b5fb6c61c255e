/*
 * Checks a message buffer from both ends: the bytes a put writes, the values a get gives back, and
 * what is left behind when a value does not fit or the data runs out. Tables of cases drive the
 * same steps through single values, counted blocks and texts. One buffer serves for building and
 * reading: after reset() the gets start at the first byte, while receive() replaces the content
 * with bytes from outside. Failures reach the tests through the global `boxes`, the log file and a
 * held mouse button, so a loop has to call begin_case() before each case that expects exactly one
 * failure.
 */
#include "framework/network/network_msg.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/framework/support/support_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The boxes shown, as "title: text", in order.
std::vector<std::string> boxes;

void record_box(const char* title, const char* text) {
  boxes.push_back(std::string(title) + ": " + text);
}

// Copies the bytes out, because message() is a view into the buffer and a later put or receive
// would change what a test kept for comparison.
Bytes held(const NETWORK_MSG& msg) {
  const std::span<const uint8_t> message = msg.message();
  return Bytes(message.begin(), message.end());
}

// A buffer holding `bytes` as a message that arrived from outside, ready to be read.
void load(NETWORK_MSG& msg, const Bytes& bytes) {
  // A failed ASSERT leaves this helper alone, not the calling test, which goes on with whatever
  // the buffer then holds.
  ASSERT_EQ(msg.receive(bytes), 1);
}

class NetworkMsgTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    // Only the box handler is given. The second slot, which the death test fills with a shutdown,
    // stays empty.
    set_failure_handlers({record_box, nullptr, nullptr});
    begin_case();
  }

  // A fresh log, no boxes seen, and a button held that a failure must make the screen forget.
  void begin_case() {
    restart_message_log();
    boxes.clear();
    input_state.left_button_down = 1;
  }

  // The one failure of the test: shown titled "Error", logged as an error of the network unit,
  // and the held button forgotten.
  void expect_one_failure(const std::string& text) {
    // Comparing the whole list catches a missing box as well as a second one.
    EXPECT_EQ(boxes, std::vector<std::string>{"Error: " + text});
    const std::vector<std::string> lines = read_lines("msg.out");
    // Has to stop here when the log is empty, as lines[0] below would not exist.
    ASSERT_EQ(lines.size(), 1u);
    // What stands between the brackets is left unchecked, so the line is compared by its start and
    // its end. The end includes the space that follows the text.
    EXPECT_TRUE(lines[0].starts_with("ERROR 'network'(")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("): " + text + " ")) << lines[0];
    EXPECT_EQ(input_state.left_button_down, 0);
  }

  void expect_no_failure() {
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(input_state.left_button_down, 1);
  }
};

// One value of each type: how it is put, the bytes it becomes, whether a get gives it back,
// and whether a get that fails leaves the caller's variable holding what it held.
struct TypeCase {
  // `name` labels the case in a trace, while type_in_reports is the type as the failure texts
  // spell it: the "negative char" case is reported as "char", and an int16_t as "short".
  const char* name;
  Bytes bytes;
  const char* type_in_reports;
  std::function<int(NETWORK_MSG&)> put;
  std::function<bool(NETWORK_MSG&)> gets_back;
  std::function<bool(NETWORK_MSG&)> failed_get_keeps_variable;

  uint32_t width() const { return static_cast<uint32_t>(bytes.size()); }
};

template <typename Value>
TypeCase type_case(const char* name, Value value, Bytes bytes, const char* type_in_reports) {
  TypeCase c{name, std::move(bytes), type_in_reports, {}, {}, {}};
  // The three functions hold `value` by copy, because they are kept in the table long after this
  // call has returned.
  c.put = [value](NETWORK_MSG& msg) { return msg.put(value); };
  c.gets_back = [value](NETWORK_MSG& msg) {
    Value got{};
    return msg.get(got) == 1 && got == value;
  };
  c.failed_get_keeps_variable = [value](NETWORK_MSG& msg) {
    // Starts from the case's own value. The failing reads run over bytes of 0x5A, which occur in
    // no value of the table, so a variable that was written even in part would no longer compare
    // equal.
    Value got = value;
    return msg.get(got) == 0 && got == value;
  };
  return c;
}

const std::vector<TypeCase>& type_cases() {
  // The bytes are spelled out lowest first: -123456789 is 0xF8A432EB and so becomes EB 32 A4 F8. A
  // pointer takes four bytes whatever the size of an address, so 0x1234 becomes 34 12 00 00.
  static const std::vector<TypeCase> cases = {
      type_case("char", 'A', {0x41}, "char"),
      type_case("negative char", static_cast<char>(-2), {0xFE}, "char"),
      type_case<unsigned char>("unsigned char", 0xFF, {0xFF}, "unsigned char"),
      type_case<int16_t>("short", -2, {0xFE, 0xFF}, "short"),
      type_case<int16_t>("short min", -32768, {0x00, 0x80}, "short"),
      type_case<uint16_t>("unsigned short", 0xBEEF, {0xEF, 0xBE}, "unsigned short"),
      type_case<int32_t>("long", -123456789, {0xEB, 0x32, 0xA4, 0xF8}, "long"),
      type_case<uint32_t>("unsigned long", 0x12345678, {0x78, 0x56, 0x34, 0x12}, "unsigned long"),
      type_case("pointer", reinterpret_cast<void*>(0x1234), {0x34, 0x12, 0, 0}, "void*"),
      type_case<void*>("null pointer", nullptr, {0, 0, 0, 0}, "void*"),
  };
  return cases;
}

TEST_F(NetworkMsgTest, EveryTypeIsWrittenLittleEndianAndReadBack) {
  for (const TypeCase& c : type_cases()) {
    SCOPED_TRACE(c.name);
    NETWORK_MSG msg(16);
    ASSERT_EQ(c.put(msg), 1);
    EXPECT_EQ(held(msg), c.bytes);
    EXPECT_EQ(msg.position(), c.width());
    // Reading starts where the position stands. Without the reset the get would begin behind the
    // value just put and run out of data.
    msg.reset();
    EXPECT_TRUE(c.gets_back(msg));
    EXPECT_EQ(msg.position(), c.width());
  }
  expect_no_failure();
}

TEST_F(NetworkMsgTest, AMessageOfEveryTypeReadsBackInOrderWithoutPadding) {
  // The widths add up to 1 + 1 + 1 + 2 + 2 + 2 + 4 + 4 + 4 + 4 = 25 bytes. The first short starts
  // at the odd offset 3, so a buffer that aligned its fields would show at once.
  NETWORK_MSG msg(64);
  Bytes expected;
  for (const TypeCase& c : type_cases()) {
    ASSERT_EQ(c.put(msg), 1) << c.name;
    expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
  }
  EXPECT_EQ(held(msg), expected);
  msg.reset();
  for (const TypeCase& c : type_cases()) EXPECT_TRUE(c.gets_back(msg)) << c.name;
  EXPECT_EQ(msg.position(), expected.size());
  expect_no_failure();
}

TEST_F(NetworkMsgTest, APointerThatIsNotNullNeverArrivesAsNull) {
  // Only the low half of an address fits; one whose low half is zero must still read as set.
  const uintptr_t address =
      sizeof(uintptr_t) > 4 ? uintptr_t{1} << (8 * sizeof(uintptr_t) - 4) : uintptr_t{0x10};
  // With eight-byte addresses the value is 1 << 60, whose low 32 bits are all zero. Cutting it to
  // the four bytes sent would therefore give a null pointer.
  NETWORK_MSG msg(4);
  ASSERT_EQ(msg.put(reinterpret_cast<const void*>(address)), 1);
  msg.reset();
  void* received = nullptr;
  ASSERT_EQ(msg.get(received), 1);
  // The address itself cannot be expected back, only the fact that there was one.
  EXPECT_NE(received, nullptr);
}

TEST_F(NetworkMsgTest, APutThatDoesNotFitReportsAndChangesNothing) {
  for (const TypeCase& c : type_cases()) {
    SCOPED_TRACE(c.name);
    begin_case();
    NETWORK_MSG msg(6);
    // Fill all but width - 1 bytes, so that the value misses by one byte.
    for (uint32_t i = 0; i < 6 - (c.width() - 1); ++i) ASSERT_EQ(msg.put('x'), 1);
    const Bytes before = held(msg);
    const uint32_t position = msg.position();

    EXPECT_EQ(c.put(msg), 0);
    expect_one_failure(std::string("NETWORK_MSG::put(") + c.type_in_reports + ") : Data full");
    EXPECT_EQ(msg.position(), position);
    EXPECT_EQ(held(msg), before);
  }
}

TEST_F(NetworkMsgTest, AFullBufferOfShortsRefusesTheNextAtItsEnd) {
  NETWORK_MSG msg(50000);
  // 25000 shorts of two bytes fill the 50000 exactly, so the last one that fits ends on the final
  // byte. The counter stays below 32767 and does not overflow.
  for (int16_t i = 0; i < 25000; ++i) ASSERT_EQ(msg.put(i), 1);
  expect_no_failure();

  EXPECT_EQ(msg.put(int16_t{7}), 0);
  expect_one_failure("NETWORK_MSG::put(short) : Data full");
  EXPECT_EQ(msg.position(), 50000u);
}

TEST_F(NetworkMsgTest, BuildingGoesOnAfterAPutThatDidNotFit) {
  NETWORK_MSG msg(3);
  // The refused long must not use up any of the three bytes: the short and the char that follow
  // need 2 + 1 = 3, which is all there is.
  EXPECT_EQ(msg.put(int32_t{1}), 0);
  EXPECT_EQ(msg.put(int16_t{0x0302}), 1);
  EXPECT_EQ(msg.put('\x04'), 1);
  EXPECT_EQ(held(msg), (Bytes{0x02, 0x03, 0x04}));
  expect_one_failure("NETWORK_MSG::put(long) : Data full");
}

TEST_F(NetworkMsgTest, AGetPastTheMessageReportsAndLeavesVariableAndPosition) {
  for (const TypeCase& c : type_cases()) {
    SCOPED_TRACE(c.name);
    begin_case();
    // One byte read, and one byte less than the value left.
    NETWORK_MSG msg(16);
    // For a long, four bytes are loaded and one is read, which leaves three. The failed get has to
    // stay at position 1 and not move to the end.
    load(msg, Bytes(c.width(), 0x5A));
    char first = 0;
    ASSERT_EQ(msg.get(first), 1);

    EXPECT_TRUE(c.failed_get_keeps_variable(msg));
    expect_one_failure(std::string("NETWORK_MSG::get(") + c.type_in_reports + ") : Out of data");
    EXPECT_EQ(msg.position(), 1u);
  }
}

TEST_F(NetworkMsgTest, ReadingGoesOnAfterAGetThatFailed) {
  NETWORK_MSG msg(16);
  load(msg, {0x02, 0x03, 0x04});
  int32_t too_wide = 9;
  int16_t pair = 0;
  char last = 0;
  // Three bytes are held and four are asked for. Since the failure takes nothing, the short still
  // finds 02 03, which is 0x0302, and the char finds 04.
  EXPECT_EQ(msg.get(too_wide), 0);
  EXPECT_EQ(msg.get(pair), 1);
  EXPECT_EQ(msg.get(last), 1);
  EXPECT_EQ(too_wide, 9);
  EXPECT_EQ(pair, 0x0302);
  EXPECT_EQ(last, 4);
  expect_one_failure("NETWORK_MSG::get(long) : Out of data");
}

TEST_F(NetworkMsgTest, ReadsStopAtTheEndOfTheMessageHeld) {
  // A short message built over a longer one, and a short message received over it: neither
  // lets a get run on into what the earlier message left in the storage.
  NETWORK_MSG msg(32);
  for (int32_t i = 1; i <= 4; ++i) ASSERT_EQ(msg.put(i), 1);
  msg.reset();
  // The first put after a reset starts a new message: the length falls from 16 bytes to 2. The
  // fourteen bytes behind it still lie inside the capacity of 32, so the length of the message has
  // to stop the get, not the size of the buffer.
  ASSERT_EQ(msg.put(int16_t{5}), 1);
  EXPECT_EQ(held(msg), (Bytes{0x05, 0x00}));
  msg.reset();
  int16_t first = 0;
  int16_t beyond = 0;
  EXPECT_EQ(msg.get(first), 1);
  EXPECT_EQ(msg.get(beyond), 0);
  EXPECT_EQ(first, 5);

  load(msg, {0x07});
  char received = 0;
  EXPECT_EQ(msg.get(received), 1);
  EXPECT_EQ(msg.get(received), 0);
  EXPECT_EQ(received, 7);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Error: NETWORK_MSG::get(short) : Out of data",
                                             "Error: NETWORK_MSG::get(char) : Out of data"}));
}

TEST_F(NetworkMsgTest, ANewBufferHoldsNothingToRead) {
  NETWORK_MSG msg(8);
  unsigned char value = 3;
  // The eight bytes are room to build in, not data; a buffer that nothing was put into counts as
  // an empty message.
  EXPECT_EQ(msg.get(value), 0);
  EXPECT_EQ(value, 3);
  EXPECT_TRUE(held(msg).empty());
  expect_one_failure("NETWORK_MSG::get(unsigned char) : Out of data");
}

TEST_F(NetworkMsgTest, ATextGoesWithItsZeroAndItsCountIncludesIt) {
  struct Case {
    const char* text;
    Bytes bytes;
    const char* read_back;
  };
  // "abc" has a count of 4, for three letters and the zero. A null text goes out exactly like an
  // empty one and is read back as "". Characters above 0x7F travel unchanged.
  const std::vector<Case> cases = {
      {"abc", {0x04, 0x00, 'a', 'b', 'c', 0x00}, "abc"},
      {"", {0x01, 0x00, 0x00}, ""},
      {nullptr, {0x01, 0x00, 0x00}, ""},
      {"\xE9t\xE9", {0x04, 0x00, 0xE9, 't', 0xE9, 0x00}, "\xE9t\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read_back);
    NETWORK_MSG msg(16);
    ASSERT_EQ(msg.put_text(c.text), 1);
    EXPECT_EQ(held(msg), c.bytes);
    msg.reset();
    // Filled to the brim with z, so that a text copied without its zero would show letters left
    // over behind it.
    char text[8] = "zzzzzzz";
    ASSERT_EQ(msg.get_text(text, sizeof(text)), 1);
    EXPECT_STREQ(text, c.read_back);
    EXPECT_EQ(msg.position(), c.bytes.size());
  }
  expect_no_failure();
}

TEST_F(NetworkMsgTest, ABlockGoesAsItsCountAndItsBytes) {
  const Bytes weights = {3, 1, 0, 255};
  NETWORK_MSG msg(16);
  ASSERT_EQ(msg.put_block(weights.data(), weights.size()), 1);
  // A null pointer is accepted when the count is 0, and the block is then its two count bytes
  // alone. With any bytes to copy it is refused, as the next tables show.
  ASSERT_EQ(msg.put_block(nullptr, 0), 1);
  ASSERT_EQ(msg.put('!'), 1);
  EXPECT_EQ(held(msg), (Bytes{0x04, 0x00, 3, 1, 0, 255, 0x00, 0x00, '!'}));

  msg.reset();
  // Two bytes longer than the block: the 0xEE left at the end shows that a get writes as many
  // bytes as the count says, not as many as the destination has.
  Bytes got(6, 0xEE);
  uint16_t length = 99;
  ASSERT_EQ(msg.get_block(got.data(), got.size(), &length), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(got, (Bytes{3, 1, 0, 255, 0xEE, 0xEE}));
  ASSERT_EQ(msg.get_block(nullptr, 0, &length), 1);
  EXPECT_EQ(length, 0);
  char last = 0;
  ASSERT_EQ(msg.get(last), 1);
  EXPECT_EQ(last, '!');
  expect_no_failure();
}

TEST_F(NetworkMsgTest, ABlockCountIsUnsignedUpToTheWholeSixteenBits) {
  const Bytes big(40000, 0x33);
  NETWORK_MSG msg(50000);
  ASSERT_EQ(msg.put_block(big.data(), big.size()), 1);
  // 40000 is 0x9C40, so the low byte 0x40 comes first. Read as a signed short the count would be
  // -25536, which is why it has to be taken as unsigned.
  EXPECT_EQ(msg.message()[0], 0x40);
  EXPECT_EQ(msg.message()[1], 0x9C);
  msg.reset();
  Bytes got(40000);
  uint16_t length = 0;
  ASSERT_EQ(msg.get_block(got.data(), got.size(), &length), 1);
  EXPECT_EQ(length, 40000);
  EXPECT_EQ(got, big);
  expect_no_failure();
}

// A put of a block or text that cannot go in whole, from a buffer with `room` bytes left.
struct RefusedPut {
  const char* name;
  // Bytes still free when the put under test starts, not the size of the buffer: the test adds one
  // byte for the 'x' it puts first.
  uint32_t room;
  std::function<int(NETWORK_MSG&)> put;
  const char* report;
};

TEST_F(NetworkMsgTest, ABlockThatDoesNotFitLeavesNoPartOfItBehind) {
  // Static, because the lambdas of the table capture nothing and can still name these. The long
  // text has 65535 characters, so with its zero it needs a count of 65536, one more than 16 bits
  // hold.
  static const Bytes five(5, 0x11);
  static const std::string long_text(65535, 'a');
  // A block of five needs 2 + 5 = 7 bytes, so with six left its count would fit and its bytes
  // would not. With one byte left the count itself fails, and the report names the put of a short.
  // Lengths beyond 16 bits get a report of their own, although they would not fit the 60000 bytes
  // either.
  const std::vector<RefusedPut> cases = {
      {"bytes miss by one", 6, [](NETWORK_MSG& m) { return m.put_block(five.data(), 5); },
       "NETWORK_MSG::put_block() : Data full"},
      {"no room for the count", 1, [](NETWORK_MSG& m) { return m.put_block(five.data(), 0); },
       "NETWORK_MSG::put(short) : Data full"},
      {"text zero misses", 4, [](NETWORK_MSG& m) { return m.put_text("abc"); },
       "NETWORK_MSG::put_block() : Data full"},
      {"count beyond 16 bits", 60000,
       [](NETWORK_MSG& m) {
         static const Bytes huge(65536, 0);
         return m.put_block(huge.data(), huge.size());
       },
       "NETWORK_MSG::put_block() : Block longer than 65535 bytes"},
      {"text with its zero beyond 16 bits", 60000,
       [](NETWORK_MSG& m) { return m.put_text(long_text.c_str()); },
       "NETWORK_MSG::put_text() : Text longer than 65534 characters"},
      {"no bytes to copy", 16, [](NETWORK_MSG& m) { return m.put_block(nullptr, 3); },
       "NETWORK_MSG::put_block() : block passed is null"},
  };
  for (const RefusedPut& c : cases) {
    SCOPED_TRACE(c.name);
    begin_case();
    NETWORK_MSG msg(c.room + 1);
    ASSERT_EQ(msg.put('x'), 1);

    EXPECT_EQ(c.put(msg), 0);
    expect_one_failure(c.report);
    EXPECT_EQ(held(msg), Bytes{'x'});
    EXPECT_EQ(msg.position(), 1u);
    // Room is at least one byte in each case, so this put succeeds if the refused one gave back
    // whatever it had taken, its count included.
    EXPECT_EQ(msg.put('y'), 1);
  }
}

// A received message that is read with a block or text get into a destination of `room`
// bytes, and where the reading stands afterwards.
struct HostileBlock {
  const char* name;
  Bytes message;
  size_t room;
  bool as_text;
  const char* report;
  // 0 means that not even the count was consumed; otherwise it is the two count bytes plus the
  // bytes counted.
  uint32_t position_after;
};

TEST_F(NetworkMsgTest, ReceivedCountsAreBelievedOnlyAsFarAsMessageAndDestinationGo) {
  // Two kinds of refusal differ in where they leave the position. When the count runs past the
  // message there is no telling where the next field starts, so reading stays at 0. When the block
  // is there whole but cannot be delivered, it is skipped: a count of 5 leaves the position at 2 +
  // 5 = 7.
  const std::vector<HostileBlock> cases = {
      {"count beyond the message",
       {0xFF, 0xFF, 1, 2, 3},
       8,
       false,
       "NETWORK_MSG::get_block() : Out of data",
       0},
      {"count one beyond the message",
       {0x04, 0x00, 1, 2, 3},
       8,
       false,
       "NETWORK_MSG::get_block() : Out of data",
       0},
      {"half a count", {0x04}, 8, false, "NETWORK_MSG::get(short) : Out of data", 0},
      {"text count beyond the message",
       {0x10, 0x00, 'a', 0},
       8,
       true,
       "NETWORK_MSG::get_text() : Out of data",
       0},
      {"block larger than the destination",
       {0x05, 0x00, 1, 2, 3, 4, 5, 0x2A, 0x00},
       4,
       false,
       "NETWORK_MSG::get_block() : Block larger than the buffer it is read into",
       7},
      {"text larger than the destination",
       {0x06, 0x00, 'a', 'b', 'c', 'd', 'e', 0, 0x2A, 0x00},
       5,
       true,
       "NETWORK_MSG::get_text() : Block larger than the buffer it is read into",
       8},
      {"no destination",
       {0x01, 0x00, 9, 0x2A, 0x00},
       0,
       false,
       "NETWORK_MSG::get_block() : Block larger than the buffer it is read into",
       3},
      {"text without its zero",
       {0x03, 0x00, 'a', 'b', 'c', 0x2A, 0x00},
       8,
       true,
       "NETWORK_MSG::get_text() : Text has no terminating zero",
       5},
      {"text of no bytes at all",
       {0x00, 0x00, 0x2A, 0x00},
       8,
       true,
       "NETWORK_MSG::get_text() : Text has no terminating zero",
       2},
  };
  for (const HostileBlock& c : cases) {
    SCOPED_TRACE(c.name);
    begin_case();
    NETWORK_MSG msg(64);
    load(msg, c.message);
    // Guard bytes after the room the reader gives: none of them may change, nor the room.
    Bytes destination(c.room + 8, 0xEE);
    // No room is tested with a null destination, so a get that copied before comparing the sizes
    // would write through null.
    void* into = c.room == 0 ? nullptr : destination.data();
    const int result =
        c.as_text ? msg.get_text(static_cast<char*>(into), c.room) : msg.get_block(into, c.room);

    EXPECT_EQ(result, 0);
    expect_one_failure(c.report);
    EXPECT_EQ(destination, Bytes(c.room + 8, 0xEE));
    EXPECT_EQ(msg.position(), c.position_after);
    // A refused block that was there whole is stepped over: the field after it is in place.
    if (c.position_after > 0) {
      int16_t next = 0;
      EXPECT_EQ(msg.get(next), 1);
      EXPECT_EQ(next, 0x2A);
    }
  }
}

TEST_F(NetworkMsgTest, AReceivedMessageIsReadFromItsStart) {
  NETWORK_MSG msg(8);
  // Leaves the position at 4, so that the 0 expected after receive() is its doing and not the
  // state of a new buffer.
  ASSERT_EQ(msg.put(int32_t{-1}), 1);
  // Read as a byte 08, a short 02 00 and a byte 06, which gives 8, 2 and 6.
  load(msg, {0x08, 0x02, 0x00, 0x06});
  EXPECT_EQ(msg.position(), 0u);
  unsigned char type = 0;
  int16_t guio = 0;
  unsigned char element = 0;
  EXPECT_EQ(msg.get(type), 1);
  EXPECT_EQ(msg.get(guio), 1);
  EXPECT_EQ(msg.get(element), 1);
  EXPECT_EQ(type, 8);
  EXPECT_EQ(guio, 2);
  EXPECT_EQ(element, 6);
  expect_no_failure();
}

TEST_F(NetworkMsgTest, AMessageLargerThanTheBufferIsNotTaken) {
  NETWORK_MSG msg(4);
  ASSERT_EQ(msg.put(uint16_t{0x0201}), 1);
  // Five bytes for a buffer of four are refused whole, not cut to size, and the message being
  // built stays with its position at 2.
  EXPECT_EQ(msg.receive(Bytes(5, 0x77)), 0);
  expect_one_failure("NETWORK_MSG::receive() : Message larger than the buffer");
  EXPECT_EQ(held(msg), (Bytes{0x01, 0x02}));
  EXPECT_EQ(msg.position(), 2u);
}

// A fatal failure ends the process, so it is watched from outside: the box and the shutdown
// write to standard error what they were asked to do.
void box_on_stderr(const char* title, const char* text) {
  // Runs in the child process of the death test. Anything added to `boxes` there would be lost
  // with it, while standard error is what EXPECT_EXIT compares.
  std::fprintf(stderr, "box %s: %s\n", title, text);
}
void shutdown_on_stderr() {
  std::fputs("shutdown\n", stderr);
}

// Caps the address space of the process at `bytes`.
void limit_address_space_to(rlim_t bytes) {
  // Sets the soft and the hard limit alike. A lowered hard limit cannot normally be raised again,
  // so this belongs in a process that is about to end.
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

// The sanitizer's allocator reserves more address space up front than any limit would leave.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limit_works = false;
#else
constexpr bool address_space_limit_works = true;
#endif

using NetworkMsgDeathTest = NetworkMsgTest;

// The suite name ends in DeathTest, which makes gtest run it ahead of the other suites.
TEST_F(NetworkMsgDeathTest, ABufferThatCannotBeHadEndsTheProgram) {
  if (!address_space_limit_works) GTEST_SKIP() << "no address space limit under the sanitizer";
  set_failure_handlers({box_on_stderr, shutdown_on_stderr, nullptr});
  // The block runs in a child process, so neither the limit nor the exit touches the tests that
  // follow. The cap is 2 GiB and the buffer asks for 0xF0000000 bytes, 3.75 GiB, so the allocation
  // has to fail. The expected text also fixes the order: the box first, then the shutdown, then
  // exit code 1.
  EXPECT_EXIT(
      {
        limit_address_space_to(rlim_t{1} << 31);
        NETWORK_MSG msg(0xF0000000u);
      },
      ::testing::ExitedWithCode(1),
      "box Fatal: NETWORK_MSG::NETWORK_MSG\\(\\) : Unable to allocate network buffer\n"
      "shutdown");
  // The log is a file, so the line written by the child can be read here after it has ended.
  const std::vector<std::string> lines = read_lines("msg.out");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("FATAL 'network'(")) << lines[0];
  EXPECT_TRUE(
      lines[0].ends_with("): NETWORK_MSG::NETWORK_MSG() : Unable to allocate network buffer "));
}

}  // namespace
