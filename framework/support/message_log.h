#pragma once
// The message log: one line per report, in "msg.out" in the MG3_DEBUG folder. The first report
// of a run wipes the old logs; every 10000 lines the log is rotated to msg0000.out, msg0001.out...

#include <cstdint>

constexpr int8_t severity_note = 0;   // only logged
constexpr int8_t severity_error = 1;  // logged and shown to the user
constexpr int8_t severity_fatal = 2;  // logged, shown, and the program ends

// Writes one line "'source_file'(line): text date\n", prefixed "ERROR " for severity 1, "FATAL "
// for 2 and "????? " for any value other than 0. With `log_name` the line goes to that file in
// the log folder instead of msg.out. Never fails visibly: a log that cannot be opened drops the
// line.
void report_error(const char* source_file, int line, const char* text, int8_t severity,
                  const char* log_name = nullptr);

// Forgets what this run has written, as at process start. For tests, which start many runs in
// one process.
void restart_message_log();
