// The editor's screens driven by scripted input on the null back end: the menubar's entries, each
// command with the file screen it opens and what the editor does with the chosen file, and the
// exit dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "plateshop/conversion.h"
#include "plateshop/editor_screens.h"
#include "tests/framework/graphics/bitmap_builder.h"
#include "tests/framework/graphics/graphics_fixture.h"
#include "tests/framework/screens/screen_script.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_script;
using testing_support::read_file;
using testing_support::write_file;

// The texts of the guios of `area`, in order.
std::vector<std::string> texts_in(DISPLAY& d, int16_t area) {
  // The texts come in index order, which the menu tests compare with the expected order of the
  // entries.
  std::vector<std::string> texts;
  for (int16_t i = 0; i < d.guios_allocated; ++i)
    if (d.guios[i].area == area) texts.push_back(shown_text(d.guios[i]));
  return texts;
}

// A menu is found through the entry that opens it: the first area whose owner is that entry's
// index. The result is no_object both when the title is not shown and when no area belongs to it.
int16_t menu_of(DISPLAY& d, const std::string& title) {
  const GUIO* owner = find_guio(d, title);
  for (int16_t i = 0; owner && i < d.areas_allocated; ++i)
    if (d.areas[i].owner == owner->index) return i;
  return no_object;
}

// Each test hands run() a list of scripted steps, lets the editor work through them to its end,
// and then looks at the files and boxes that are left.
class EditorScreensTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_EQ(start(), 1);
    set_common_screen_handler(editor_command);
    // The result of a file screen is shared state that outlives a screen, so it is cleared here
    // lest a choice made in an earlier test be taken for a new one.
    modal_result() = ModalResult{};
    fs::create_directories("pictures");
    fs::create_directories("data");
  }
  // The script stops first so that no step acts on screens being released, and the screens go
  // while the graphics they were made with are still up.
  void TearDown() override {
    screen_script::stop();
    screen_manager().release_screens();
    set_common_screen_handler(nullptr);
    GraphicsTest::TearDown();
  }

  // Runs the editor with the script; the script ends the run through the exit dialog unless it
  // says otherwise.
  void run(std::deque<Step> script, bool leave = true) {
    // The closing steps are added after the test's own, so a script has to end on the editor's
    // main screen, where the exit entry can be pressed.
    if (leave) {
      script.push_back(press("Exit Picture Editor"));
      script.push_back(press("Yes"));
    }
    // A test may call run() more than once, so screens from the run before are dropped first.
    screen_manager().release_screens();
    // The script must be in place before monitor(), which does not return until the editor has
    // ended.
    screen_script::start(std::move(script));
    screen_manager().new_screen(editor_screen_setup, editor_screen_handler, 0, nullptr, nullptr);
    screen_manager().monitor();
    // Steps left over mean that the editor ended before the script was through, in which case
    // checks inside those steps never ran.
    EXPECT_TRUE(steps().empty()) << steps().size() << " steps left";
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> shown;
    for (const auto& box : video_->boxes()) shown.push_back(box.title + ": " + box.text);
    return shown;
  }
};
// One layout is enough here, since these tests compare files, texts and entries but no pixel
// colours.
INSTANTIATE_TEST_SUITE_P(Layouts, EditorScreensTest, testing::Values(Layout::rgb565), layout_name);

// The menubar and background entries are there in both runs, although this test writes neither of
// their buffers. Those for history and help appear once their files exist.
TEST_P(EditorScreensTest, TheMenusOfferOnlyTheKindsWhoseBuffersExist) {
  run({when_shown("Load", [](DISPLAY& d) {
    EXPECT_EQ(texts_in(d, menu_of(d, "Load")),
              (std::vector<std::string>{"Menubar Bitmap", "Background Bitmap", "Menubar Image",
                                        "Background Image"}));
    EXPECT_EQ(texts_in(d, menu_of(d, "Save")), (std::vector<std::string>{"Menubar", "Background"}));
    EXPECT_FALSE(shows(d, "Test\nHistory"));
    EXPECT_FALSE(shows(d, "Test\nHelp"));
    // Without the history and help entries, the picture test moves up into row 2, the row that the
    // history test takes in the second run.
    EXPECT_EQ(find_guio(d, "Test\nPictures")->row, 2);
  })});

  // One letter is no picture, so the menus go by the presence of the file and not by its content.
  write_file("~HIS.HSR", "h");
  write_file("~HELP.RGN", "h");
  run({when_shown("Load", [](DISPLAY& d) {
    // Four kinds, each with a bitmap and an image entry, make eight; the first run had four.
    EXPECT_EQ(texts_in(d, menu_of(d, "Load")).size(), 8u);
    EXPECT_EQ(texts_in(d, menu_of(d, "Save")),
              (std::vector<std::string>{"Menubar", "Background", "History", "Help"}));
    EXPECT_EQ(find_guio(d, "Test\nHistory")->row, 2);
    EXPECT_EQ(find_guio(d, "Test\nHelp")->row, 3);
    EXPECT_EQ(find_guio(d, "Exit")->row, 5);
  })});
}

TEST_P(EditorScreensTest, LoadingABitmapConvertsItIntoItsBuffer) {
  write_file("crest.bmp", TestBitmap{.width = 800, .height = 600}.bytes());
  // After Ok the script waits for the editor's own screen to come back before the exit steps run,
  // so the chosen file has been dealt with by then.
  run({press("Background Bitmap"),
       when_shown("Picture Editor - Load Background Bitmap", [](DISPLAY&) {}), press("crest"),
       press("Ok"), when_shown("Exit Picture Editor", [](DISPLAY&) {})});
  // The bitmap is smaller than the screen, but the buffer has the full size of its kind: 48 + 2 x
  // 1280 x 800 = 2048048 bytes.
  EXPECT_EQ(fs::file_size("~BG.RGN"), 48u + 2u * 1280 * 800);
  EXPECT_TRUE(boxes().empty()) << boxes().front();
}

