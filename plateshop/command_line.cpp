#include "plateshop/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii_case.h"
#include "framework/graphics/message_box.h"
#include "framework/support/directory_search.h"
#include "framework/support/windows_paths.h"
#include "plateshop/conversion.h"
#include "plateshop/picture_kinds.h"

namespace {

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

// The order in which a batch run backs the buffers up and puts them back.
constexpr PictureKind buffer_order[] = {PictureKind::background, PictureKind::menubar,
                                        PictureKind::history, PictureKind::help};

// The words of the line, split at blanks; there is no quoting. The folder-settings switch is left
// out: it is read where the settings are, and may stand beside either form of the line.
std::vector<std::string> command_words(std::string_view line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find(' ', start), line.size());
    const std::string_view word = line.substr(start, end - start);
    if (!equal_ignoring_case(word, "-ignoreenv")) words.emplace_back(word);
    at = end;
  }
  return words;
}

const BatchSwitch* find_switch(const std::string& word) {
  for (const BatchSwitch& batch_switch : batch_switches)
    if (word == batch_switch.text) return &batch_switch;
  return nullptr;
}

// Shows how the program is called, after the reason the line was refused.
int show_usage(const char* reason) {
  message_box("Plateshop", (std::string(reason) + usage_text).c_str());
  return 1;
}

// A missing buffer is shown by copy_file's box and not backed up.
void back_up_buffers() {
  for (PictureKind kind : buffer_order)
    copy_file(picture_kind_info(kind).buffer_file, picture_kind_info(kind).backup_file);
}

void restore_buffers() {
  for (PictureKind kind : buffer_order)
    copy_file(picture_kind_info(kind).backup_file, picture_kind_info(kind).buffer_file);
}

// The bitmap's own name with the kind's extension in place of its last three characters.
std::string output_name(const std::string& bitmap_path, const char* extension) {
  return bitmap_path.substr(0, bitmap_path.size() - 3) + extension;
}

// Converts one bitmap of the folder and writes the picture beside it. True when it was written.
bool convert_into_folder(const std::string& folder, const char* name, const PictureKindInfo& kind) {
  // Every path of the editor reads `\` as a separator, as Windows does, so such a name would
  // lead the bitmap and its picture out of the folder.
  if (std::string_view(name).find('\\') != std::string_view::npos) {
    const std::string text = std::string("Skipped \"") + name +
                             "\": a backslash in a file name would be read as a folder";
    message_box("Error", text.c_str());
    return false;
  }
  const std::string bitmap_path = folder + native_separator + name;
  // A bitmap that failed to convert writes nothing: the buffer still holds some other picture.
  if (!convert_bitmap(kind.kind, bitmap_path.c_str())) return false;
  return copy_file(kind.buffer_file, output_name(bitmap_path, kind.batch_extension).c_str()) == 1;
}

// Converts every bitmap of the folder, in the order of the directory search. Returns how many
// pictures were written.
int convert_folder(const std::string& folder, const PictureKindInfo& kind) {
  const std::string pattern = folder + native_separator + "*.BMP";
  int converted = 0;
  SearchRecord record;
  for (int found = find_first(pattern.c_str(), &record, search_files); found == 0;
       found = find_next(&record))
    if (convert_into_folder(folder, record.name, kind)) ++converted;
  find_close(&record);
  return converted;
}

// Converts the folder's bitmaps with the buffers kept aside meanwhile, then reports the count.
int run_batch(const std::string& folder, PictureKind kind) {
  back_up_buffers();
  const int converted = convert_folder(folder, picture_kind_info(kind));
  restore_buffers();
  char text[64];
  std::snprintf(text, sizeof(text), "%d files have been converted", converted);
  message_box("Plateshop", text);
  return 1;
}

}  // namespace

int process_command_line(const char* command_line) {
  if (!command_line) return 0;
  const std::vector<std::string> words = command_words(command_line);
  if (words.empty()) return 0;
  if (words.size() != 2) return show_usage("Invalid number of arguments");
  const BatchSwitch* batch_switch = find_switch(words[0]);
  if (!batch_switch) return show_usage("Unknown argument");
  return run_batch(words[1], batch_switch->kind);
}
