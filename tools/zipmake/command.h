#pragma once
// The zipmake command line: zipmake --out ARCHIVE [--type 3|4] [--tag N] FILE...
// Each FILE is added to ARCHIVE under its own file name; ARCHIVE is made when it does not exist.

#include <ostream>
#include <string>
#include <vector>

// Runs zipmake with `arguments` (without the program name); the help goes to `output`, messages
// to `errors`. Returns the exit code: 0 when every file was added (or the help printed), 1 when
// one could not be or the arguments are wrong. Files are added one by one: those before a
// failure stay in the archive.
int run_zipmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors);
