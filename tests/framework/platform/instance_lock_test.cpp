/*
 * Checks that a named InstanceLock has one holder at a time, that a different name is independent,
 * and that a name is free again once its holder is destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/platform/instance_lock.h"
#include "tests/common/test_environment.h"

namespace {

TEST(InstanceLock, OnlyOneHolderAtATime) {
  testing_support::ScratchFolder folder;
  testing_support::ScopedEnvironment environment;
  environment.set("XDG_RUNTIME_DIR", folder.path().string());
  const std::string name = "Picture Editor Process";
  {
    // The inner scope ends the first holder's life before `after` tries the same name.
    platform::InstanceLock first(name);
    ASSERT_TRUE(first.acquired());
    platform::InstanceLock second(name);
    EXPECT_FALSE(second.acquired());
    platform::InstanceLock other("Another Process");
    EXPECT_TRUE(other.acquired());
  }
  platform::InstanceLock after(name);
  EXPECT_TRUE(after.acquired());
}

}  // namespace
