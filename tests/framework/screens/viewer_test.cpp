// The help and history viewers, driven under the screen manager from a screen that opens them:
// their layout, the section menu, the picture that follows the text, and how they close.

#include "framework/screens/viewer.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/graphics/fonts.h"
#include "framework/screens/screen_manager.h"
#include "framework/screens/viewer_lines.h"
#include "framework/support/data_paths.h"
#include "framework/support/failure_reports.h"
#include "tests/framework/graphics/graphics_fixture.h"

namespace {

using Step = std::function<int()>;
using ViewerStep = std::function<void()>;

// The opener's answers, one per call of its handler; none left ends the run.
std::deque<Step>& opener_steps() {
  static std::deque<Step> list;
  return list;
}
// What happens on the viewer's passes once it is built, one per pass.
std::deque<ViewerStep>& viewer_steps() {
  static std::deque<ViewerStep> list;
  return list;
}
// Every pass of the loop that showed a built viewer.
int& viewer_passes() {
  static int passes = 0;
  return passes;
}

void set_up_opener() {}
int handle_opener(int16_t) {
  // With the list empty the run ends, so a script needs no closing step of its own.
  if (opener_steps().empty()) return code_end_run;
  // The step is copied and removed before it runs: a reference to the front would dangle after the
  // pop, and a running step may change the list.
  const Step step = opener_steps().front();
  opener_steps().pop_front();
  return step();
}

SCREEN_MANAGER& manager() {
  return screen_manager();
}
DISPLAY& shown() {
  // Dereferences the display unchecked, so this and the helpers built on it belong in steps that
  // run while a screen is shown.
  return *manager().current_player_display();
}
bool viewer_is_built() {
  const SCREEN* screen = manager().live_view(0).shown();
  // Being the current screen is not enough: the title must be stored too. A viewer that closes for
  // want of a title is therefore not counted as built, and its steps do not run.
  return screen && screen->setup == viewer_setup && manager().get_screen_data(viewer_title);
}
int slot(int index) {
  // Screen data slots hold pointers; the viewer keeps plain indices in some of them, so the value
  // is turned back into a number through intptr_t.
  return int(reinterpret_cast<intptr_t>(manager().get_screen_data(index)));
}
GUIO& guio(int index) {
  return *shown().guio_at(int16_t(index));
}
AREA& text_area() {
  return *shown().area_at(int16_t(slot(viewer_text_area)));
}
std::string picture_shown() {
  return guio(slot(viewer_picture_guio)).text;
}
// The guio that shows `text`, or -1.
int guio_showing(const std::string& text) {
  // The match is exact, leading blanks included: the section name is found as " First", not
  // "First". With several matches the lowest index wins.
  for (int16_t i = 0; i < shown().guios_allocated; ++i)
    if (text == shown().guios[size_t(i)].text) return i;
  return -1;
}
// The texts of the text area's lines, in order.
std::vector<std::string> lines_shown() {
  std::vector<std::string> lines;
  const AREA& area = text_area();
  // Goes through the area's own list of guio indices, which gives the lines in text order and
  // includes those scrolled out of view.
  for (int i = 0; i < area.guio_count; ++i) lines.push_back(guio(area.guios[size_t(i)]).text);
  return lines;
}
// The first guio drawn in `style`, or -1.
int guio_with_style(uint32_t style) {
  for (int16_t i = 0; i < shown().guios_allocated; ++i)
    if (shown().guios[size_t(i)].style == style) return i;
  return -1;
}
// The section menu, or null.
AREA* section_menu() {
  // The first menu area found is taken for the section menu. Null is a normal answer here, as a
  // guide with one section has none.
  for (int16_t i = 0; i < shown().areas_allocated; ++i)
    if (shown().areas[size_t(i)].is_menu()) return &shown().areas[size_t(i)];
  return nullptr;
}

// Selects a guio on the next pass, as its hot key would.
void select(int index) {
  // The hot key, the guio it belongs to and the typed character must agree, so the same 'k' is set
  // as key and as input. Nothing is selected yet when this returns; the loop acts on it in a later
  // pass.
  shown().hot_key = 'k';
  shown().hot_key_guio = int16_t(index);
  input_state.last_char = 'k';
}
void press_cancel() {
  select(guio_showing("Cancel"));
}

struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};
// Lets a failed comparison print the corners as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
}
Rect rect_of(const GUIO& g) {
  return {g.x1, g.y1, g.x2, g.y2};
}
Rect rect_of(const AREA& a) {
  return {a.x1, a.y1, a.x2, a.y2};
}

