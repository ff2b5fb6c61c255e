#pragma once
// The fntmake command line: fntmake --font FILE --size PIXELS --out FILE.

#include <ostream>
#include <string>
#include <vector>

// Runs fntmake with `arguments` (without the program name); the help goes to `output`, messages
// to `errors`. Returns the exit code: 0 when the font was written (or the help printed), 1 when
// it could not be made or the arguments are wrong.
int run_fntmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors);
