#include "plateshop/buffer_backups.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/path_resolver.h"
#include "base/source_place.h"
#include "framework/support/file_utils.h"
#include "framework/support/message_log.h"
#include "framework/support/whole_file.h"
#include "framework/support/windows_paths.h"
#include "plateshop/conversion.h"
#include "plateshop/picture_kinds.h"

namespace {

constexpr const char* unit = "plateshop";

// The order in which the buffers are backed up and put back.
constexpr PictureKind buffer_order[] = {PictureKind::background, PictureKind::menubar,
                                        PictureKind::history, PictureKind::help};

bool same_bytes(const char* first, const char* second) {
  std::vector<uint8_t> first_bytes;
  std::vector<uint8_t> second_bytes;
  return read_whole_file(first, &first_bytes) && read_whole_file(second, &second_bytes) &&
         first_bytes == second_bytes;
}

void note(const std::string& text, SourcePlace where = SourcePlace::current()) {
  report_error(unit, where.line, text.c_str(), severity_note);
}

// True when the backup is another name of the buffer's own file: the buffer has not been
// replaced since it was backed up.
bool backup_is_buffer(const PictureKindInfo& kind) {
  const std::optional<std::string> buffer = find_existing_path(to_native_path(kind.buffer_file));
  const std::optional<std::string> backup = find_existing_path(to_native_path(kind.backup_file));
  std::error_code error;
  return buffer && backup && std::filesystem::equivalent(*buffer, *backup, error);
}

// Backs the buffer up as a second name of its file. Buffers are only ever replaced whole, a new
// file renamed over the old one, never written in place, so the second name keeps the buffer as
// it was, without a copy to write and push to the disk. False where the file system has no
// second names, or the buffer does not exist.
bool link_backup(const PictureKindInfo& kind) {
  const std::optional<std::string> buffer = find_existing_path(to_native_path(kind.buffer_file));
  if (!buffer) return false;
  std::error_code error;
  std::filesystem::create_hard_link(*buffer, path_for_writing(kind.backup_file), error);
  return !error;
}

// Puts the buffer back from its backup and removes the backup. False when the copy failed.
bool put_back(const PictureKindInfo& kind) {
  if (!backup_is_buffer(kind) && !copy_file(kind.backup_file, kind.buffer_file)) return false;
  // A backup that outlived its run would later be taken for the buffer of a run cut short.
  if (!remove_file(kind.backup_file))
    note(std::string("put_back() : unable to remove ") + kind.backup_file);
  return true;
}

}  // namespace

bool put_back_interrupted_buffers() {
  bool all_put_back = true;
  for (PictureKind order : buffer_order) {
    const PictureKindInfo& kind = picture_kind_info(order);
    if (!file_exists(kind.backup_file)) continue;
    // The run was cut short before it converted anything into this buffer.
    if (backup_is_buffer(kind) || same_bytes(kind.backup_file, kind.buffer_file)) {
      remove_file(kind.backup_file);
      continue;
    }
    note(std::string("put_back_interrupted_buffers() : ") + kind.buffer_file +
         " is put back from " + kind.backup_file + ", left by a batch run that was cut short");
    all_put_back &= put_back(kind);
  }
  return all_put_back;
}

void back_up_buffers() {
  for (PictureKind order : buffer_order) {
    const PictureKindInfo& kind = picture_kind_info(order);
    if (file_exists(kind.backup_file)) {
      note(std::string("back_up_buffers() : ") + kind.backup_file +
           " is kept: it holds the buffer of an earlier run");
      continue;
    }
    if (!link_backup(kind)) copy_file(kind.buffer_file, kind.backup_file);
  }
}

bool restore_buffers() {
  bool all_restored = true;
  for (PictureKind order : buffer_order) {
    const PictureKindInfo& kind = picture_kind_info(order);
    const bool backed_up = file_exists(kind.backup_file);
    if (!put_back(kind) && backed_up) all_restored = false;
  }
  return all_restored;
}