std::string repeated(const std::string& words, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += words;
  return text;
}

// A guide whose first section has two paragraphs, each long enough to fill many lines, and a
// second, short section.
const std::string two_sections =
    "{title: The Guide}\n\n"
    "{section: First}\n"
    "{pic: one.hsr}\n" +
    repeated("alpha words ", 60) + "\n\n{pic: two.hsr}\n" + repeated("beta words ", 60) +
    "\n\n"
    "{section: Second}\n"
    "{pic: three.hsr}\n"
    "Gamma opens the second section.\n";

// Lets the loop go on at once instead of waiting for input that a test does not send.
platform::NullVideo* woken_video = nullptr;
void wake_the_loop() {
  std::string error;
  // A queued mouse move is enough to give the loop a message. Without a video, outside a running
  // test, this does nothing.
  if (woken_video) woken_video->queue_script("move 1 1", &error);
}

class ViewerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    set_failure_handlers({[](const char*, const char*) {}, nullptr, nullptr});
    ASSERT_EQ(start(), 1);
    std::filesystem::create_directory("history");
    std::filesystem::create_directory("help");
    opener_steps().clear();
    viewer_steps().clear();
    viewer_passes() = 0;
    // The hook below has no captures, so it reaches the video through this pointer; TearDown sets
    // it back to null.
    woken_video = video_;
    // Runs on the loop's passes but acts when a viewer is built, taking one step per pass. The
    // pass is counted before the list is looked at, so passes without a step count as well.
    manager().set_hooks({[] {
                           if (!viewer_is_built()) return;
                           ++viewer_passes();
                           if (viewer_steps().empty()) return;
                           // Copied and popped before the call, because a step may put itself back
                           // at the end of the list, as the scrolling test does.
                           const ViewerStep step = viewer_steps().front();
                           viewer_steps().pop_front();
                           step();
                           // Comes after the step, so input the step has set is in place before
                           // the loop is woken.
                           wake_the_loop();
                         },
                         nullptr});
  }
  void TearDown() override {
    // The hook goes first, so that no leftover step can run while the screens are released. The
    // file names are global settings which some tests change, so they are put back for the next
    // test.
    manager().set_hooks({});
    manager().release_screens();
    set_history_viewer_file("test.his");
    set_help_viewer_file("test.hlp");
    set_failure_handlers({});
    woken_video = nullptr;
    GraphicsTest::TearDown();
  }

  // Opens a viewer from the opener, runs it, and ends the run once the opener is back.
  void run(const std::function<int()>& open) {
    // The opener's handler is called twice: first it opens the viewer and asks for a rebuild,
    // then, once the viewer has gone, it notes that it is back and ends the run. The result of
    // open is dropped, so a viewer that fails to open takes the same path.
    opener_steps() = {[open] {
                        open();
                        return int(code_rebuild);
                      },
                      [this] {
                        back_at_opener_ = true;
                        // Counted while the opener is current again: 1 means that the opener alone
                        // is left and the viewer was taken off the history.
                        screens_at_opener_ = manager().live_view(0).history.size();
                        return int(code_end_run);
                      }};
    manager().new_screen(set_up_opener, handle_opener, 0, nullptr, nullptr);
    // Blocks until a handler ends the run, so locals captured by reference in the steps are still
    // alive whenever a step uses them.
    manager().monitor();
  }
  void run_history(const std::string& text, const char* default_picture = nullptr) {
    testing_support::write_file("history/test.his", text);
    run([default_picture] { return open_history_viewer(0, default_picture); });
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> seen;
    // The video keeps its boxes for the whole test. A test with several runs has to skip those of
    // earlier runs.
    for (const auto& box : video_->boxes()) seen.push_back(box.title + ": " + box.text);
    return seen;
  }

  // Not reset by run, so a test that runs more than once clears it before each run.
  bool back_at_opener_ = false;
  size_t screens_at_opener_ = 0;  // in the history once the opener is back
};
INSTANTIATE_TEST_SUITE_P(Layouts, ViewerTest, testing::Values(Layout::rgb565), layout_name);

