#pragma once
// The ldbmake command line:
//   ldbmake --out FILE.ldb FILE.po...   compiles .po files into a language database;
//   ldbmake --dump FOLDER FILE.ldb      writes a database's translations out as .po files.

#include <ostream>
#include <string>
#include <vector>

// Runs ldbmake with `arguments` (without the program name); the help goes to `output`, messages
// to `errors`. Returns the exit code: 0 when the output was written (or the help printed), 1
// when the input was refused, the output could not be written (nothing is written then) or the
// arguments are wrong.
int run_ldbmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors);
