#pragma once
// What the fuzz targets share: a scratch folder of the process for readers that take a path, and
// the graphics started once on the null back end for targets that draw what they read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// The input as a span of bytes.
inline std::span<const uint8_t> bytes_of(const uint8_t* data, size_t size) {
  return {data, size};
}

// A folder of this process that is removed when it ends. The first call also sends the message
// log nowhere, since a fuzzing run makes millions of reports.
const std::string& scratch_folder();

// Writes `bytes` to `name` in the scratch folder, replacing what an earlier input left there, and
// gives the full path.
std::string write_scratch_file(const std::string& name, std::span<const uint8_t> bytes);

// Starts the graphics at the editor's screen size on the null back end, once per process, with
// the fonts the build made. False when they cannot be started, which ends the fuzzing run.
// Message boxes are dropped, and a screen loop never sleeps waiting for input.
bool start_graphics();

}  // namespace fuzz
