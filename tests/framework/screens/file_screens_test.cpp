// The file screen, the message screen and the picture test screen, driven by scripted input:
// what each hands back to the screen that opened it, and what it asks on the way.

#include <filesystem>
#include <string>

#include "framework/graphics/colours.h"
#include "framework/platform/messages.h"
#include "framework/screens/file_screens.h"
#include "framework/screens/screen_manager.h"
#include "framework/support/archive.h"
#include "framework/support/failure_reports.h"
#include "tests/framework/graphics/graphics_fixture.h"
#include "tests/framework/screens/screen_script.h"

namespace fs = std::filesystem;
using namespace screen_script;

namespace {

// Each test runs a small opener screen under the screen manager while a script of input steps
// plays against whatever screen is on top. The opener's first call opens the screen under test,
// and its next call copies modal_result() into seen() and ends the run. The handler is a plain
// function that can capture nothing, so the screen to open, the result and the call count sit in
// function-level statics. These outlive a single run, so the count has to be back at zero before
// every run.
std::function<void()>& opening() {
  static std::function<void()> open;
  return open;
}
ModalResult& seen() {
  static ModalResult result;
  return result;
}
// Decides which half of handle_opener() runs. A run that starts with a count above zero would skip
// opening the screen and report whatever modal_result() held, so a test calling run() more than
// once sets this back to 0 in between.
int& opener_calls() {
  static int calls = 0;
  return calls;
}

// The screen below: opens the screen under test on its first call and writes down what came
// back on the next.
void set_up_opener() {}
// The post-increment makes the first call see 0: it opens the screen and asks for a rebuild. The
// second call comes when that screen has closed, takes the result and ends the run.
int handle_opener(int16_t) {
  if (opener_calls()++ == 0) {
    opening()();
    return code_rebuild;
  }
  seen() = modal_result();
  return code_end_run;
}

class FileScreensTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The first handler is replaced by one that does nothing, so reports raised on purpose by the
    // tests go nowhere. TearDown() puts the defaults back with an empty set.
    set_failure_handlers({[](const char*, const char*) {}, nullptr, nullptr});
    ASSERT_EQ(start(), 1);
    // The result objects are shared between tests, so a value left by an earlier one could pass
    // for the answer of a screen that returned nothing.
    modal_result() = ModalResult{};
    seen() = ModalResult{};
    opener_calls() = 0;
  }
  // The script and the screens go before GraphicsTest takes down the graphics beneath them.
  void TearDown() override {
    screen_script::stop();
    screen_manager().release_screens();
    set_failure_handlers({});
    GraphicsTest::TearDown();
  }

  // The action 77 is a marker: finding it in the result shows that the screen handed back the
  // opener's own action. The directory is the fixture's buffer rather than a copy, so a directory
  // chosen on the screen can be read from directory_ afterwards.
  FileScreenRequest request(int32_t mode, const char* extension = ".rgn") {
    FileScreenRequest r;
    r.header = "Header";
    r.title = "Title";
    r.mode = mode;
    r.directory = directory_;
    r.extension = extension;
    r.action = 77;
    return r;
  }

  // Runs the opener, which opens the screen with `open`, and the script; returns what came back.
  ModalResult run(std::function<void()> open, std::deque<Step> script) {
    // The opener and the script must both be in place before monitor() starts, since the handler
    // calls opening() at once. seen() is read only when monitor() has returned. The call count is
    // not reset here.
    opening() = std::move(open);
    screen_script::start(std::move(script));
    screen_manager().new_screen(set_up_opener, handle_opener, 0, nullptr, nullptr);
    screen_manager().monitor();
    return seen();
  }
  ModalResult run(FileScreenRequest r, std::deque<Step> script) {
    // The request is captured by value, but its pointers are not followed: the directory still
    // points at directory_, and names and extensions must live until the run ends.
    return run([r] { select_file_screen(r); }, std::move(script));
  }

  char directory_[path_capacity] = ".";
};
INSTANTIATE_TEST_SUITE_P(Layouts, FileScreensTest, testing::Values(Layout::rgb565), layout_name);

