#pragma once
// The region file, the one picture format of the game: a 48-byte header that gives the picture's
// size and the pixel format it was taken in, followed by the pixels, row after row from the top,
// two bytes each. Little-endian throughout. This unit only turns fields into bytes and back; the
// files themselves are opened by the region functions of the graphics layer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/graphics/pixel_format.h"

constexpr size_t region_header_size = 48;

// The header fields that mean something; the writer's data reference at offset 12 has none.
struct RegionHeader {
  int32_t width = 0;
  int32_t height = 0;
  int32_t data_size = 0;  // bytes of pixels after the header: width x height x 2
  PixelFormat format;
};

// The 48 header bytes, with 0 written for the data reference.
std::array<uint8_t, region_header_size> encode_region_header(const RegionHeader& header);

// The fields of the 48 header bytes of a region file.
RegionHeader decode_region_header(std::span<const uint8_t, region_header_size> bytes);

// True when the header describes a picture that a region can hold: positive width and height,
// and a data size of exactly width x height x 2.
bool region_header_is_valid(const RegionHeader& header);

// The pixels as the file stores them, low byte first.
std::vector<uint8_t> encode_region_pixels(std::span<const uint16_t> pixels);

// Turns pixels whose bytes were read straight from a file into values, in place.
void decode_region_pixels(std::span<uint16_t> pixels);

// Rewrites 5-5-5 pixels as 5-6-5: red and green move up a bit, the new lowest green bit is 0 and
// bit 15 of the source is dropped.
void convert_555_to_565(std::span<uint16_t> pixels);

// Rewrites 5-6-5 pixels as 5-5-5: the lowest green bit is dropped.
void convert_565_to_555(std::span<uint16_t> pixels);