// The chosen file holds plain text, so this passes only if an image is copied byte for byte,
// without being loaded as a picture.
TEST_P(EditorScreensTest, LoadingAnImageCopiesItUnchanged) {
  write_file("pictures/stadium.rgn", "any bytes at all");
  write_file("~BG.RGN", "old background");
  run({press("Background Image"), press("stadium"), press("Ok"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {})});
  EXPECT_EQ(read_file("~BG.RGN"), "any bytes at all");
}

TEST_P(EditorScreensTest, SavingCopiesTheBufferUnderTheChosenName) {
  write_file("~MB.MBR", "menubar buffer");
  // The name is typed without an extension; the editor adds the one of the kind, here .MBR.
  run({press("Menubar"), type_into("", "mine"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {})});
  EXPECT_EQ(read_file("data/mine.MBR"), "menubar buffer");
  EXPECT_EQ(testing_support::names_in("data"), std::vector<std::string>{"mine.MBR"});
}

TEST_P(EditorScreensTest, ASaveWithoutItsBufferSaysWhichBufferIsMissing) {
  run({press("Background"), type_into("", "mine"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {})});
  // The box names the buffer, which the general text of copy_file(), "Unable to open input file",
  // would not do.
  EXPECT_EQ(boxes(),
            std::vector<std::string>{"Error: Unable to open background picture buffer file"});
  EXPECT_FALSE(fs::exists("pictures/mine.RGN"));
}

TEST_P(EditorScreensTest, ACancelledSelectionLeavesEveryBufferAsItWas) {
  write_file("crest.bmp", TestBitmap{.width = 90, .height = 600}.bytes());
  write_file("~MB.MBR", "menubar");
  write_file("~BG.RGN", "background");
  // Loading and saving are both covered, each in an editor run of its own. The buffers are checked
  // once at the end, since a change made by one of the four runs would still be there.
  for (const char* entry : {"Menubar Bitmap", "Background Image", "Menubar", "Background"})
    run({press(entry), press("Cancel"), when_shown("Exit Picture Editor", [](DISPLAY&) {})});
  EXPECT_EQ(read_file("~MB.MBR"), "menubar");
  EXPECT_EQ(read_file("~BG.RGN"), "background");
  EXPECT_EQ(testing_support::names_in("pictures"), std::vector<std::string>{});
  EXPECT_EQ(testing_support::names_in("data"), std::vector<std::string>{});
}

TEST_P(EditorScreensTest, TheExitDialogEngravesTheMenubarAndNoReturnsToTheEditor) {
  run({press("Exit"),
       when_shown("Are you sure you want to exit ?",
                  [](DISPLAY& d) {
                    for (const char* entry : {"Load", "Save", "Test\nPictures", "Exit"}) {
                      const GUIO* guio = find_guio(d, entry);
                      ASSERT_NE(guio, nullptr) << entry;
                      // The flags are compared as a whole and not through a mask, so an entry that
                      // kept one more flag than this would fail.
                      EXPECT_EQ(guio->flags, 1u) << entry;
                      EXPECT_EQ(guio->text_format, 0x2Cu) << entry;
                      EXPECT_EQ(guio->action, 0) << entry;
                    }
                    // While the dialog is open the menu has to be gone, not just its entry
                    // disabled: no area may be owned by Load.
                    EXPECT_EQ(menu_of(d, "Load"), no_object);
                  }),
       press("No"), when_shown("Exit Picture Editor", [](DISPLAY& d) {
         EXPECT_FALSE(shows(d, "Are you sure you want to exit ?"));
         // Only the one bit is tested here, as the entry may carry other flags again once the
         // editor is back.
         EXPECT_EQ(find_guio(d, "Load")->flags & guio_clickable, uint32_t{guio_clickable});
       })});
}

TEST_P(EditorScreensTest, ThePictureTestScreenOpensAndReturns) {
  // The file's content is no picture. The test asks just that the screen opens and that Ok leads
  // back to the editor.
  write_file("pictures/backpic1.rgn", "x");
  run({press("Test\nPictures"), when_shown("Picture Test", [](DISPLAY&) {}), press("Ok"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {})});
}

TEST_P(EditorScreensTest, TheTestEntriesShowTheGuidesWithThePlayersOwnPicture) {
  environment_.set("MG3_HISTORY", KIT_DATA_DIR "/../history");
  environment_.set("MG3_HELP", KIT_DATA_DIR "/../help");
  write_file("~HIS.HSR", "h");
  write_file("~HELP.RGN", "h");
  // The picture frame shows the buffer of the current folder, by its full path.
  const auto shows_buffer = [](const char* buffer) {
    // The step runs later, when the script reaches it, so the pointer is captured by value; it
    // points to a string literal, which lasts as long as the program.
    return [buffer](DISPLAY& d) {
      EXPECT_TRUE(shows(d, (fs::current_path() / buffer).string())) << buffer;
    };
  };
  // Both guides are opened in one run, so the second also shows that leaving the first one brings
  // back a working editor.
  run({press("Test\nHistory"), when_shown("Cancel", shows_buffer("~HIS.HSR")), press("Cancel"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {}), press("Test\nHelp"),
       when_shown("Cancel", shows_buffer("~HELP.RGN")), press("Cancel"),
       when_shown("Exit Picture Editor", [](DISPLAY&) {})});
}

}  // namespace