// Expected corners for one viewer, in the order in which the layout test gathers them, and the
// width at which its text wraps.
struct Geometry {
  const char* viewer;
  Rect title, frame, picture, section_name, menu_title, text_frame, text_area, cancel;
  int wrap_width;
};

// The rectangles hang together: the picture starts 2 inside its frame and shares its right and
// bottom edges, and the text area starts 10 inside the text frame. The wrap width is 32 less than
// the text area's span: 765 - 545 - 32 = 188 for help, 735 - 432 - 32 = 271 for history.
const Geometry geometries[] = {
    {"help",
     {125, 85, 765, 130},
     {125, 140, 527, 442},
     {127, 142, 527, 442},
     {535, 140, 765, 174},
     {540, 145, 555, 165},
     {535, 184, 765, 442},
     {545, 194, 765, 432},
     {125, 452, 765, 482},
     188},
    {"history",
     {155, 85, 735, 130},
     {155, 140, 414, 477},
     {157, 142, 414, 477},
     {422, 140, 735, 174},
     {427, 145, 442, 165},
     {422, 184, 735, 477},
     {432, 194, 735, 467},
     {155, 487, 735, 517},
     271},
};

// Every line but the last reaches the width only with its last character, and the next word
// would not have fitted after it.
void expect_broken_at(const std::vector<std::string>& lines, int width, const char* viewer) {
  ASSERT_GT(lines.size(), 2u) << viewer;
  // Stops at the first line followed by an empty one, which is the end of the first paragraph.
  // That paragraph's last line is left out, since it may be of any length.
  for (size_t i = 0; i + 1 < lines.size() && !lines[i + 1].empty(); ++i) {
    if (lines[i].empty()) continue;
    const std::string& line = lines[i];
    // When the next line is a single word, find gives npos and substr takes the whole line.
    const std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
    // Two bounds pin the break. Without its last character the line is below the width, so it was
    // not let run on too far; with the next word added it reaches the width, so it was not broken
    // too early.
    EXPECT_LT(get_text_width(2, line.substr(0, line.size() - 1).c_str()), width)
        << viewer << ": " << line;
    EXPECT_GE(get_text_width(2, (line + " " + next_word).c_str()), width) << viewer << ": " << line;
  }
}

TEST_P(ViewerTest, BothViewersAreLaidOutWhereTheyBelong) {
  for (const Geometry& g : geometries) {
    const bool help = std::string(g.viewer) == "help";
    testing_support::write_file(help ? "help/test.hlp" : "history/test.his", two_sections);
    std::vector<Rect> seen;
    int frames = 0;
    std::vector<std::string> lines;
    // Measures everything in a single pass while the viewer is up, then cancels. The checks follow
    // after the run, on the copies.
    viewer_steps() = {[&] {
      const int picture = slot(viewer_picture_guio);
      AREA* menu = section_menu();
      ASSERT_NE(menu, nullptr) << g.viewer;
      // The order must match the expected list below. The sixth entry, the text frame, stays empty
      // here because it is found by going through the areas.
      seen = {rect_of(guio(guio_showing("The Guide"))),
              rect_of(guio(guio_with_style(0x61))),
              rect_of(guio(picture)),
              rect_of(guio(guio_showing(" First"))),
              rect_of(guio(menu->owner)),
              {},
              rect_of(text_area()),
              rect_of(guio(guio_showing("Cancel")))};
      for (int16_t i = 0; i < shown().areas_allocated; ++i) {
        const AREA& a = shown().areas[size_t(i)];
        // The frame has 15 rows like another area, so the last match is the one kept, and the
        // count checked below shows that there were exactly two.
        if (a.rows == 15 && a.index != text_area().index) {
          seen[5] = rect_of(a);
          ++frames;
        }
      }
      lines = lines_shown();
      press_cancel();
    }};
    back_at_opener_ = false;
    run([help] { return help ? open_help_viewer(0) : open_history_viewer(0); });
    EXPECT_TRUE(back_at_opener_) << g.viewer;
    EXPECT_EQ(seen, (std::vector<Rect>{g.title, g.frame, g.picture, g.section_name, g.menu_title,
                                       g.text_frame, g.text_area, g.cancel}))
        << g.viewer;
    EXPECT_EQ(frames, 2) << g.viewer;
    expect_broken_at(lines, g.wrap_width, g.viewer);
    // Empties the history so that the second viewer starts from a fresh opener.
    manager().release_screens();
  }
}

