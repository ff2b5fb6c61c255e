#pragma once
// The fntmake command line: fntmake --font FILE --size PIXELS --out FILE.

#include <ostream>
#include <string>
#include <vector>

// Runs fntmake with `arguments` (without the program name); messages go to `errors`. Returns
// the exit code: 0 when the font was written, 1 when it could not be made, 2 for bad arguments.
int run_fntmake(const std::vector<std::string>& arguments, std::ostream& errors);