TEST_P(FileScreensTest, EscapeHandsBackNothingWithTheOpenersAction) {
  const ModalResult result = run(request(file_mode_load), {key(platform::vk::escape)});
  EXPECT_EQ(result.action, 77);
  EXPECT_EQ(result.value, 0);
  EXPECT_STREQ(result.path, "");
}

// "pic" comes back as "pic.rgn", while "pic.rgn" and "PIC.RGN" come back unchanged. The last one
// shows that the extension is compared without regard to case and that the user's spelling is
// kept.
TEST_P(FileScreensTest, SavingAddsTheExtensionOnlyWhenTheNameLacksIt) {
  for (const char* name : {"pic", "pic.rgn", "PIC.RGN"}) {
    opener_calls() = 0;
    FileScreenRequest r = request(file_mode_save);
    r.default_name = name;
    const ModalResult result = run(r, {press("Ok")});
    EXPECT_EQ(result.value, 1) << name;
    EXPECT_EQ(fs::path(result.path).filename().string(),
              std::string(name) + (std::string(name) == "pic" ? ".rgn" : ""));
  }
}

// The script has no press of Ok, so the value 1 can come only from the typing step. The extension
// is added on this path too.
TEST_P(FileScreensTest, ReturnInTheNameBoxActsAsOk) {
  const ModalResult result = run(request(file_mode_save), {type_into("", "typed")});
  EXPECT_EQ(result.value, 1);
  EXPECT_EQ(fs::path(result.path).filename(), "typed.rgn");
}

// The list shows names without their extension, so the script presses "beta" and the path ends in
// "beta.rgn". Two files are written to show that the pressed entry is used and not simply the
// first.
TEST_P(FileScreensTest, ChoosingAListEntryPutsItsNameInTheBox) {
  testing_support::write_file("alpha.rgn", "x");
  testing_support::write_file("beta.rgn", "x");
  const ModalResult result = run(request(file_mode_load), {press("beta"), press("Ok")});
  EXPECT_EQ(result.value, 1);
  EXPECT_EQ(fs::path(result.path).filename(), "beta.rgn");
}

// Two sieves work together: other.bmp falls to the extension, as the filter would have returned
// filter_show for it, and hidden.rgn falls to the filter's 0. The colour flags are combined with
// filter_show, and an entry without one is light grey.
TEST_P(FileScreensTest, TheListShowsWhatTheFilterAsksInItsColours) {
  for (const char* name : {"hidden.rgn", "plain.rgn", "yellow.rgn", "grey.rgn", "other.bmp"})
    testing_support::write_file(name, "x");
  FileScreenRequest r = request(file_mode_load);
  r.filter = [](const char* path) -> int32_t {
    const std::string name = fs::path(path).filename().string();
    if (name == "hidden.rgn") return 0;
    if (name == "yellow.rgn") return filter_show | filter_yellow;
    if (name == "grey.rgn") return filter_show | filter_grey;
    return filter_show;
  };
  run(r, {when_shown("plain",
                     [](DISPLAY& d) {
                       EXPECT_FALSE(shows(d, "hidden"));
                       EXPECT_FALSE(shows(d, "other"));
                       // Both spellings are checked because entries are listed without their
                       // extension: a stray "other.bmp" could show up under either.
                       EXPECT_FALSE(shows(d, "other.bmp"));
                       EXPECT_EQ(find_guio(d, "plain")->text_colour, colour_light_grey);
                       EXPECT_EQ(find_guio(d, "yellow")->text_colour, colour_yellow);
                       EXPECT_EQ(find_guio(d, "grey")->text_colour, colour_grey);
                     }),
          key(platform::vk::escape)});
}

// The first Ok belongs to the message, not to the file screen. Seeing "Title" again proves that
// the file screen survived, and Escape then leaves it with value 0 and the opener's action.
TEST_P(FileScreensTest, LoadingAMissingFileSaysSoAndKeepsTheScreen) {
  const ModalResult result = run(
      request(file_mode_load),
      {type_into("", "absent"),
       when_shown("File Doesn't Exist",
                  [](DISPLAY& d) {
                    const std::string text = fs::current_path().string() + "/absent.rgn";
                    // The message may be spread over several guios, so it is enough that one of
                    // them contains the file name. The full path in `text` only helps to read a
                    // failure.
                    bool found = false;
                    for (int16_t i = 0; i < d.guios_allocated; ++i)
                      found |= std::string(d.guios[i].text).find("absent.rgn") != std::string::npos;
                    EXPECT_TRUE(found) << text;
                  }),
       press("Ok"), when_shown("Title", [](DISPLAY&) {}), key(platform::vk::escape)});
  EXPECT_EQ(result.value, 0);
  EXPECT_EQ(result.action, 77);
}

