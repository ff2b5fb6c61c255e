#pragma once
// The message log: one line per report, in "msg.out" in the MG3_DEBUG folder. The first report
// of a run wipes the old logs; every 10000 lines the log is rotated to msg0000.out, msg0001.out...

#include <cstdint>
#include <string>
#include <vector>

constexpr int8_t severity_note = 0;   // only logged
constexpr int8_t severity_error = 1;  // logged and shown to the user
constexpr int8_t severity_fatal = 2;  // logged, shown, and the program ends

// Writes one line "'source_file'(line): text date\n", prefixed "ERROR " for severity 1, "FATAL "
// for 2 and "????? " for any value other than 0. With `log_name` the line goes to that file in
// the log folder instead of msg.out. Never fails visibly: a log that cannot be opened drops the
// line.
void report_error(const char* source_file, int line, const char* text, int8_t severity,
                  const char* log_name = nullptr);

// Reports, to msg.out, the line that explains a box whose own text is fixed ("Unable to load
// bitmap"): which file or folder, and why. The box that is shown next hands the line on to a
// player who cannot read the log: a box without a window writes it to standard error with it.
void report_box_detail(const char* source_file, int line, const char* text, int8_t severity);

// The lines reported for the box about to be shown, as they stand in the log; handed out once.
std::vector<std::string> take_box_details();

// The text of the last report of this run, so that a caller can name the reason that a lower
// layer gave for a failure it passes on. Empty before the first report.
const std::string& last_report_text();

// Forgets what this run has written, as at process start. For tests, which start many runs in
// one process.
void restart_message_log();
