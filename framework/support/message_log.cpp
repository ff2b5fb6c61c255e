#include "framework/support/message_log.h"

#include <cstdio>
#include <string>
#include <utility>

#include "framework/support/data_paths.h"
#include "framework/support/directory_search.h"
#include "framework/support/windows_paths.h"

namespace {

constexpr int rotation_threshold = 10000;
constexpr const char* log_file_name = "msg.out";
constexpr const char* old_logs_pattern = "msg*.out";
constexpr std::size_t line_capacity = 500;

// -1 until the first report to msg.out in this run; then the number of the next rotated file.
int next_file_number = -1;
// Lines written since the current msg.out was begun, those of log_name files included.
int line_count = 0;

std::vector<std::string> box_details;
std::string last_text;

std::string join_log_path(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += native_separator;
  path += name;
  return path;
}

void delete_old_logs(const std::string& folder) {
  SearchRecord record;
  const std::string pattern = join_log_path(folder, old_logs_pattern);
  for (int found = find_first(pattern.c_str(), &record, search_files); found == 0;
       found = find_next(&record)) {
    remove_file(join_log_path(folder, record.name));
  }
  find_close(&record);
}

// Starts a new msg.out, keeping the full one as the next numbered file.
FILE* rotate_log(const std::string& folder) {
  char numbered_name[32];
  std::snprintf(numbered_name, sizeof(numbered_name), "msg%04d.out", next_file_number);
  ++next_file_number;
  line_count = 0;
  const std::string current = join_log_path(folder, log_file_name);
  // A numbered file of that name can only be left over from an earlier run, whose logs the first
  // report meant to delete anyway: it is replaced. If the rename fails all the same, the full log
  // is continued rather than emptied, so that no line is lost.
  if (!rename_file(current, join_log_path(folder, numbered_name))) {
    return open_file(current.c_str(), "a+");
  }
  return open_file(current.c_str(), "w");
}

FILE* open_log(const std::string& folder, const char* log_name) {
  if (log_name != nullptr) return open_file(join_log_path(folder, log_name).c_str(), "a+");
  if (next_file_number == -1) {
    delete_old_logs(folder);
    next_file_number = 0;
    line_count = 0;
    return open_file(join_log_path(folder, log_file_name).c_str(), "w");
  }
  if (line_count >= rotation_threshold) return rotate_log(folder);
  return open_file(join_log_path(folder, log_file_name).c_str(), "a+");
}

const char* line_format(int8_t severity) {
  switch (severity) {
    case severity_note: return "'%s'(%d): %s %s\n";
    case severity_error: return "ERROR '%s'(%d): %s %s\n";
    case severity_fatal: return "FATAL '%s'(%d): %s %s\n";
    default: return "????? '%s'(%d): %s %s\n";
  }
}

// The line for one report, ended by a newline.
std::string format_line(const char* source_file, int line, const char* text, int8_t severity) {
  // Dates are not passed by any caller yet, so the date text is always empty.
  const char* date_text = "";
  char formatted[line_capacity];
  const int length = std::snprintf(formatted, sizeof(formatted), line_format(severity),
                                   source_file != nullptr ? source_file : "(null)", line,
                                   text != nullptr ? text : "(null)", date_text);
  if (length < 0) return "";
  // snprintf has cut an overlong line; it still ends the way every line does.
  if (length >= static_cast<int>(sizeof(formatted))) formatted[sizeof(formatted) - 2] = '\n';
  return formatted;
}

void write_line(const std::string& formatted, const char* log_name) {
  // A private copy of the folder: make_path's shared buffer may hold a caller's path right now.
  const char* debug_folder = get_setting_folder("MG3_DEBUG");
  const std::string folder = debug_folder != nullptr ? debug_folder : "";
  FILE* file = open_log(folder, log_name);
  if (file == nullptr) return;
  std::fputs(formatted.c_str(), file);
  std::fclose(file);
  ++line_count;
}

}  // namespace

void report_error(const char* source_file, int line, const char* text, int8_t severity,
                  const char* log_name) {
  last_text = text != nullptr ? text : "";
  const std::string formatted = format_line(source_file, line, text, severity);
  if (!formatted.empty()) write_line(formatted, log_name);
}

void report_box_detail(const char* source_file, int line, const char* text, int8_t severity) {
  report_error(source_file, line, text, severity);
  std::string shown = format_line(source_file, line, text, severity);
  // Without its date the line ends in a blank before the newline; neither belongs on a screen.
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' ')) shown.pop_back();
  if (!shown.empty()) box_details.push_back(std::move(shown));
}

std::vector<std::string> take_box_details() {
  return std::exchange(box_details, {});
}

const std::string& last_report_text() {
  return last_text;
}

void restart_message_log() {
  next_file_number = -1;
  line_count = 0;
  box_details.clear();
  last_text.clear();
}
