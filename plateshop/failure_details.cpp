/*
 * Turns a file that cannot be read or written into a short reason for the log and the error box.
 * The path is examined first, because a missing folder or a folder in the file's place says more
 * than an error number; the system's text is the fallback. refuse_with_detail then reports the
 * reason beside the fixed text.
 */
#include "plateshop/failure_details.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "framework/graphics/message_box.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"

namespace {

bool is_folder(const std::string& path) {
  // With an error code nothing is thrown, and a path that cannot be examined counts as no folder.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::optional<std::string> why_unreadable(const std::string& path) {
  const std::optional<std::string> existing = find_existing_path(to_native_path(path));
  if (!existing) return "it does not exist";
  // Tested before fopen, which on some systems opens a folder for reading without complaint.
  if (is_folder(*existing)) return "it is a folder";
  FILE* file = std::fopen(existing->c_str(), "rb");
  if (!file) return std::strerror(errno);
  std::fclose(file);
  return std::nullopt;
}

std::string why_unwritable(const std::string& path, int error_number) {
  const std::string native = to_native_path(path);
  if (const std::optional<std::string> existing = find_existing_path(native))
    if (is_folder(*existing)) return "it is a folder";
  const std::filesystem::path folder = std::filesystem::path(native).parent_path();
  // A bare name such as "~BG.RGN" has an empty parent, meaning the current folder, so no folder is
  // checked.
  if (!folder.empty()) {
    const std::optional<std::string> existing = find_existing_path(folder.string());
    if (!existing || !is_folder(*existing))
      return "the folder " + quoted(folder.string()) + " does not exist";
  }
  return system_reason(error_number);
}

std::string why_writer_failed(const AtomicFile& file, const std::string& path) {
  const AtomicFile::Step step = file.failed_step();
  if (step == AtomicFile::Step::follow_link || step == AtomicFile::Step::check_target)
    return file.failure();
  return why_unwritable(path, file.error_number());
}

std::string system_reason(int error_number) {
  // For 0 strerror would give a text like "Success", misleading beside a failure.
  return error_number != 0 ? std::strerror(error_number) : "the system gave no reason";
}

std::string quoted(const std::string& path) {
  return "\"" + path + "\"";
}

int refuse_with_detail(const char* text, const std::string& detail, SourcePlace where) {
  report_box_detail("plateshop", where.line, detail.c_str(), severity_error);
  message_box("Error", text);
  return 0;
}
