// The editor's two guides as the build lays them out: found through the viewers' folder
// settings from the build folder and from anywhere else, well formed, and illustrated only with
// pictures that the build draws beside them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/support/data_paths.h"
#include "framework/support/file_utils.h"
#include "framework/support/guide_text.h"
#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;

struct BundledGuide {
  const char* setting;
  const char* folder;
  const char* file;
};
// The folder name serves twice: as the expected answer inside the build folder, and as the part
// joined to the build folder's path when asked from elsewhere.
const BundledGuide guides[] = {{"mg3_history", "history", "plateshop.his"},
                               {"mg3_help", "help", "plateshop.elp"}};

class BundledGuides : public testing::Test {
 protected:
  // An environment setting wins over the built-in folders, so one left in the tester's shell would
  // send the lookup away from the guides under test.
  void SetUp() override {
    for (const std::string& name : testing_support::folder_setting_names)
      environment_.set(name, std::nullopt);
  }
  // The installed folders are shared by the whole process. Emptying them here also covers a test
  // that stopped early.
  void TearDown() override { set_installed_data_folders({}); }

  testing_support::ScopedEnvironment environment_;
};

TEST_F(BundledGuides, TheViewersFindThemFromTheBuildFolderAndFromElsewhere) {
  for (const BundledGuide& guide : guides) {
    {
      // The lookup without installed folders depends on the current folder, so it is changed for
      // this block only. The checks inside do not stop the test, and so the way back is reached
      // even when they fail.
      const fs::path previous = fs::current_path();
      fs::current_path(KIT_BUILD_DIR);
      EXPECT_STREQ(get_setting_folder(guide.setting), guide.folder);
      EXPECT_TRUE(file_exists(make_path(guide.setting, guide.file))) << guide.file;
      fs::current_path(previous);
    }
    testing_support::ScratchFolder elsewhere;
    // The list is made from the program's folder: for a program in "bin", its parent comes first,
    // which here is the build folder itself.
    set_installed_data_folders(installed_data_folders(fs::path(KIT_BUILD_DIR) / "bin"));
    // Both sides are compared as normalized paths, since the build folder's path may contain parts
    // such as "..".
    EXPECT_EQ(fs::path(get_setting_folder(guide.setting)),
              (fs::path(KIT_BUILD_DIR) / guide.folder).lexically_normal());
    EXPECT_TRUE(file_exists(make_path(guide.setting, guide.file))) << guide.file;
    // Emptied before the next guide, whose first half must succeed through the current folder
    // alone.
    set_installed_data_folders({});
  }
}

TEST_F(BundledGuides, AreWellFormedAndOpenWithThePlayersOwnPicture) {
  for (const BundledGuide& guide : guides) {
    const fs::path folder = fs::path(KIT_BUILD_DIR) / guide.folder;
    const GuideReading reading = read_guide_file((folder / guide.file).c_str());
    // Nothing below means anything for a guide that was not read, so the test stops here.
    ASSERT_EQ(reading.failure, GuideFailure::none) << guide.file;
    const GuideText& text = reading.guide;
    EXPECT_FALSE(text.title.empty()) << guide.file;
    EXPECT_LT(text.title.size(), guide_title_limit) << guide.file;
    // This stops the test as well, because front() on an empty list is undefined.
    ASSERT_GE(text.sections.size(), 4u) << guide.file;
    // The opening paragraphs show the default picture: the editor passes the player's own.
    ASSERT_FALSE(text.sections.front().paragraphs.empty()) << guide.file;
    EXPECT_EQ(text.sections.front().paragraphs.front().picture, guide_no_picture) << guide.file;
    for (const GuideSection& section : text.sections) {
      EXPECT_LT(section.name.size(), guide_section_name_limit) << section.name;
      EXPECT_FALSE(section.paragraphs.empty()) << section.name;
      for (const GuideParagraph& paragraph : section.paragraphs)
        EXPECT_EQ(paragraph.text.find('{'), std::string::npos) << "a tag read as text";
    }
    // Picture names are taken relative to the guide's own folder, where the build has to place
    // them.
    for (const std::string& picture : text.pictures) {
      EXPECT_LT(picture.size(), guide_picture_name_limit) << picture;
      EXPECT_TRUE(fs::is_regular_file(folder / picture)) << picture;
    }
  }
}

}  // namespace
