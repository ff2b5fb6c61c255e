#pragma once
// The editor's command line: nothing for the interactive editor, or a switch and a folder whose
// bitmaps are all converted into pictures of the switch's kind, each written beside its bitmap.

#include <string>
#include <string_view>
#include <vector>

enum class CommandLineOutcome {
  interactive,  // nothing asked: the editor runs
  done,         // a batch run converted every bitmap of its folder
  failed,       // the usage was shown, or a bitmap or the folder could not be converted
};

// Runs what the arguments ask; "-ignoreenv" (in any case) may stand among them and is left to
// the folder settings.
CommandLineOutcome process_command_line(const std::vector<std::string>& arguments);

// The arguments in a command line given as one text, as Windows gives it: split at blanks, with
// no quoting, so a path with a blank in it cannot be given.
std::vector<std::string> split_command_line(std::string_view line);
