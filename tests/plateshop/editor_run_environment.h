#pragma once
// The surroundings of an editor run as a user makes it: the null video and sound back ends, the
// data that the build made and no folder settings of the machine's own. KIT_DATA_DIR names the
// build's data folder.

#include <filesystem>
#include <string>

#include "tests/common/test_environment.h"

namespace testing_support {

// `lock_folder` keeps the run's single-instance lock out of the machine's runtime folder.
inline void set_editor_run_environment(ScopedEnvironment& environment,
                                       const std::filesystem::path& lock_folder) {
  for (const std::string& name : folder_setting_names) environment.set(name, std::nullopt);
  environment.set("PLATESHOP_VIDEO", "null");
  // Runs must not depend on whether this machine has a sound card.
  environment.set("PLATESHOP_AUDIO", "null");
  environment.set("BF_DATA", KIT_DATA_DIR);
  environment.set("MG3_DATA", KIT_DATA_DIR);
  // The default pictures that the build draws, so that the buffers can be prepared.
  environment.set("MG3_HISTORY", KIT_DATA_DIR "/../history");
  environment.set("MG3_HELP", KIT_DATA_DIR "/../help");
  environment.set("XDG_RUNTIME_DIR", lock_folder.string());
}

}  // namespace testing_support
