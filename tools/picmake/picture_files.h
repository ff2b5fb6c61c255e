#pragma once
// A canvas as the files the editor reads: a region file in the 5-6-5 layout, or an uncompressed
// 24-bit Windows bitmap. Both are built field by field, little-endian.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picmake/canvas.h"

// The region file: its 48-byte header, then the pixels packed 5-6-5, rows from the top.
std::vector<uint8_t> region_file_bytes(const Canvas& canvas);

// The bitmap file: both headers, then the rows bottom first, blue-green-red, each padded to a
// multiple of four bytes.
std::vector<uint8_t> bitmap_file_bytes(const Canvas& canvas);

// Writes `bytes` as the file `path`, whole or not at all. False when it could not, with the
// reason in `failure`.
bool write_picture_file(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string* failure);
