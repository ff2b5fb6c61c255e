#include "framework/graphics/bitmap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/source_place.h"
#include "framework/graphics/bitmap_file.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/graph_report.h"
#include "framework/graphics/pixel_format.h"
#include "framework/platform/surface.h"
#include "framework/support/windows_paths.h"

namespace {

// The pixel rows are read in blocks of whole rows of about this size: a handful of system calls
// for a screen-sized picture, and a buffer of bounded size for any picture.
constexpr uint64_t read_block_bytes = 1024 * 1024;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

const char* fault_text(BitmapFault fault) {
  switch (fault) {
    case BitmapFault::none: return "";
    case BitmapFault::short_file_header: return "load_bitmap() : unable to read file header";
    case BitmapFault::not_a_bitmap: return "load_bitmap() : file is not a bitmap file";
    case BitmapFault::short_info_header: return "load_bitmap() : unable to read info header";
    case BitmapFault::not_a_windows_bitmap: return "load_bitmap() : bitmap is not a windows bitmap";
    case BitmapFault::no_positive_height: return "load_bitmap() : bitmap has no positive height";
    case BitmapFault::no_positive_width: return "load_bitmap() : bitmap has no positive width";
    case BitmapFault::not_24_bit: return "load_bitmap() : bitmap is not in 24-bit colour";
    case BitmapFault::compressed: return "load_bitmap() : bitmap is compressed";
    case BitmapFault::too_large: return "load_bitmap() : unable to allocate memory for data";
    case BitmapFault::missing_blue: return "load_bitmap() : unable to read blue component";
    case BitmapFault::missing_green: return "load_bitmap() : unable to read green component";
    case BitmapFault::missing_red: return "load_bitmap() : unable to read red component";
  }
  return "";
}

// Reports the fault and gives the failure result.
BITMAP* refuse(BitmapFault fault, SourcePlace where = SourcePlace::current()) {
  graph_report(fault_text(fault), where);
  return nullptr;
}

// Bytes from `offset` to the end of the file; 0 when the offset lies past the end, -1 when the
// size cannot be told.
int64_t bytes_from(FILE* file, uint32_t offset) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (end < 0) return -1;
  return std::max<int64_t>(0, int64_t{end} - offset);
}

int far_corner(int origin, int32_t size) {
  const int64_t corner = int64_t{origin} + size - 1;
  return static_cast<int>(std::clamp<int64_t>(corner, INT_MIN, INT_MAX));
}

// Reads the stored rows, bottom row first, into the picture, top row first. The first fault, or
// none.
BitmapFault read_rows(FILE* file, const BitmapHeaders& headers, const PixelPacker& packer,
                      uint16_t* picture) {
  const int32_t width = headers.width;
  const int32_t height = headers.height;
  const uint64_t stride = bitmap_row_stride(width);
  if (std::fseek(file, static_cast<long>(headers.data_offset), SEEK_SET) != 0)
    return BitmapFault::missing_blue;  // nothing can be read from there
  const uint64_t block_rows =
      std::clamp<uint64_t>(read_block_bytes / stride, 1, static_cast<uint64_t>(height));
  // Not zero-filled: only the bytes that fread delivers are converted.
  const std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[block_rows * stride]);
  if (!block) return BitmapFault::too_large;

  for (int32_t done = 0; done < height;) {
    const int32_t rows = static_cast<int32_t>(std::min<uint64_t>(block_rows, height - done));
    const size_t wanted = static_cast<size_t>(rows * stride);
    const size_t got = std::fread(block.get(), 1, wanted, file);
    // Short: the padding after the last row may be missing; anything else is a fault.
    if (got < wanted) {
      const BitmapFault fault = missing_bitmap_component(done * stride + got, width, height);
      if (fault != BitmapFault::none) return fault;
    }
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t top_row = height - 1 - (done + i);
      decode_bitmap_row(block.get() + i * stride, width, packer,
                        picture + static_cast<size_t>(top_row) * width);
    }
    done += rows;
  }
  return BitmapFault::none;
}

}  // namespace

BITMAP* load_bitmap(int flags, const char* file_name) {
  if (graphics_not_ready) return nullptr;
  if (!file_name) {
    graph_report("load_bitmap() : file_name passed is null");
    return nullptr;
  }
  const File file(open_file(file_name, "rb"));
  if (!file) {
    graph_report("load_bitmap() : unable to open input file");
    return nullptr;
  }

  uint8_t head[bitmap_headers_size];
  const size_t got = std::fread(head, 1, sizeof(head), file.get());
  BitmapHeaders headers;
  BitmapFault fault = read_bitmap_headers(std::span<const uint8_t>(head, got), &headers);
  if (fault != BitmapFault::none) return refuse(fault);

  int32_t picture_bytes = 0;
  fault = bitmap_picture_bytes(headers.width, headers.height, &picture_bytes);
  if (fault != BitmapFault::none) return refuse(fault);
  // A file too short for its header's size fails here, on the component a reader would miss,
  // before anything the size of the picture is allocated.
  const int64_t available = bytes_from(file.get(), headers.data_offset);
  fault = missing_bitmap_component(static_cast<uint64_t>(std::max<int64_t>(0, available)),
                                   headers.width, headers.height);
  if (fault != BitmapFault::none) return refuse(fault);

  std::unique_ptr<BITMAP> bitmap(new (std::nothrow) BITMAP);
  if (!bitmap) {
    graph_report("load_bitmap() : unable to allocate memory for bitmap");
    return nullptr;
  }
  // Not zero-filled: every pixel is written below before the bitmap is handed out.
  bitmap->pixels.reset(new (std::nothrow) uint16_t[static_cast<size_t>(picture_bytes) / 2]);
  if (!bitmap->pixels) {
    graph_report("load_bitmap() : unable to allocate memory for data");
    return nullptr;
  }
  bitmap->width = headers.width;
  bitmap->height = headers.height;
  bitmap->bytes_per_row = headers.width * 2;

  const PixelPacker packer =
      make_pixel_packer(is_565(screen_format), (flags & bitmap_flag_dim) != 0);
  fault = read_rows(file.get(), headers, packer, bitmap->pixels.get());
  if (fault != BitmapFault::none) return refuse(fault);
  return bitmap.release();
}

void draw_bitmap(int x, int y, const BITMAP* bitmap) {
  if (graphics_not_ready) return;
  platform::Surface* back = graphics_back_surface();
  if (!back) return graph_report("draw_bitmap() : no back surface exists");
  if (!bitmap) return graph_report("draw_bitmap() : bitmap passed is null");
  // A record filled in by hand may have a size that no pixel block can match.
  if (!bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0)
    return graph_report("draw_bitmap() : bitmap has no data");

  ScreenRect rect;
  if (!set_drawing_rect(x, y, far_corner(x, bitmap->width), far_corner(y, bitmap->height), &rect))
    return graph_report("draw_bitmap() : unable to set drawing rectangle");
  const platform::SurfaceLock lock(*back, pixel_rect(rect), platform::LockMode::write);
  if (!lock.locked()) return graph_report("draw_bitmap() : unable to lock back surface");

  const size_t row_bytes = static_cast<size_t>(bitmap->width) * 2;
  for (int row = 0; row < bitmap->height; ++row)
    std::memcpy(lock.row(row), bitmap->pixels.get() + static_cast<size_t>(row) * bitmap->width,
                row_bytes);
}

void free_bitmap(BITMAP* bitmap) {
  // Memory is released even while the layer is not ready; only the report waits for it.
  if (!bitmap) {
    if (!graphics_not_ready) graph_report("free_bitmap() : bitmap passed is null");
    return;
  }
  delete bitmap;
}
