// plateshop: the picture editor and batch converter.

#include <cstdio>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/memory_reuse.h"
#include "base/program_folder.h"
#include "framework/support/data_paths.h"
#include "plateshop/entry.h"
#include "plateshop/help_text.h"

int main(int argc, char** argv) {
  keep_freed_memory_for_reuse();
  set_temporary_owner("plateshop");
  // Before anything changes the current folder, which a relative argv[0] is read against.
  const std::vector<std::string> data_folders =
      installed_data_folders(program_folder(argc > 0 ? argv[0] : nullptr));
  set_installed_data_folders(data_folders);
  // The system has split the command line already; a Windows build splits its one text with
  // split_command_line.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      std::fputs(help_text(data_folders).c_str(), stdout);
      return exit_success;
    }
  }
  return win_main(arguments);
}
