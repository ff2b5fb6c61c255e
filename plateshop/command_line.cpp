#include "plateshop/command_line.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/memory_reuse.h"
#include "framework/graphics/message_box.h"
#include "framework/support/directory_search.h"
#include "framework/support/file_utils.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"
#include "plateshop/batch_writes.h"
#include "plateshop/buffer_backups.h"
#include "plateshop/conversion.h"
#include "plateshop/failure_details.h"
#include "plateshop/picture_kinds.h"

namespace {

constexpr const char* unit = "plateshop";

// The heap readied for a batch run: the bytes read of a bitmap, its pixels and the picture made
// of them, for bitmaps of the screen's size.
constexpr size_t picture_heap_bytes = 8 * 1024 * 1024;

// What the usage box shows under the reason the line was refused.
constexpr const char* usage_text =
    "\n\nUSAGE:\nplateshop.exe [{-hy|-hp|-b|-m} <path>]\n\n-h = Convert to history files\n"
    "-b = Convert to background files\n-m = Convert to menubar files";

struct BatchSwitch {
  const char* text;  // as typed: case matters
  PictureKind kind;
};

constexpr BatchSwitch batch_switches[] = {
    {"-b", PictureKind::background},
    {"-hy", PictureKind::history},
    {"-hp", PictureKind::help},
    {"-m", PictureKind::menubar},
};

// The arguments without the folder-settings switch: it is read where the settings are, and may
// stand beside either form of the line.
std::vector<std::string> command_words(const std::vector<std::string>& arguments) {
  std::vector<std::string> words;
  for (const std::string& argument : arguments)
    if (!equal_ignoring_case(argument, "-ignoreenv")) words.push_back(argument);
  return words;
}

const BatchSwitch* find_switch(const std::string& word) {
  for (const BatchSwitch& batch_switch : batch_switches)
    if (word == batch_switch.text) return &batch_switch;
  return nullptr;
}

// Shows how the program is called, after the reason the line was refused.
CommandLineOutcome show_usage(const char* reason) {
  message_box("Plateshop", (std::string(reason) + usage_text).c_str());
  return CommandLineOutcome::failed;
}

// The bitmap's own name with the kind's extension in place of its last three characters.
std::string output_name(const std::string& bitmap_path, const char* extension) {
  return bitmap_path.substr(0, bitmap_path.size() - 3) + extension;
}

// False, after an error box, when `name` cannot be taken as a file of the folder.
bool usable_name(const char* name) {
  // Every path of the editor reads `\` as a separator, as Windows does, so such a name would
  // lead the bitmap and its picture out of the folder.
  if (std::string_view(name).find('\\') == std::string_view::npos) return true;
  const std::string text =
      std::string("Skipped \"") + name + "\": a backslash in a file name would be read as a folder";
  message_box("Error", text.c_str());
  return false;
}

struct FolderResult {
  int found = 0;
  int converted = 0;
  bool buffer_saved = true;
};

// The kind's buffer is left holding the last picture converted, as when each picture passes
// through it, unless its backup is about to be put back over it anyway.
bool leave_in_buffer(const PictureKindInfo& kind, const std::string& bitmap_path,
                     const REGION& region) {
  if (file_exists(kind.backup_file)) return true;
  return save_into_buffer(kind.kind, bitmap_path.c_str(), region) == 1;
}

// Converts every bitmap of the folder, in the order of the directory search. The pictures go
// straight to their files; the buffer only receives the last.
FolderResult convert_folder(const std::string& folder, const PictureKindInfo& kind) {
  const std::string pattern = folder + native_separator + "*.BMP";
  FolderResult result;
  BatchWrites writes;
  OwnedRegion region;
  std::string last_converted;
  SearchRecord record;
  for (int found = find_first(pattern.c_str(), &record, search_files); found == 0;
       found = find_next(&record)) {
    ++result.found;
    if (!usable_name(record.name)) continue;
    const std::string bitmap_path = folder + native_separator + record.name;
    // A bitmap that failed to convert writes nothing.
    if (compose_region(kind.kind, bitmap_path.c_str(), region)) {
      last_converted = bitmap_path;
      writes.add(output_name(bitmap_path, kind.batch_extension), *region);
    } else if (!region) {
      last_converted.clear();  // its pixels went with the failed capture
    }
  }
  find_close(&record);
  result.converted = writes.finish();
  if (!last_converted.empty()) result.buffer_saved = leave_in_buffer(kind, last_converted, *region);
  return result;
}

void show_count(int converted) {
  char text[64];
  std::snprintf(text, sizeof(text), "%d files have been converted", converted);
  message_box("Plateshop", text);
}

// Why `folder` cannot be searched for bitmaps, or nothing when it can.
std::optional<std::string> why_not_a_folder(const std::string& folder) {
  const std::optional<std::string> existing = find_existing_path(to_native_path(folder));
  std::error_code error;
  if (!existing) return "it does not exist";
  if (!std::filesystem::is_directory(*existing, error)) return "it is not a folder";
  return std::nullopt;
}

// Converts the folder's bitmaps with the buffers kept aside meanwhile, then reports the count.
CommandLineOutcome run_batch(const std::string& folder, PictureKind kind) {
  if (const std::optional<std::string> why = why_not_a_folder(folder)) {
    report_box_detail(unit, __LINE__,
                      ("process_command_line() : unable to convert the bitmaps of the folder " +
                       quoted(folder) + ": " + *why)
                          .c_str(),
                      severity_error);
    show_count(0);
    return CommandLineOutcome::failed;
  }
  // The buffers of a run cut short come first: converting now would lose them for good.
  if (!put_back_interrupted_buffers()) return CommandLineOutcome::failed;
  back_up_buffers();
  // A bitmap's bytes, its pixels and the picture made of them.
  ready_heap(picture_heap_bytes);
  const FolderResult result = convert_folder(folder, picture_kind_info(kind));
  const bool restored = restore_buffers();
  show_count(result.converted);
  return restored && result.buffer_saved && result.converted == result.found
             ? CommandLineOutcome::done
             : CommandLineOutcome::failed;
}

}  // namespace

CommandLineOutcome process_command_line(const std::vector<std::string>& arguments) {
  const std::vector<std::string> words = command_words(arguments);
  if (words.empty()) return CommandLineOutcome::interactive;
  if (words.size() != 2) return show_usage("Invalid number of arguments");
  const BatchSwitch* batch_switch = find_switch(words[0]);
  if (!batch_switch) return show_usage("Unknown argument");
  return run_batch(words[1], batch_switch->kind);
}

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find(' ', start), line.size());
    words.emplace_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}
