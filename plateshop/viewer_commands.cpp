#include "plateshop/viewer_commands.h"

#include <filesystem>
#include <string>

#include "framework/screens/viewer.h"

namespace {

// The buffer by its full path: the viewer looks for pictures in its own folder otherwise.
std::string buffer_path(const char* buffer_file) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(buffer_file, error);
  return error ? std::string(buffer_file) : path.string();
}

}  // namespace

void open_history_guide() {
  set_history_viewer_file("plateshop.his");
  open_history_viewer(0, buffer_path("~HIS.HSR").c_str());
}

void open_help_guide() {
  set_help_viewer_file("plateshop.elp");
  open_help_viewer(0, buffer_path("~HELP.RGN").c_str());
}
