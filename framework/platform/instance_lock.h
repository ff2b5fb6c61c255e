#pragma once
// A named lock that tells whether another copy of a program runs for the same user.

#include <cstdint>
#include <string>

namespace platform {

class InstanceLock {
 public:
  // Takes the lock called `name`. `acquired()` is false when another holder has it.
  explicit InstanceLock(const std::string& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  bool acquired() const { return acquired_; }

 private:
  intptr_t handle_ = -1;  // a file descriptor, or a mutex handle on Windows
  bool acquired_ = false;
};

}  // namespace platform