TEST_P(ViewerTest, ParagraphLinesBreakAtTheLastBlankOrInsideAWordTooLong) {
  // Measured from the font rather than written as a number, so the test holds whatever the width
  // of the letters.
  const int width = get_text_width(2, "abcdefgh");
  EXPECT_EQ(break_guide_paragraph("ab cd ef", 2, width), (std::vector<std::string>{"ab cd ef"}));
  // Sixteen letters cannot fit a width of eight, so the word is cut inside; the three blanks after
  // it must vanish at the break and leave "x" alone on the last line.
  const std::vector<std::string> lines = break_guide_paragraph("abcdefghijklmnop   x", 2, width);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "x");
  std::string joined;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_FALSE(lines[i].empty());
    EXPECT_LT(get_text_width(2, lines[i].substr(0, lines[i].size() - 1).c_str()), width)
        << lines[i];
    joined += lines[i];
  }
  // Joining the pieces gives the word back, so a cut inside a word neither loses a letter nor adds
  // a hyphen.
  EXPECT_EQ(joined, "abcdefghijklmnop");
  // Blanks alone make no line at all, not one empty line.
  EXPECT_TRUE(break_guide_paragraph("   ", 2, width).empty());
}

TEST_P(ViewerTest, TheSectionMenuListsTheSectionsAndChoosingOneShowsItFromTheTop) {
  std::vector<std::string> items;
  int top_before = -1;
  std::string name_after, picture_after;
  std::vector<std::string> lines_after;
  int top_after = -1;
  viewer_steps() = {[&] {
                      AREA* menu = section_menu();
                      ASSERT_NE(menu, nullptr);
                      for (int i = 0; i < menu->guio_count; ++i)
                        items.push_back(guio(menu->guios[size_t(i)]).text);
                      text_area().scroll_area(4);
                    },
                    [&] {
                      top_before = manager().top_line(int16_t(slot(viewer_text_area)));
                      // Menu items follow the order of the sections, so index 1 is the second
                      // section.
                      select(section_menu()->guios[1]);
                    },
                    [] {},  // the pass that takes the choice
                    [&] {
                      name_after = guio(guio_showing(" Second")).text;
                      picture_after = picture_shown();
                      lines_after = lines_shown();
                      top_after = manager().top_line(int16_t(slot(viewer_text_area)));
                      press_cancel();
                    }};
  run_history(two_sections);
  // A menu indents its items.
  EXPECT_EQ(items, (std::vector<std::string>{"      First", "      Second"}));
  EXPECT_EQ(top_before, 4);
  EXPECT_EQ(name_after, " Second");
  // The empty string is the blank line that closes a paragraph.
  EXPECT_EQ(lines_after, (std::vector<std::string>{"Gamma opens the second section.", ""}));
  EXPECT_EQ(top_after, 0);
  EXPECT_EQ(picture_after, std::string(make_path("MG3_HISTORY", "three.hsr")));
}

TEST_P(ViewerTest, OneSectionHasNoMenu) {
  // Starts as true, so the test also fails if the step is never run.
  bool menu = true;
  viewer_steps() = {[&] {
    menu = section_menu() != nullptr;
    press_cancel();
  }};
  run_history("{title: T}\n{section: Only}\n{pic: one.hsr}\nText.\n");
  EXPECT_FALSE(menu);
}

