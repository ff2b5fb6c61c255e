#include "framework/platform/instance_lock.h"

#include <windows.h>

#include <string>

namespace platform {

// A named mutex in the session's namespace: each user signed in runs a copy of their own. The
// system frees it when the process ends, however it ends.
InstanceLock::InstanceLock(const std::string& name) {
  std::string mutex_name;
  for (char c : name) mutex_name += c == '\\' ? '_' : c;  // a backslash would name a namespace
  HANDLE mutex = CreateMutexA(nullptr, FALSE, mutex_name.c_str());
  const DWORD error = GetLastError();
  // A mutex that cannot be made at all must not keep the user from working.
  if (!mutex) {
    acquired_ = true;
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(mutex);
  acquired_ = error != ERROR_ALREADY_EXISTS;
}

InstanceLock::~InstanceLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace platform
