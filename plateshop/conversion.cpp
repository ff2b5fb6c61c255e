#include "plateshop/conversion.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/colours.h"
#include "framework/graphics/draw.h"
#include "framework/graphics/message_box.h"
#include "framework/graphics/region.h"
#include "framework/support/data_paths.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"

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
struct RegionFree {
  void operator()(REGION* region) const { free_region(region); }
};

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
  AtomicFile buffer(path_for_writing(kind.buffer_file));
  if (!buffer.created() || copy_stream(picture.get(), buffer) != CopyOutcome::copied ||
      !buffer.commit())
    message_box("Error", kind.buffer_failure_text);
}

// Shows the error box and gives the failure result.
int refuse_with_box(const char* text) {
  message_box("Error", text);
  return 0;
}

}  // namespace

void prepare_buffer_files() {
  for (PictureKind kind :
       {PictureKind::history, PictureKind::help, PictureKind::background, PictureKind::menubar})
    prepare_buffer_file(picture_kind_info(kind));
}

int convert_bitmap(PictureKind kind, const char* bitmap_file) {
  const PictureKindInfo& info = picture_kind_info(kind);
  draw_rectangle(picture_space.x1, picture_space.y1, picture_space.x2, picture_space.y2, 0,
                 colour_black);
  const std::unique_ptr<BITMAP, BitmapFree> bitmap(load_bitmap(info.bitmap_flags, bitmap_file));
  if (!bitmap) return refuse_with_box("Unable to load bitmap");
  // A bitmap too large for the screen is not drawn at all, and the kept picture stays black.
  draw_bitmap(0, 0, bitmap.get());
  const std::unique_ptr<REGION, RegionFree> region(
      capture_region(info.kept.x1, info.kept.y1, info.kept.x2, info.kept.y2));
  if (!region) return refuse_with_box("Unable to capture region");
  if (!save_region(region.get(), info.buffer_file)) return refuse_with_box("Unable to save region");
  return 1;
}

int copy_file(const char* source, const char* destination) {
  const File in(open_file(source, "rb"));
  if (!in) return refuse_with_box("Unable to open input file");
  if (!destination || destination[0] == '\0' || names_folder(destination))
    return refuse_with_box("Unable to open output file");
  AtomicFile out(path_for_writing(destination));
  if (!out.created()) return refuse_with_box("Unable to open output file");
  switch (copy_stream(in.get(), out)) {
    case CopyOutcome::copied: break;
    case CopyOutcome::read_failed: return refuse_with_box("Unable to read input file");
    case CopyOutcome::write_failed: return refuse_with_box("Unable to write output file");
  }
  if (!out.commit()) return refuse_with_box("Unable to write output file");
  return 1;
}
