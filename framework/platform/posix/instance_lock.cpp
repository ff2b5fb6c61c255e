#include "framework/platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// The lock file lives in the user's runtime folder, or in a per-user name under /tmp, so that
// two users on one machine each run their own copy.
std::string lock_path(const std::string& name) {
  std::string file_name;
  for (char c : name) file_name += (c == '/' || c == ' ') ? '_' : c;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/" + file_name + ".lock";
  return "/tmp/" + file_name + "-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name) {
  const int descriptor = open(lock_path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  handle_ = descriptor;
  // A lock file that cannot be made at all must not keep the user from working.
  if (descriptor < 0) {
    acquired_ = true;
    return;
  }
  acquired_ = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

InstanceLock::~InstanceLock() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace platform
