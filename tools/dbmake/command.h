#pragma once
// The dbmake command line: dbmake --out FOLDER [options], see the usage text in command.cpp.

#include <ostream>
#include <string>
#include <vector>

#include "tools/dbmake/synthetic_db.h"

// Reads the options from `arguments` (without the program name); false, with the reason in
// `error`, when one is unknown, lacks its value or has a value that is not a number.
bool parse_dbmake_arguments(const std::vector<std::string>& arguments, std::string* folder,
                            DbMakeOptions* options, std::string* error);

// Runs dbmake with `arguments`; --help goes to `output`, every fault to `errors`. Returns the exit
// code: 0 when the database was written or the help shown, 1 for bad arguments or a database
// that could not be written.
int run_dbmake(const std::vector<std::string>& arguments, std::ostream& output,
               std::ostream& errors);
