#include "dbtools/common/run_lock.h"

#include "dbtools/common/console.h"

std::unique_ptr<FolderLock> lock_for_run(const std::filesystem::path& folder, const char* lock_name,
                                         const char* what, const char* program) {
  auto lock = std::make_unique<FolderLock>(folder, lock_name, lock_holder_name(program));
  if (lock->state() != FolderLock::State::in_use) return lock;
  const std::string shown = folder.empty() ? std::string(".") : folder.string();
  if (lock->holder().empty())
    emit_error("Another run is using the %s in %s\n", what, shown.c_str());
  else
    emit_error("Another run is using the %s in %s (%s)\n", what, shown.c_str(),
               lock->holder().c_str());
  return nullptr;
}
