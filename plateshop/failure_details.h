#pragma once
// The line that goes with an error box whose text is fixed ("Unable to open input file"): it
// names the file or folder and says why, in the message log and, where nobody can read the log,
// with the box itself.

#include <optional>
#include <string>

#include "base/atomic_file.h"
#include "base/source_place.h"

// Why the file `path` cannot be opened for reading: it does not exist, it is a folder, or the
// system's reason. Nothing when it can be.
std::optional<std::string> why_unreadable(const std::string& path);

// Why no file can be written at `path`: its folder does not exist, it is a folder, or the
// system's reason `error_number` (errno as the failed call left it).
std::string why_unwritable(const std::string& path, int error_number);

// Why `file`, the replacement of `path`, failed: refused by the writer before anything was written
// ("the file is read-only"), else as why_unwritable says with the writer's error number.
std::string why_writer_failed(const AtomicFile& file, const std::string& path);

// The system's text for `error_number` (errno as a failed call left it).
std::string system_reason(int error_number);

// `path` as the texts of the editor quote it.
std::string quoted(const std::string& path);

// Logs `detail` as the explanation of the box, then shows the box titled "Error" with `text`.
// Returns 0, the failure result of the callers.
int refuse_with_detail(const char* text, const std::string& detail,
                       SourcePlace where = SourcePlace::current());
