#pragma once
// The editor run as a user runs it: the real program on the null video back end, in a scratch
// folder, with the data that the build made and no folder settings of the machine's own.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"

class EditorRunTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : testing_support::folder_setting_names)
      environment_.set(name, std::nullopt);
    environment_.set("PLATESHOP_VIDEO", "null");
    // Runs must not depend on whether this machine has a sound card.
    environment_.set("PLATESHOP_AUDIO", "null");
    environment_.set("BF_DATA", KIT_DATA_DIR);
    environment_.set("MG3_DATA", KIT_DATA_DIR);
    // The default pictures that the build draws, so that the buffers can be prepared.
    environment_.set("MG3_HISTORY", KIT_DATA_DIR "/../history");
    environment_.set("MG3_HELP", KIT_DATA_DIR "/../help");
    environment_.set("LC_ALL", "C");
    // The single-instance lock of these runs stays in the scratch folder.
    environment_.set("XDG_RUNTIME_DIR", folder_.path().string());
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
};
