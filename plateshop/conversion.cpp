#include "plateshop/conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/graph.h"
#include "framework/graphics/region.h"
#include "framework/support/data_paths.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"
#include "plateshop/failure_details.h"

namespace {

constexpr const char* unit = "plateshop";

// The picture space that a conversion clears before it draws the bitmap.
constexpr ScreenRect picture_space{0, 0, 1279, 799};

// Files are copied in blocks of this size: few calls for a picture, little memory for any file.
constexpr size_t copy_block_bytes = 64 * 1024;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

struct BitmapFree {
  void operator()(BITMAP* bitmap) const { free_bitmap(bitmap); }
};
using OwnedBitmap = std::unique_ptr<BITMAP, BitmapFree>;

enum class CopyOutcome { copied, read_failed, write_failed };

// Copies what is left of `source` into `out`, block by block.
CopyOutcome copy_stream(FILE* source, AtomicFile& out) {
  std::vector<char> block(copy_block_bytes);
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), source);
    if (got > 0 && !out.write(block.data(), got)) return CopyOutcome::write_failed;
    if (got < block.size())
      return std::ferror(source) ? CopyOutcome::read_failed : CopyOutcome::copied;
  }
}

// True when `path` names a folder, which no copied file may take the place of.
bool names_folder(const char* path) {
  std::error_code error;
  return std::filesystem::is_directory(path_for_writing(path), error);
}

// Starts the kind's buffer file from its default picture unless the buffer exists.
void prepare_buffer_file(const PictureKindInfo& kind) {
  if (const File buffer{open_file(kind.buffer_file, "rb")}) return;
  const File picture(open_file(make_path(kind.default_setting, kind.default_file), "rb"));
  if (!picture) {
    report_error(unit, __LINE__, kind.default_missing_text, severity_note);
    return;
  }
  // A buffer is written whole or not at all: a torn one would never be replaced.
  errno = 0;
  AtomicFile buffer(path_for_writing(kind.buffer_file));
  if (!buffer.created() || copy_stream(picture.get(), buffer) != CopyOutcome::copied ||
      !buffer.commit()) {
    const std::string buffer_name = kind.buffer_file;
    const std::string reason =
        buffer.ok() ? why_unwritable(buffer_name, errno) : why_writer_failed(buffer, buffer_name);
    refuse_with_detail(kind.buffer_failure_text, "prepare_buffer_files() : unable to write " +
                                                     quoted(buffer_name) + ": " + reason);
  }
}

// The top-left `width` x `height` pixels of `bitmap`, or the bitmap itself when it is no larger.
// Only what the picture keeps is drawn, so a bitmap larger than the screen is cut like any other
// larger bitmap instead of being left out whole. Null when memory runs out.
OwnedBitmap kept_part(OwnedBitmap bitmap, int width, int height) {
  if (bitmap->width <= width && bitmap->height <= height) return bitmap;
  const int kept_width = std::min(bitmap->width, width);
  const int kept_height = std::min(bitmap->height, height);
  OwnedBitmap part(new (std::nothrow) BITMAP);
  if (!part) return nullptr;
  part->pixels.reset(new (std::nothrow) uint16_t[static_cast<size_t>(kept_width) * kept_height]);
  if (!part->pixels) return nullptr;
  part->type = bitmap->type;
  part->width = kept_width;
  part->height = kept_height;
  part->bytes_per_row = kept_width * 2;
  for (int row = 0; row < kept_height; ++row)
    std::memcpy(part->pixels.get() + static_cast<size_t>(row) * kept_width,
                bitmap->pixels.get() + static_cast<size_t>(row) * bitmap->width,
                static_cast<size_t>(kept_width) * 2);
  return part;
}

// Why load_bitmap refused `path`: the file itself, or what the graphics layer found in it.
std::string why_not_loaded(const std::string& path) {
  return why_unreadable(path).value_or(last_report_text());
}

// The kind's bitmap as load_bitmap reads it, or null after an error box.
OwnedBitmap load_for_conversion(const PictureKindInfo& info, const char* bitmap_file) {
  OwnedBitmap bitmap(load_bitmap(info.bitmap_flags, bitmap_file));
  if (!bitmap) {
    const std::string name = bitmap_file ? bitmap_file : "";
    refuse_with_detail("Unable to load bitmap", "convert_bitmap() : unable to load bitmap " +
                                                    quoted(name) + ": " + why_not_loaded(name));
  }
  return bitmap;
}

}  // namespace

void prepare_buffer_files() {
  for (PictureKind kind :
       {PictureKind::history, PictureKind::help, PictureKind::background, PictureKind::menubar})
    prepare_buffer_file(picture_kind_info(kind));
}

