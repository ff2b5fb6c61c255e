#pragma once
// The pointer (.cur) and icon (.ico) files that a Windows program's resources are compiled from:
// a directory of images, each a bitmap header, its pixels and a transparency mask.

#include <cstdint>
#include <span>
#include <vector>

enum class PointerPixel : uint8_t { transparent, black, white };

// A monochrome pointer; pixels row by row from the top.
struct PointerImage {
  int width = 0;
  int height = 0;
  int hotspot_x = 0;  // the pixel that points
  int hotspot_y = 0;
  std::vector<PointerPixel> pixels;
};

// A 32-bit icon image; pixels 0xAARRGGBB row by row from the top, alpha 0 is transparent.
struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// The bytes of a .cur file with one image; empty when the image is malformed (a size outside
// 1..256, a pixel count that does not match, a hotspot outside the image).
std::vector<uint8_t> cursor_file_bytes(const PointerImage& image);

// The bytes of an .ico file with the images in the order given; empty when any is malformed.
std::vector<uint8_t> icon_file_bytes(std::span<const IconImage> images);
