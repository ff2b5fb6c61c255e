#include "framework/language/text_argument.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatText, PrintsEachConversionWithItsArgument) {
  const struct {
    const char* format;
    TextArguments arguments;
    const char* expected;
  } cases[] = {
      {"%d.%d.%02d", {10, 2, 7}, "10.2.07"},
      {"%s~%d", {"Ajax", 3}, "Ajax~3"},
      {"%5.1f%%", {12.345}, " 12.3%"},
      {"%-4s|%x", {"ab", 255}, "ab  |ff"},
      {"%c%c", {'O', 'K'}, "OK"},
      {"%ld and %lu", {-5, 7u}, "-5 and 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_text(c.format, c.arguments), c.expected) << c.format;
}

TEST(FormatText, AFormatFromAFileCannotMisreadOrOverrun) {
  // Too few values, the wrong kinds, and conversions that would write or take extra values.
  EXPECT_EQ(format_text("%s and %s", {"one"}), "one and ");
  EXPECT_EQ(format_text("%d|%s", {"text", 42}), "0|42");
  EXPECT_EQ(format_text("%n%*d%.*s|%p", {1, 2, 3}), "|");
  EXPECT_EQ(format_text("%999999999d", {1}).size(), 500u);
  EXPECT_EQ(format_text("100%", {}), "100");
  // A real value where a whole number is asked for saturates at the ends of the range.
  EXPECT_EQ(format_text("%ld|%ld|%d", {1e300, -1e300, 2.9}),
            "9223372036854775807|-9223372036854775808|2");
}

TEST(FormatText, StartsAtTheFirstValueAfterTheCodes) {
  EXPECT_EQ(format_text("%s %d", {100, 7, "Ajax", 3}, 2), "Ajax 3");
}

}  // namespace