// After No the name must still stand in an edit box, so that a second Ok asks again and Yes
// accepts.
TEST_P(FileScreensTest, ReplacingAskssFirstNoKeepsTheNameYesAccepts) {
  testing_support::write_file("kept.rgn", "old");
  FileScreenRequest r = request(file_mode_save);
  r.default_name = "kept";
  const ModalResult result = run(
      r, {press("Ok"), press("No"),
          when_shown("kept", [](DISPLAY& d) { EXPECT_TRUE(find_guio(d, "kept")->is_edit_box()); }),
          press("Ok"), press("Yes")});
  EXPECT_EQ(result.value, 1);
  EXPECT_EQ(fs::path(result.path).filename(), "kept.rgn");
  // The screen only chooses a path. Writing the file is left to the opener, so the old contents
  // are still there after Yes.
  EXPECT_EQ(testing_support::read_file("kept.rgn"), "old");
}

TEST_P(FileScreensTest, DeletingAsksForConfirmation) {
  testing_support::write_file("gone.rgn", "x");
  FileScreenRequest r = request(file_mode_delete);
  const ModalResult result = run(
      r, {press("gone"), press("Ok"), when_shown("Please Confirm", [](DISPLAY&) {}), press("Yes")});
  EXPECT_EQ(result.value, 1);
  EXPECT_EQ(fs::path(result.path).filename(), "gone.rgn");
}

// When saving, Yes creates the directory, the typed name reaches the caller's buffer and the path
// becomes made/pic.rgn. When loading, the message offers Ok, the box returns to "." and nothing is
// created.
TEST_P(FileScreensTest, AMissingDirectoryIsCreatedOnlyWhenSavingAndTheAnswerIsYes) {
  FileScreenRequest r = request(file_mode_save);
  r.default_name = "pic";
  const ModalResult result =
      run(r, {type_into(".", "made"), when_shown("Directory Not Found", [](DISPLAY&) {}),
              press("Yes"), when_shown("made", [](DISPLAY&) {}), press("Ok")});
  EXPECT_TRUE(fs::is_directory("made"));
  EXPECT_EQ(result.value, 1);
  EXPECT_EQ(fs::path(result.path), fs::path("made/pic.rgn"));
  EXPECT_STREQ(directory_, "made");

  // The first run left the count at 2 and "made" in the buffer. Both have to be put back, or the
  // second run would neither open the screen nor start from ".".
  opener_calls() = 0;
  std::snprintf(directory_, sizeof directory_, ".");
  run(request(file_mode_load), {type_into(".", "nowhere"), press("Ok"),
                                when_shown(".", [](DISPLAY&) {}), key(platform::vk::escape)});
  EXPECT_FALSE(fs::exists("nowhere"));
}

// Two versions one apart, 0x3E023 and 0x3E022, mark the border between readable and unreadable. A
// file that is no archive at all must end in the same message.
TEST_P(FileScreensTest, InfoReadsTheSaveGamesVersion) {
  // The version is written as the raw first four bytes of general.dat. A failed ASSERT leaves only
  // this lambda, not the whole test.
  const auto make_save = [](const char* name, int32_t version) {
    ZIP_ARCHIVE* archive = zopen(name, "general.dat", zip_mode_write, 0, 3);
    ASSERT_NE(archive, nullptr);
    zwrite(&version, sizeof version, 1, archive);
    ASSERT_TRUE(zclose(&archive));
  };
  make_save("new.sav", 0x3E023);
  make_save("old.sav", 0x3E022);
  testing_support::write_file("plain.sav", "not an archive");
  for (const auto& [name, readable] :
       {std::pair{"new", true}, std::pair{"old", false}, std::pair{"plain", false}}) {
    opener_calls() = 0;
    FileScreenRequest r = request(file_mode_load, ".sav");
    r.info_button = true;
    bool told = false;
    run(r, {press(name), press("Info"),
            [&told](DISPLAY& d) {
              told = shows(d, "Cannot Read File Info");
              if (told) input_state.last_key = platform::vk::return_key;
              return true;
            },
            when_shown("Info", [](DISPLAY&) {}), key(platform::vk::escape)});
    EXPECT_EQ(told, !readable) << name;
  }
}

