#include "base/windows_1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/windows_1252_literal.h"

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

// Converted while compiling, so a wrong byte here fails the build as well as the test.
static_assert(std::string_view("Lördag"_cp1252) == "L\xF6rdag");

TEST(Windows1252, LiteralsHoldTheBytesOfTheCodePage) {
  // Every character from 0x80 up, in byte order; the five unassigned bytes cannot be written.
  std::string expected;
  for (int c = 0x80; c < 0x100; ++c)
    if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
      expected += static_cast<char>(c);
  const std::string_view literal =
      "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿"
      "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ"_cp1252;
  EXPECT_EQ(literal, expected);
  EXPECT_EQ(std::string_view("a"_cp1252), "a");
  EXPECT_EQ(std::string_view(""_cp1252), "");
}

TEST(Windows1252, Utf16KeepsRoomForTheTerminatingZero) {
  EXPECT_EQ(utf16_from_windows_1252("\x80uro", 50), u"\u20acuro");
  EXPECT_EQ(utf16_from_windows_1252("abcdef", 4), u"abc");
  EXPECT_EQ(utf8_from_utf16(u"\u00e9\U0001F600"), "\u00e9\U0001F600");
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, char16_t(0xD800))), "\uFFFD");
}

}  // namespace