TEST_P(ViewerTest, ThePictureChangesOnceWhenTheNextParagraphReachesTheEighthLine) {
  // Scrolls a line at a time through the first paragraph into the second, noting the picture
  // after every pass.
  std::vector<std::string> pictures;
  // Index of the second paragraph's first line, or -1 until it has been looked up on the first
  // pass.
  int first_of_second = -1;
  int last_top = -1;
  // The step queues itself again for the next pass, so it needs a name that it can capture by
  // reference and that outlives the run.
  std::function<void()> scroll_on = [&] {
    // Noted before this pass scrolls, so the picture belongs to the top line that the previous
    // pass left.
    pictures.push_back(picture_shown());
    if (first_of_second < 0) {
      const AREA& area = text_area();
      // Each line carries the number of its paragraph in user_data, counted from 0, so 1 marks the
      // second paragraph.
      for (int i = 0; i < area.guio_count && first_of_second < 0; ++i)
        if (guio(area.guios[size_t(i)]).user_data == 1) first_of_second = i;
    }
    const int top = manager().top_line(int16_t(slot(viewer_text_area)));
    // top + 7 is the index of the eighth visible line. Scrolling ends once that line is more than
    // two past the start of the second paragraph, which leaves a few passes to show that the
    // picture stays, or when the top no longer moves because the text has ended.
    if (top + 7 > first_of_second + 2 || top == last_top) {
      press_cancel();
      return;
    }
    last_top = top;
    text_area().scroll_area(1);
    viewer_steps().push_back(scroll_on);
  };
  viewer_steps() = {scroll_on};
  // Installed data lies in an absolute folder, which the picture must be able to come from.
  environment_.set("MG3_HISTORY", std::filesystem::absolute("history").string());
  run_history(two_sections);
  ASSERT_GT(first_of_second, 8) << "the first paragraph must fill the eighth line";
  const std::string one = make_path("MG3_HISTORY", "one.hsr");
  const std::string two = make_path("MG3_HISTORY", "two.hsr");
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(pictures.front(), one);
  EXPECT_EQ(pictures.back(), two);
  int changes = 0;
  // Adds 1 for each neighbouring pair that differs. A total of one rules out flicker back to the
  // first picture.
  for (size_t i = 1; i < pictures.size(); ++i) changes += pictures[i] != pictures[i - 1];
  EXPECT_EQ(changes, 1);
  // The picture changed on the pass after the second paragraph's first line became the eighth.
  EXPECT_EQ(std::count(pictures.begin(), pictures.end(), one), first_of_second - 7);
}

TEST_P(ViewerTest, AShortTextKeepsThePictureOfItsOwnLastParagraph) {
  std::vector<std::string> pictures;
  // The picture is noted in the first section, then on two passes running in the second, so a
  // change that came a pass late would show.
  viewer_steps() = {[&] { pictures.push_back(picture_shown()); },
                    [&] { select(section_menu()->guios[1]); }, [] {},
                    [&] { pictures.push_back(picture_shown()); },
                    [&] {
                      pictures.push_back(picture_shown());
                      press_cancel();
                    }};
  run_history(
      "{title: T}\n{section: A}\n{pic: first.hsr}\nShort.\n\n{section: B}\nNo picture here.\n",
      "own.hsr");
  // Section B names no picture, so it gets the opener's default and does not keep the one section
  // A left behind.
  EXPECT_EQ(pictures, (std::vector<std::string>{make_path("MG3_HISTORY", "first.hsr"),
                                                make_path("MG3_HISTORY", "own.hsr"),
                                                make_path("MG3_HISTORY", "own.hsr")}));
}

TEST_P(ViewerTest, TheDefaultPictureIsTheOpenersAndAPathOfItsOwnIsKept) {
  const std::string absolute = (std::filesystem::current_path() / "~HIS.HSR").string();
  struct Case {
    const char* opener_gives;
    const char* text;
    std::string shown;
  };
  // No default gives wcup.hsr, a bare name is looked for in the history folder, and an absolute
  // path is shown unchanged.
  const Case cases[] = {
      {nullptr, "{title: T}\n{section: S}\nx\n", make_path("MG3_HISTORY", "wcup.hsr")},
      {"mine.hsr", "{title: T}\n{section: S}\nx\n", make_path("MG3_HISTORY", "mine.hsr")},
      {absolute.c_str(), "{title: T}\n{section: S}\nx\n", absolute},
      // A guide names pictures in its own folder only.
      {absolute.c_str(), "{title: T}\n{section: S}\n{pic: ../../etc/x.hsr}\nx\n", absolute},
      {absolute.c_str(), "{title: T}\n{section: S}\n{pic: /etc/x.hsr}\nx\n", absolute},
  };
  for (const Case& each : cases) {
    std::string seen;
    viewer_steps() = {[&] {
      seen = picture_shown();
      press_cancel();
    }};
    run_history(each.text, each.opener_gives);
    EXPECT_EQ(seen, each.shown) << each.text;
    manager().release_screens();
  }
}

