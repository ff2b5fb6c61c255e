// Names of pictures and sounds that a peer sends, as this machine's files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/network/received_name.h"
#include "tests/common/test_environment.h"

namespace {

class ReceivedNameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears the known folder settings first, so that those of the machine running the test cannot
    // decide where a name ends up.
    for (const std::string& name : testing_support::folder_setting_names)
      environment_.set(name, std::nullopt);
    std::filesystem::create_directories("mine/pics");
    std::filesystem::create_directories("here");
    std::ofstream("here/Face.rgn") << "x";
    environment_.set("MG3_PICTURES", "mine/pics");
    environment_.set("MG3_SOUNDS", "mine/sounds");
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
};

TEST_F(ReceivedNameTest, NamesBecomeLocalOrAreRefused) {
  struct Case {
    const char* name;
    ReceivedFileKind kind;
    std::optional<std::string> local;
  };
  const auto picture = ReceivedFileKind::picture;
  const auto sound = ReceivedFileKind::sound;
  // Everything up to the last folder of the wanted kind is dropped, and the rest is put in lower
  // case behind this machine's folder: of c:\pictures\old\pictures\a.rgn only a.rgn remains. A
  // relative name without such a folder is kept, in lower case with its folders. Names that climb
  // with .. or start at a root or drive without that folder give nullopt, as does a folder without
  // a file.
  const Case cases[] = {
      {"", picture, ""},
      {"here\\Face.rgn", picture, "here\\Face.rgn"},  // an existing file stays as it is
      {"C:\\MG3\\Pictures\\Faces\\Smith.RGN", picture, "mine/pics/faces/smith.rgn"},
      {"c:\\pictures\\old\\pictures\\a.rgn", picture, "mine/pics/a.rgn"},  // the last one
      {"Pictures:Faces:b.rgn", picture, "mine/pics/faces/b.rgn"},          // colons separate
      {"D:\\Game\\Sounds\\Goal.WAV", sound, "mine/sounds/goal.wav"},
      {"Other\\Name.rgn", picture, "other/name.rgn"},
      {"D:\\Game\\Sounds\\Goal.WAV", picture, std::nullopt},  // a drive, no pictures folder
      {"..\\secret.rgn", picture, std::nullopt},
      {"/etc/passwd", picture, std::nullopt},
      {"\\\\server\\share\\a.rgn", picture, std::nullopt},
      {"c:\\pictures\\..\\..\\x.rgn", picture, std::nullopt},
      {"c:\\pictures\\faces\\..\\..\\..\\x.rgn", picture, std::nullopt},
      {"c:\\pictures", picture, std::nullopt},
      {"x:\\sounds\\a\\..\\..\\b.wav", sound, std::nullopt},
  };
  for (const Case& c : cases) {
    using testing_support::forward_slashes;
    const std::optional<std::string> local = local_name_for_received(c.name, c.kind);
    // Separators are evened out on both sides, as they are not the point here; a refusal stays
    // nullopt and is compared as such.
    EXPECT_EQ(local ? forward_slashes(*local) : local, c.local ? forward_slashes(*c.local) : c.local)
        << c.name;
  }
}

TEST_F(ReceivedNameTest, AnExistingFileOutsideTheFoldersIsStillRefused) {
  // The same file is accepted under its relative name in the table above. Spelled from the root it
  // is refused, so existing is not enough.
  const std::string outside = std::filesystem::absolute("here/Face.rgn").string();
  EXPECT_EQ(local_name_for_received(outside, ReceivedFileKind::picture), std::nullopt);
}

}  // namespace
