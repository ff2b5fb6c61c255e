/*
 * Builds small bitmaps at compile time from drawings in string literals, so a mark can be read and
 * edited in the source as it looks on screen. make_pattern turns the joined rows into an array
 * that begins with the two size bytes, and width_of and height_of read those bytes back, so code
 * that places a mark needs no size constants of its own. The static assertions at the end tie the
 * lengths of the marks they name to their drawn sizes.
 */
#pragma once
// The one-bit patterns of the marks that guios and scroll bars draw, in the form draw_pattern
// takes: width, height, then one byte per pixel row by row.

#include <array>
#include <cstddef>
#include <cstdint>

namespace marks {

// A pattern from its rows written one after the other, '#' for a set pixel.
template <size_t N>
constexpr std::array<uint8_t, N + 1> make_pattern(uint8_t width, uint8_t height,
                                                  const char (&rows)[N]) {
  // N counts the literal's terminator, so N - 1 pixels and two size bytes need N + 1 elements. For
  // left_arrow the 28 characters make N 29 and the pattern 30 bytes long.
  std::array<uint8_t, N + 1> pattern{};
  // The sizes must come from the caller, because the joined literal no longer shows where one row
  // ends.
  pattern[0] = width;
  pattern[1] = height;
  // The bound leaves out the terminator and i + 2 skips the size bytes. Column x of row y lands at
  // 2 + y * width + x, so the tip of left_arrow, column 0 of row 3, is at 2 + 3 * 4 + 0 = 14.
  for (size_t i = 0; i + 1 < N; ++i) pattern[i + 2] = rows[i] == '#' ? 1 : 0;
  return pattern;
}

// Adjacent literals are joined without a separator, so the seven rows arrive as one array of 28
// characters. A comma between two rows would make them separate arguments and the call would not
// compile.
inline constexpr auto left_arrow = make_pattern(4, 7,
                                                "...#"
                                                "..##"
                                                ".###"
                                                "####"
                                                ".###"
                                                "..##"
                                                "...#");
inline constexpr auto right_arrow = make_pattern(4, 7,
                                                 "#..."
                                                 "##.."
                                                 "###."
                                                 "####"
                                                 "###."
                                                 "##.."
                                                 "#...");
// The sizes are swapped against the sideways arrows, but 7 by 4 gives the same length as 4 by 7.
// The order of the two arguments therefore matters, and no length check can catch a mix-up.
inline constexpr auto up_arrow = make_pattern(7, 4,
                                              "...#..."
                                              "..###.."
                                              ".#####."
                                              "#######");
inline constexpr auto down_arrow = make_pattern(7, 4,
                                                "#######"
                                                ".#####."
                                                "..###.."
                                                "...#...");
inline constexpr auto tick = make_pattern(7, 7,
                                          "......#"
                                          ".....##"
                                          "#...###"
                                          "##.###."
                                          "#####.."
                                          ".###..."
                                          "..#....");
inline constexpr auto right_marker = make_pattern(6, 11,
                                                  "#....."
                                                  "##...."
                                                  "#.#..."
                                                  "#..#.."
                                                  "#...#."
                                                  "#....#"
                                                  "#...#."
                                                  "#..#.."
                                                  "#.#..."
                                                  "##...."
                                                  "#.....");
inline constexpr auto up_marker = make_pattern(7, 10,
                                               "...#..."
                                               "..###.."
                                               ".#####."
                                               "#######"
                                               "..###.."
                                               "..###.."
                                               "..###.."
                                               "..###.."
                                               "..###.."
                                               "..###..");
inline constexpr auto down_marker = make_pattern(7, 10,
                                                 "..###.."
                                                 "..###.."
                                                 "..###.."
                                                 "..###.."
                                                 "..###.."
                                                 "#######"
                                                 ".#####."
                                                 "..###.."
                                                 "..###.."
                                                 "...#...");

template <size_t N>
constexpr int width_of(const std::array<uint8_t, N>& pattern) {
  return pattern[0];
}
template <size_t N>
constexpr int height_of(const std::array<uint8_t, N>& pattern) {
  return pattern[1];
}

// A character missing from one row would shift the pixels after it. Here it stops the build
// instead: left_arrow would have 29 bytes, not 2 + 4 * 7 = 30.
static_assert(left_arrow.size() == 2 + 4 * 7 && tick.size() == 2 + 7 * 7);
static_assert(right_marker.size() == 2 + 6 * 11 && up_marker.size() == 2 + 7 * 10);
static_assert(down_marker.size() == 2 + 7 * 10 && up_arrow.size() == 2 + 7 * 4);

}  // namespace marks
