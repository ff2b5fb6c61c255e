#include "base/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Windows1252, EveryByteSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(windows_1252_from_utf8(utf8_from_windows_1252(all)), all);
}

TEST(Windows1252, ConvertsTheCharactersOfTheCodePage) {
  EXPECT_EQ(utf8_from_windows_1252("\x80 \xe9"), "\u20ac \u00e9");
  EXPECT_EQ(windows_1252_from_utf8("\u20ac\u2019\u0160\u00ff"), "\x80\x92\x8a\xff");
  EXPECT_EQ(windows_1252_from_code_point(U'\u017e'), 0x9E);
  // Characters the code page lacks, stray and cut sequences are dropped.
  EXPECT_EQ(windows_1252_from_utf8("a\u4e2db\xffz\xe2\x82"), "abz");
  EXPECT_EQ(windows_1252_from_code_point(U'\u4e2d'), -1);
}

TEST(Windows1252, MissingCharactersCanBeMarkedInsteadOfDropped) {
  EXPECT_EQ(windows_1252_from_utf8("a\u4e2db\xffz", '?'), "a?b?z");
}

TEST(Windows1252, Utf16KeepsRoomForTheTerminatingZero) {
  EXPECT_EQ(utf16_from_windows_1252("\x80uro", 50), u"\u20acuro");
  EXPECT_EQ(utf16_from_windows_1252("abcdef", 4), u"abc");
  EXPECT_EQ(utf8_from_utf16(u"\u00e9\U0001F600"), "\u00e9\U0001F600");
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, char16_t(0xD800))), "\uFFFD");
}

}  // namespace
