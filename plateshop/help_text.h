#pragma once
// What `plateshop --help` prints: every switch, setting, file and exit code.

#include <string>
#include <vector>

// The help, naming the folders where the data installed with the program is looked for.
std::string help_text(const std::vector<std::string>& installed_data_folders);