TEST_P(ViewerTest, CancelReleasesTheViewer) {
  viewer_steps() = {press_cancel};
  run_history(two_sections);
  EXPECT_TRUE(back_at_opener_);
  EXPECT_EQ(viewer_passes(), 2);  // built, then Cancel selected
  EXPECT_EQ(screens_at_opener_, 1u);
  EXPECT_TRUE(boxes().empty());
}

TEST_P(ViewerTest, AViewerThatCannotShowItsTextClosesAtOnce) {
  struct Case {
    const char* name;
    std::function<int()> open;
    std::vector<std::string> boxes;
  };
  testing_support::write_file("history/untitled.his", "{section: S}\nText without a title.\n");
  // The middle case fails on its number, so the file name left by the case before it does not
  // matter. The last one raises no box: the viewer opens, finds no title and closes.
  const Case cases[] = {
      {"a missing file",
       [] {
         set_history_viewer_file("missing.his");
         return open_history_viewer(0);
       },
       {"Error: Unable to open history file"}},
      {"a file number outside the list",
       [] { return open_history_viewer(1); },
       {"Error: Unknown history id"}},
      {"a text without a title",
       [] {
         set_history_viewer_file("untitled.his");
         return open_history_viewer(0);
       },
       {}},
  };
  for (const Case& each : cases) {
    // Boxes pile up over the cases, so those already there are counted first and skipped in the
    // comparison.
    const size_t boxes_before = video_->boxes().size();
    back_at_opener_ = false;
    run(each.open);
    EXPECT_TRUE(back_at_opener_) << each.name;
    // Zero passes means that the hook did not once find a built viewer.
    EXPECT_EQ(viewer_passes(), 0) << each.name;
    const std::vector<std::string> seen = boxes();
    EXPECT_EQ(std::vector<std::string>(seen.begin() + long(boxes_before), seen.end()), each.boxes)
        << each.name;
    EXPECT_EQ(screens_at_opener_, 1u) << each.name;
    manager().release_screens();
  }
}

TEST_P(ViewerTest, OpeningAgainReadsTheFileAgain) {
  std::vector<std::string> titles;
  const ViewerStep note_title = [&] {
    // Copied into a string at once, since the stored text belongs to the viewer and Cancel is
    // about to close it.
    const std::string title = static_cast<const char*>(manager().get_screen_data(viewer_title));
    // The title is kept when a guio really shows it; having it in the screen data would not prove
    // that it was drawn.
    if (guio_showing(title) >= 0) titles.push_back(title);
    press_cancel();
  };
  testing_support::write_file("history/test.his", "{title: Before}\n{section: S}\nx\n");
  viewer_steps() = {note_title};
  // Two openings need a script of their own instead of run. The opener's second call comes after
  // the first viewer has closed, so the file is rewritten between the two; its third call finds no
  // step and ends the run.
  opener_steps() = {[] {
                      open_history_viewer(0);
                      return int(code_rebuild);
                    },
                    [&] {
                      testing_support::write_file("history/test.his",
                                                  "{title: After}\n{section: S}\nx\n");
                      open_history_viewer(0);
                      // The first run of this step was removed from the list, so it is queued
                      // afresh. The second viewer gets its passes after this handler has returned,
                      // so queuing it after the opening is early enough.
                      viewer_steps().push_back(note_title);
                      return int(code_rebuild);
                    }};
  manager().new_screen(set_up_opener, handle_opener, 0, nullptr, nullptr);
  manager().monitor();
  EXPECT_EQ(titles, (std::vector<std::string>{"Before", "After"}));
}

}  // namespace
