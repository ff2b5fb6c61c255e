#pragma once
// The picmake command line: picmake --scene NAME --size WIDTHxHEIGHT --out FILE [--variant N].
// The extension of FILE chooses the format: .bmp a 24-bit bitmap, .rgn, .mbr or .hsr a region
// file.

#include <ostream>
#include <string>
#include <vector>

// Runs picmake with `arguments` (without the program name); the help goes to `output`, messages
// to `errors`. Returns the exit code: 0 when the picture was written (or the help printed), 1
// when it could not be or the arguments are wrong.
int run_picmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors);
