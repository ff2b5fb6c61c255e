#pragma once
// The picmake command line: picmake --scene NAME --size WIDTHxHEIGHT --out FILE [--variant N].
// The extension of FILE chooses the format: .bmp a 24-bit bitmap, .rgn, .mbr or .hsr a region
// file.

#include <ostream>
#include <string>
#include <vector>

// Runs picmake with `arguments` (without the program name); messages go to `errors`. Returns
// the exit code: 0 when the picture was written, 1 when it could not be, 2 for bad arguments.
int run_picmake(const std::vector<std::string>& arguments, std::ostream& errors);
