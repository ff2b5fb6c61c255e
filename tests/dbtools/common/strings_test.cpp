#include "dbtools/common/strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Takes a result of the string functions and frees it when the test is done with it.
std::string take(char* text) {
  std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return owned ? std::string(owned.get()) : std::string("<null>");
}

TEST(Strings, AllocateGivesAnEmptyStringWithRoomForTheLength) {
  char* text = string_allocate(5);
  EXPECT_STREQ(text, "");
  std::memcpy(text, "abcde", 6);  // the sanitizer build catches a block that is too small
  EXPECT_EQ(take(text), "abcde");
}

TEST(Strings, SubstringDuplicateAndAppendMakeNewStrings) {
  const char* name = "Hollin Park";
  EXPECT_EQ(take(string_substring(name, 0, 6)), "Hollin");
  EXPECT_EQ(take(string_substring(name, 7, 4)), "Park");
  // Ranges past the end are cut at the end rather than read beyond it.
  EXPECT_EQ(take(string_substring(name, 7, 100)), "Park");
  EXPECT_EQ(take(string_substring(name, 50, 3)), "");

  char* copy = string_duplicate(name);
  EXPECT_NE(copy, name);
  copy = string_append(copy, " Rangers");
  EXPECT_EQ(take(copy), "Hollin Park Rangers");
  EXPECT_EQ(take(string_append(nullptr, "alone")), "alone");
}

struct FindCase {
  const char* haystack;
  const char* needle;
  int32_t index;
};

const FindCase find_cases[] = {
    {"C:index.dat", "index.dat", 2},
    {"index.dat", "index.dat", 0},
    {"data/index.dat/index.dat", "index.dat", 5},
    {"data/", "index.dat", -1},
    {"index.da", "index.dat", -1},
    {"anything", "", -1},
    {"", "", -1},
};

TEST(Strings, FindGivesTheFirstOccurrenceOrMinusOne) {
  for (const FindCase& c : find_cases) {
    EXPECT_EQ(string_find(c.haystack, c.needle), c.index) << c.haystack << " / " << c.needle;
  }
  EXPECT_EQ(string_find_char("a.b.c", '.'), 1);
  EXPECT_EQ(string_find_char("abc", 'x'), -1);
  EXPECT_EQ(string_find_char("abc", '\0'), -1);
}

TEST(Strings, LowerChangesOnlyAsciiCapitals) {
  char text[] = "FC Z\xDCRICH [1899]";
  string_lower(text);
  EXPECT_STREQ(text, "fc z\xDCrich [1899]");
}

struct EqualCase {
  const char* a;
  const char* b;
  bool exact;
  bool ignoring_case;
};

const EqualCase equal_cases[] = {
    {"Arsenal", "Arsenal", true, true},
    {"Arsenal", "ARSENAL", false, true},
    {"ARSENAL", "arsenal", false, true},
    {"Arsenal", "Arsena", false, false},  // a proper prefix is not equal
    {"Arsena", "Arsenal", false, false},
    {"", "", true, true},
    {"", "A", false, false},
    {"[", "{", false, false},  // one bit apart like a letter pair, but not letters
    {"@", "`", false, false},
    {"\xDC", "\xFC", false, false},  // Windows-1252 letters keep their case
    {nullptr, nullptr, true, true},
    {nullptr, "", false, false},
};

TEST(Strings, EqualAndEqualIgnoringCase) {
  for (const EqualCase& c : equal_cases) {
    SCOPED_TRACE(testing::Message() << (c.a ? c.a : "<null>") << " / " << (c.b ? c.b : "<null>"));
    EXPECT_EQ(string_equal(c.a, c.b), c.exact);
    EXPECT_EQ(string_equal_ignoring_case(c.a, c.b), c.ignoring_case);
    EXPECT_EQ(string_equal_ignoring_case(c.b, c.a), c.ignoring_case);
  }
}

}  // namespace