bool convert_to_region(PictureKind kind, const char* bitmap_file, OwnedRegion& region) {
  const PictureKindInfo& info = picture_kind_info(kind);
  const std::string name = bitmap_file ? bitmap_file : "";
  draw_rectangle(picture_space.x1, picture_space.y1, picture_space.x2, picture_space.y2, 0,
                 colour_black);
  OwnedBitmap bitmap = load_for_conversion(info, bitmap_file);
  if (!bitmap) return false;
  bitmap = kept_part(std::move(bitmap), info.kept.x2 + 1, info.kept.y2 + 1);
  if (!bitmap)
    return refuse_with_detail("Unable to load bitmap", "convert_bitmap() : " + quoted(name) +
                                                           " is too large for the memory left");
  draw_bitmap(0, 0, bitmap.get());
  capture_into(region, info.kept.x1, info.kept.y1, info.kept.x2, info.kept.y2);
  if (!region)
    return refuse_with_detail(
        "Unable to capture region",
        "convert_bitmap() : unable to capture " + quoted(name) + ": " + last_report_text());
  return true;
}

bool compose_region(PictureKind kind, const char* bitmap_file, OwnedRegion& region) {
  const PictureKindInfo& info = picture_kind_info(kind);
  const ScreenRect& kept = info.kept;
  // Only the screen can say what a picture space it does not hold would capture.
  if (kept.x2 >= screen_width || kept.y2 >= screen_height)
    return convert_to_region(kind, bitmap_file, region);
  const OwnedBitmap bitmap = load_for_conversion(info, bitmap_file);
  if (!bitmap) return false;
  const int width = kept.x2 - kept.x1 + 1;
  const int height = kept.y2 - kept.y1 + 1;
  size_region(region, width, height);
  if (!region)
    return refuse_with_detail("Unable to capture region",
                              "convert_bitmap() : unable to capture " +
                                  quoted(bitmap_file ? bitmap_file : "") + ": " +
                                  last_report_text());
  // The bitmap's part of each row, then black: the bitmap drawn at the top left of the cleared
  // picture space.
  const uint16_t* pixels = bitmap->pixels.get();
  for (int y = 0; y < height; ++y) {
    uint16_t* row = region->data.get() + static_cast<size_t>(y) * width;
    const int from_row = kept.y1 + y;
    const int copied =
        from_row < bitmap->height ? std::clamp(bitmap->width - kept.x1, 0, width) : 0;
    if (copied > 0)
      std::memcpy(row, pixels + static_cast<size_t>(from_row) * bitmap->width + kept.x1,
                  static_cast<size_t>(copied) * 2);
    std::fill(row + copied, row + width, colour_black);
  }
  region->format = screen_format;
  return true;
}

int save_into_buffer(PictureKind kind, const char* bitmap_file, const REGION& region) {
  const PictureKindInfo& info = picture_kind_info(kind);
  std::string failure;
  if (!save_region(&region, info.buffer_file, &failure)) {
    const std::string reason = failure.empty() ? "" : " (" + failure + ")";
    return refuse_with_detail("Unable to save region", "convert_bitmap() : unable to save " +
                                                           quoted(bitmap_file ? bitmap_file : "") +
                                                           " into " + quoted(info.buffer_file) +
                                                           ": " + last_report_text() + reason);
  }
  return 1;
}

int convert_bitmap(PictureKind kind, const char* bitmap_file) {
  OwnedRegion region;
  if (!convert_to_region(kind, bitmap_file, region)) return 0;
  return save_into_buffer(kind, bitmap_file, *region);
}

int copy_file(const char* source, const char* destination, const CopyFailureTexts& texts) {
  const std::string from = source ? source : "";
  const std::string to = destination ? destination : "";
  const File in(open_file(source, "rb"));
  if (!in)
    return refuse_with_detail(texts.source_unopened,
                              "copy_file() : unable to open " + quoted(from) + ": " +
                                  why_unreadable(from).value_or("it cannot be read"));
  if (to.empty() || names_folder(destination))
    return refuse_with_detail(texts.destination_unopened,
                              "copy_file() : unable to write " + quoted(to) + ": " +
                                  (to.empty() ? "no name was given" : "it is a folder"));
  AtomicFile out(path_for_writing(to));
  if (!out.created())
    return refuse_with_detail(
        texts.destination_unopened,
        "copy_file() : unable to write " + quoted(to) + ": " + why_writer_failed(out, to));
  errno = 0;
  const CopyOutcome outcome = copy_stream(in.get(), out);
  const int copy_error = out.ok() ? errno : out.error_number();
  switch (outcome) {
    case CopyOutcome::copied: break;
    case CopyOutcome::read_failed:
      return refuse_with_detail(
          "Unable to read input file",
          "copy_file() : unable to read " + quoted(from) + ": " + system_reason(copy_error));
    case CopyOutcome::write_failed:
      return refuse_with_detail(
          "Unable to write output file",
          "copy_file() : unable to write " + quoted(to) + ": " + system_reason(copy_error));
  }
  if (!out.commit()) {
    const int error = out.error_number();
    return refuse_with_detail(
        "Unable to write output file",
        "copy_file() : unable to write " + quoted(to) + ": " + system_reason(error));
  }
  return 1;
}