TEST_P(FileScreensTest, TheMessageScreenAnswersByButtonAndKey) {
  struct Case {
    bool confirm;
    Step answer;
    int32_t expected;
  };
  // Without confirm, both the button and Return give answer_ok. With confirm, the letter y gives
  // yes, while No and Escape both give no.
  const Case cases[] = {
      {false, press("Ok"), answer_ok},
      {false, key(platform::vk::return_key), answer_ok},
      {true, character('y'), answer_yes},
      {true, press("No"), answer_no},
      {true, key(platform::vk::escape), answer_no},
  };
  for (const Case& c : cases) {
    opener_calls() = 0;
    const ModalResult result = run(
        [confirm = c.confirm] {
          file_message_screen("Header", "Title", "Text", confirm, colour_light_grey,
                              colour_dark_red, 12);
        },
        {c.answer});
    EXPECT_EQ(result.value, c.expected);
    EXPECT_EQ(result.action, 12);
  }
}

// The screens are asked for directly, without an opener or monitor(), so a screen pushed by
// mistake would remain in live view 0. A null directory and a null title are each enough to
// refuse.
TEST_P(FileScreensTest, InvalidRequestsPushNothing) {
  FileScreenRequest r = request(file_mode_load);
  r.directory = nullptr;
  select_file_screen(r);
  file_message_screen("Header", nullptr, "Text", false, 0, 0, 0);
  EXPECT_FALSE(screen_manager().live_view(0).has_screens());
}

// The screen opens on backpic1.rgn although alpha.rgn comes before it. Next goes on to zulu.RGN,
// and choosing alpha.rgn, the first entry, turns "<< Back" grey. Unlike the file screen, this list
// keeps the extensions, and it accepts them in either case.
TEST_P(FileScreensTest, ThePictureTestScreenStepsThroughThePictures) {
  fs::create_directory("pictures");
  for (const char* name : {"alpha.rgn", "backpic1.rgn", "zulu.RGN", "note.txt"})
    testing_support::write_file(fs::path("pictures") / name, "x");
  const auto background = [] { return fs::path(screen_manager().get_background_name()); };
  run(picture_test_screen,
      {when_shown("backpic1.rgn",
                  [&](DISPLAY& d) {
                    EXPECT_EQ(background().filename(), "backpic1.rgn");
                    EXPECT_FALSE(shows(d, "note.txt"));
                    EXPECT_TRUE(shows(d, "zulu.RGN"));
                  }),
       press("Next >>"),
       when_shown("zulu.RGN", [&](DISPLAY&) { EXPECT_EQ(background().filename(), "zulu.RGN"); }),
       press("alpha.rgn"),
       when_shown("<< Back",
                  [&](DISPLAY& d) {
                    EXPECT_EQ(background().filename(), "alpha.rgn");
                    EXPECT_EQ(find_guio(d, "<< Back")->text_colour, colour_grey);
                  }),
       type_into("pictures", "nowhere"), when_shown("Directory Not Found", [](DISPLAY&) {}),
       press("Ok"), when_shown("pictures", [](DISPLAY&) {}), press("Ok")});
  // One call opened the screen and one received its return, so the unknown directory did not throw
  // the user out early.
  EXPECT_EQ(opener_calls(), 2);
}

// Nothing creates the directory beforehand, so its presence at the end is the screen's own doing.
// The expected background name is a single backslash.
TEST_P(FileScreensTest, WithoutPicturesThePictureTestScreenShowsTheDefaultBackground) {
  run(picture_test_screen,
      {when_shown("Picture Test",
                  [](DISPLAY&) { EXPECT_STREQ(screen_manager().get_background_name(), "\\"); }),
       press("Ok")});
  EXPECT_TRUE(fs::is_directory("pictures"));
}

}  // namespace
