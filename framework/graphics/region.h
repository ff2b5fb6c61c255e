#pragma once
// Regions: rectangles of back-surface pixels held in memory, captured to keep what lies under
// something drawn on top and put back later, and stored as region files, the picture format of
// the game's backgrounds, menubars, history and help pictures.

#include <cstdint>
#include <memory>
#include <string>

#include "base/atomic_file.h"
#include "framework/graphics/pixel_format.h"

struct REGION {
  int32_t width = 0;
  int32_t height = 0;
  int32_t data_size = 0;             // width x height x 2
  std::unique_ptr<uint16_t[]> data;  // rows top first, no padding
  PixelFormat format;                // the format the pixels were captured in
};

// Copies the back-surface rectangle between two inclusive corners into `reuse` when it has the
// same size, else into a new region. None when the rectangle leaves the screen or a lock fails.
REGION* capture_region(int x1, int y1, int x2, int y2, REGION* reuse = nullptr);

// Copies the region into the back surface with its top-left pixel at (x, y).
void restore_region(int x, int y, const REGION* region);

// Releases a region from capture_region or load_region.
void free_region(REGION* region);

// Writes the region file, replacing `file_name` only once the whole file is written: after a
// failure the old file is as it was. Returns 1 when the file was written, else 0 after a note.
int save_region(const REGION* region, const char* file_name);
// The same; when the file could not be written, `failure` receives the writer's reason ("the file
// is read-only"), which the note leaves out.
int save_region(const REGION* region, const char* file_name, std::string* failure);

// Writes the bytes of the region file, header and pixels, into `out`, which the caller commits.
// False when `out` did not take them all; its failure says why.
bool write_region_file(const REGION& region, AtomicFile& out);

// Reads a region file into `reuse` when it has the file's size, else into a new region, with its
// pixels converted to the screen's layout. None when the file is missing (without a report) or
// unreadable; a header that claims more pixels than the file holds allocates nothing.
REGION* load_region(const char* file_name, REGION* reuse = nullptr);

// A region held by one owner and freed with it.
struct RegionRelease {
  void operator()(REGION* region) const { free_region(region); }
};
using OwnedRegion = std::unique_ptr<REGION, RegionRelease>;

// Captures the rectangle into `region`, reusing its pixels when the size is the same, so that
// redrawing a screen over and over allocates nothing; `region` is empty when the capture fails.
void capture_into(OwnedRegion& region, int x1, int y1, int x2, int y2);

// Makes `region` a region of `width` x `height` pixels for the caller to fill: its own pixels
// when it has that size already, else a new zero-filled region in its place. Empty, after a
// report, when memory runs out.
void size_region(OwnedRegion& region, int width, int height);
