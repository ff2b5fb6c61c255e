#include "framework/graphics/region.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/atomic_file.h"
#include "base/source_place.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/region_file.h"
#include "framework/platform/surface.h"
#include "framework/support/windows_paths.h"

namespace {

// Where the machine's byte order is not the file's, pixels are encoded and written in blocks of
// this many, so that saving a large region needs no second copy of it in memory.
constexpr size_t save_block_pixels = 32 * 1024;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

size_t pixel_count(const REGION& region) {
  return static_cast<size_t>(region.width) * static_cast<size_t>(region.height);
}

// A region record may be filled in by hand; only one whose block matches its size is read from.
bool holds_pixels(const REGION& region) {
  return region.width > 0 && region.height > 0 && region.data &&
         int64_t{region.data_size} == int64_t{region.width} * region.height * 2;
}

bool fits(const REGION* reuse, int32_t width, int32_t height) {
  return reuse && reuse->width == width && reuse->height == height && holds_pixels(*reuse);
}

// The far inclusive corner of `size` pixels from `origin`, held to int so that a region far off
// the screen is refused by the rectangle check rather than wrapping round onto it.
int far_corner(int origin, int32_t size) {
  const int64_t corner = int64_t{origin} + size - 1;
  return static_cast<int>(std::clamp<int64_t>(corner, INT_MIN, INT_MAX));
}

// A region of the given size with zero-filled pixels, or null after the report of what could
// not be had.
std::unique_ptr<REGION> make_region(int32_t width, int32_t height, const char* record_failure,
                                    const char* data_failure) {
  std::unique_ptr<REGION> region(new (std::nothrow) REGION);
  if (!region) {
    graph_report(record_failure);
    return nullptr;
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  region->data.reset(new (std::nothrow) uint16_t[count]());
  if (!region->data) {
    graph_report(data_failure);
    return nullptr;
  }
  region->width = width;
  region->height = height;
  region->data_size = static_cast<int32_t>(count * 2);
  return region;
}

// Bytes between the read position and the end of the file, or -1 when that cannot be told.
int64_t bytes_left(FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

bool write_pixels(AtomicFile& out, const REGION& region) {
  const std::span<const uint16_t> pixels(region.data.get(), pixel_count(region));
  // The file's byte order is the machine's: the pixels go out as they are, in one write, the
  // black of a picture smaller than its region left as holes.
  if constexpr (std::endian::native == std::endian::little)
    return out.write_sparse(pixels.data(), pixels.size_bytes());
  for (size_t at = 0; at < pixels.size(); at += save_block_pixels) {
    const std::vector<uint8_t> bytes =
        encode_region_pixels(pixels.subspan(at, std::min(save_block_pixels, pixels.size() - at)));
    if (!out.write(bytes.data(), bytes.size())) return false;
  }
  return true;
}

// Reports why save_region wrote nothing and gives its failure result.
int refuse_save(const char* text, SourcePlace where = SourcePlace::current()) {
  graph_report(text, where);
  return 0;
}

// Reports why save_region's file `out` was not written, and hands the writer's reason to the
// caller that asked for it.
int refuse_write(const AtomicFile& out, std::string* failure, const char* text,
                 SourcePlace where = SourcePlace::current()) {
  if (failure) *failure = out.failure();
  return refuse_save(text, where);
}

}  // namespace

REGION* capture_region(int x1, int y1, int x2, int y2, REGION* reuse) {
  if (graphics_not_ready) return nullptr;
  platform::Surface* back = graphics_back_surface();
  if (!back) {
    graph_report("capture_region() : no back surface exists");
    return nullptr;
  }
  ScreenRect rect;
  if (!set_drawing_rect(x1, y1, x2, y2, &rect)) {
    graph_report("capture_region() : unable to set drawing rectangle");
    return nullptr;
  }
  const int width = rect.x2 - rect.x1 + 1;
  const int height = rect.y2 - rect.y1 + 1;

  // A reuse region of another size stays the caller's, untouched.
  std::unique_ptr<REGION> fresh;
  REGION* region = reuse;
  if (!fits(reuse, width, height)) {
    fresh = make_region(width, height, "capture_region() : unable to allocate memory for region",
                        "capture_region() : unable to allocate memory for data");
    if (!fresh) return nullptr;
    region = fresh.get();
  }

  const platform::SurfaceLock lock(*back, pixel_rect(rect), platform::LockMode::read);
  if (!lock.locked()) {
    graph_report("capture_region() : unable to lock back surface");
    return nullptr;
  }
  const size_t row_bytes = static_cast<size_t>(width) * 2;
  for (int y = 0; y < height; ++y)
    std::memcpy(region->data.get() + static_cast<size_t>(y) * width, lock.row(y), row_bytes);
  region->format = screen_format;
  return fresh ? fresh.release() : region;
}

void restore_region(int x, int y, const REGION* region) {
  if (graphics_not_ready) return;
  platform::Surface* back = graphics_back_surface();
  if (!back) return graph_report("restore_region() : no back surface exists");
  if (!region) return graph_report("restore_region() : region passed is null");
  if (!holds_pixels(*region)) return graph_report("restore_region() : region has no data");

  ScreenRect rect;
  if (!set_drawing_rect(x, y, far_corner(x, region->width), far_corner(y, region->height), &rect))
    return graph_report("restore_region() : unable to set drawing rectangle");
  const platform::SurfaceLock lock(*back, pixel_rect(rect), platform::LockMode::write);
  if (!lock.locked()) return graph_report("restore_region() : unable to lock back surface");

  const size_t row_bytes = static_cast<size_t>(region->width) * 2;
  for (int row = 0; row < region->height; ++row)
    std::memcpy(lock.row(row), region->data.get() + static_cast<size_t>(row) * region->width,
                row_bytes);
}

void free_region(REGION* region) {
  // Memory is released even while the layer is not ready; only the report waits for it.
  if (!region) {
    if (!graphics_not_ready) graph_report("free_region() : region passed is null");
    return;
  }
  delete region;
}

bool write_region_file(const REGION& region, AtomicFile& out) {
  const RegionHeader header{region.width, region.height, region.data_size, region.format};
  const std::array<uint8_t, region_header_size> header_bytes = encode_region_header(header);
  return holds_pixels(region) && out.write(header_bytes.data(), header_bytes.size()) &&
         write_pixels(out, region);
}

int save_region(const REGION* region, const char* file_name) {
  return save_region(region, file_name, nullptr);
}

int save_region(const REGION* region, const char* file_name, std::string* failure) {
  if (graphics_not_ready) return 0;
  if (!region) return refuse_save("save_region() : region passed is null");
  if (!file_name) return refuse_save("save_region() : file_name passed is null");
  if (!holds_pixels(*region)) return refuse_save("save_region() : region has no data");
  if (file_name[0] == '\0') return refuse_save("save_region() : unable to open output file");

  // Written beside the old file and renamed over it at the end, so that a failure halfway leaves
  // the old picture whole.
  AtomicFile out(path_for_writing(file_name));
  if (!out.created())
    return refuse_write(out, failure, "save_region() : unable to open output file");
  const RegionHeader header{region->width, region->height, region->data_size, region->format};
  const std::array<uint8_t, region_header_size> header_bytes = encode_region_header(header);
  if (!out.write(header_bytes.data(), header_bytes.size()) || !out.flush())
    return refuse_write(out, failure, "save_region() : unable to write header");
  if (!write_pixels(out, *region) || !out.flush())
    return refuse_write(out, failure, "save_region() : unable to write data");
  if (!out.commit())
    return refuse_write(out, failure, "save_region() : unable to replace output file");
  return 1;
}

REGION* load_region(const char* file_name, REGION* reuse) {
  if (graphics_not_ready) return nullptr;
  if (!file_name) {
    graph_report("load_region() : file_name passed is null");
    return nullptr;
  }
  // Callers probe for optional pictures this way, so a missing file is no failure to report.
  const File file(open_file(file_name, "rb"));
  if (!file) return nullptr;

  std::array<uint8_t, region_header_size> header_bytes{};
  if (std::fread(header_bytes.data(), 1, header_bytes.size(), file.get()) != header_bytes.size()) {
    graph_report("load_region() : unable to read header");
    return nullptr;
  }
  const RegionHeader header = decode_region_header(header_bytes);
  if (!region_header_is_valid(header)) {
    graph_report("load_region() : file is not a valid region file");
    return nullptr;
  }
  // Checked before anything is allocated, so that a header claiming more than the file holds
  // costs nothing.
  if (bytes_left(file.get()) < header.data_size) {
    graph_report("load_region() : unable to read data");
    return nullptr;
  }

  std::unique_ptr<REGION> fresh;
  REGION* region = reuse;
  if (!fits(reuse, header.width, header.height)) {
    fresh = make_region(header.width, header.height,
                        "load_region() : unable to allocate memory for region",
                        "load_region() : unable to allocate memory for data");
    if (!fresh) return nullptr;
    fresh->format = header.format;
    region = fresh.get();
  }
  const std::span<uint16_t> pixels(region->data.get(), pixel_count(*region));
  const size_t data_bytes = static_cast<size_t>(header.data_size);
  if (std::fread(pixels.data(), 1, data_bytes, file.get()) != data_bytes) {
    graph_report("load_region() : unable to read data");
    return nullptr;
  }
  decode_region_pixels(pixels);

  // Only the green mask tells the two layouts apart; the record itself stays as it was.
  if (header.format.green_mask != screen_format.green_mask) {
    graph_report("load_region() : converting pixel format");
    if (is_565(screen_format)) {
      convert_555_to_565(pixels);
    } else {
      convert_565_to_555(pixels);
    }
  }
  return fresh ? fresh.release() : region;
}

void capture_into(OwnedRegion& region, int x1, int y1, int x2, int y2) {
  REGION* captured = capture_region(x1, y1, x2, y2, region.get());
  if (captured != region.get()) region.reset(captured);
}

void size_region(OwnedRegion& region, int width, int height) {
  if (fits(region.get(), width, height)) return;
  region.reset(make_region(width, height, "size_region() : unable to allocate memory for region",
                           "size_region() : unable to allocate memory for data")
                   .release());
}
