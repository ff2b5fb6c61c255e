// Calendar dates: leap years, construction and its reports, the weekday move, day arithmetic
// and weekdays against the standard library's calendar, and the texts in several languages
// through the database that the build makes.

#include "framework/language/date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/windows_1252_literal.h"
#include "framework/language/language.h"
#include "framework/support/process_state.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

namespace chrono = std::chrono;
using testing_support::read_lines;

// What the standard library's calendar says of a date: its year, day of the year and weekday.
struct Reference {
  // The day counts from 0 at 1 January and the weekday from 0 at Monday, so the values can be
  // compared directly with day_of_year() and weekday() of an MG_DATE.
  int year, day, weekday;
};

// Takes the year from the calendar and counts the days since its 1 January. The ISO weekday runs
// from 1 for Monday to 7 for Sunday, so one is taken off: a Sunday gives 6.
Reference reference(chrono::sys_days date) {
  const chrono::year_month_day ymd(date);
  const chrono::sys_days new_year(ymd.year() / chrono::January / 1);
  return {int(ymd.year()), int((date - new_year).count()),
          int(chrono::weekday(date).iso_encoding()) - 1};
}

// Months count from 0 here, as in MG_DATE, but from 1 in chrono, hence the added one: civil(2001,
// 1, 10) is 10 February 2001.
chrono::sys_days civil(int year, int month, int day_of_month) {
  return chrono::year(year) / chrono::month(unsigned(month + 1)) / unsigned(day_of_month);
}

// Gives texts such as "2001 day 0" for 1 January 2001. The tables below hold expected dates in
// this form, so one comparison covers both the year and the day.
std::string describe(const MG_DATE& date) {
  return std::to_string(date.year()) + " day " + std::to_string(date.day_of_year());
}

// Clears the input state before a test and shuts the language down after it. The shutdown also
// runs after tests that never called load().
class DateTest : public GrammarTest {
 protected:
  void SetUp() override {
    GrammarTest::SetUp();
    environment_.set("LC_ALL", "C");
    input_state = {};
  }
  void TearDown() override {
    // The language goes first, while what the base fixture set up is still there.
    shutdown_language();
    GrammarTest::TearDown();
  }
  // Sets the database up again on each call, so a test may switch languages by calling this
  // repeatedly. A failed ASSERT here leaves only this function; the calling test goes on.
  static void load(int language) {
    ASSERT_EQ(setup_language(KIT_DATA_DIR "/language.ldb", 1), 1);
    ASSERT_EQ(load_language(language, 0), 1);
  }
};

TEST_F(DateTest, LeapYearsFollowTheGregorianRule) {
  // Centuries are leap years only when 400 divides them: 1600 and 2000 are, 1900 and 2100 are not.
  // The year -4 checks that the remainder rule also holds below zero.
  const struct {
    int year, leap;
  } cases[] = {{1900, 0}, {2000, 1}, {2004, 1}, {2100, 0}, {2001, 0}, {1600, 1}, {-4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(is_leap_year(c.year), c.leap);
    // 31 December is the last day of the year, so its number shows the year's length: 364 in a
    // common year and 365 in a leap year, counted from 0.
    const MG_DATE date(31, 11, static_cast<int16_t>(c.year));
    EXPECT_EQ(date.leap(), c.leap);
    EXPECT_EQ(date.day_of_year(), 364 + c.leap);
  }
}

// Every day of a common, a leap and a century year, built from its day of the month, gives the
// calendar's day of the year, and reads back as the same month and day.
TEST_F(DateTest, EveryDayOfTheYearRoundTrips) {
  for (const int year : {2001, 2000, 1900}) {
    const chrono::sys_days new_year = civil(year, 0, 1);
    // Runs until the calendar's year changes, so the loop itself needs no year length: it covers
    // 365 days for 2001 and 1900, and 366 for 2000.
    for (chrono::sys_days day = new_year; chrono::year_month_day(day).year() == chrono::year(year);
         day += chrono::days(1)) {
      const chrono::year_month_day ymd(day);
      const int month = int(unsigned(ymd.month())) - 1, day_of_month = int(unsigned(ymd.day()));
      const MG_DATE date(day_of_month, month, static_cast<int16_t>(year));
      SCOPED_TRACE(describe(date));
      EXPECT_EQ(date.day_of_year(), (day - new_year).count());
      EXPECT_EQ(date.month(), month);
      EXPECT_EQ(date.day_of_month(), day_of_month);
    }
  }
  // The day is not held to the month's length.
  EXPECT_EQ(MG_DATE(31, 1, 2001).day_of_year(), MG_DATE(3, 2, 2001).day_of_year());
  // Both sides are day 61. Month 1 begins at day 31, and its 31st is 30 further on; March 2000
  // begins at day 60, and its 2nd is one further on.
  EXPECT_EQ(MG_DATE(31, 1, 2000).day_of_year(), MG_DATE(2, 2, 2000).day_of_year());
}

TEST_F(DateTest, WeekdaysOfKnownDates) {
  // The rows for 31 December 1599 and 1 and 2 January 1600 are consecutive days across a century's
  // end. 1600 and 2000 both begin on a Saturday, because 400 Gregorian years are 146097 days,
  // exactly 20871 weeks.
  const struct {
    int day_of_month, month, year, weekday;
  } cases[] = {
      {1, 0, 2000, saturday}, {1, 0, 2001, monday}, {10, 1, 1972, thursday},
      {29, 1, 2000, tuesday}, {1, 0, 1900, monday}, {4, 6, 1776, thursday},
      {15, 9, 1582, friday},  {2, 0, 1600, sunday}, {1, 0, 1600, saturday},
      {31, 11, 1599, friday}, {1, 0, 2100, friday},
  };
  for (const auto& c : cases) {
    const MG_DATE date(c.day_of_month, c.month, static_cast<int16_t>(c.year));
    SCOPED_TRACE(describe(date));
    EXPECT_EQ(date.weekday(), c.weekday);
  }
}

// Days added to and taken from dates on both sides of year ends and century years, checked
// against the standard library's calendar, which also gives the weekday of every result.
TEST_F(DateTest, DayArithmeticAgreesWithTheCalendar) {
  const struct {
    int day_of_month, month, year;
  } starts[] = {{31, 11, 2001}, {1, 0, 2001},  {1, 0, 2000}, {1, 2, 2100},
                {28, 1, 1600},  {10, 1, 1972}, {1, 0, 1500}};
  // 365 and 366 step over whole years, 1461 is four years with one leap day, and the last two are
  // the ends of int16_t. Subtracting -32768 has to move 32768 days forward, a count that int16_t
  // itself cannot hold.
  const int counts[] = {0, 1, -1, 59, 365, 366, -366, 1461, 29220, -29221, 32767, -32768};
  for (const auto& s : starts) {
    const MG_DATE start(s.day_of_month, s.month, static_cast<int16_t>(s.year));
    for (const int count : counts) {
      SCOPED_TRACE(describe(start) + " and " + std::to_string(count));
      const int16_t days = static_cast<int16_t>(count);
      const chrono::sys_days origin = civil(s.year, s.month, s.day_of_month);
      // Both operators are tried with the same count, so a negative one makes + go back and - go
      // forward. The expected dates are worked out in chrono days, independently of MG_DATE.
      for (const auto& [result, expected] :
           {std::pair{start + days, reference(origin + chrono::days(count))},
            std::pair{start - days, reference(origin - chrono::days(count))}}) {
        EXPECT_EQ(result.year(), expected.year);
        EXPECT_EQ(result.day_of_year(), expected.day);
        // The leap flag has to belong to the year arrived at, not to the one started from.
        EXPECT_EQ(result.leap(), is_leap_year(expected.year));
        EXPECT_EQ(result.weekday(), expected.weekday);
      }
    }
  }
}

// 2000 is a leap year, so going back from 1 January 2001 gives day 365, not 364, and the leap flag
// changes from 0 to 1.
TEST_F(DateTest, YearEndsBothWays) {
  const MG_DATE new_years_eve(31, 11, 2001);
  EXPECT_EQ(describe(new_years_eve + 1), "2002 day 0");
  EXPECT_EQ((new_years_eve + 1).leap(), 0);
  EXPECT_EQ(describe(MG_DATE(1, 0, 2001) - 1), "2000 day 365");
  EXPECT_EQ((MG_DATE(1, 0, 2001) - 1).leap(), 1);
}

// The nearest date on the asked weekday, at most three days away; the table's 1 January 2001 is
// a Monday.
TEST_F(DateTest, ConstructionWithAWeekdayMovesToTheNearestSuchDay) {
  // Thursday is three days ahead and Friday three days back, since four ahead would be further.
  // That Friday is 29 December 2000, day 363 of a leap year, so the move must change the year as
  // well.
  const struct {
    uint16_t weekday;
    const char* date;
  } cases[] = {
      {monday, "2001 day 0"},   {tuesday, "2001 day 1"},   {wednesday, "2001 day 2"},
      {thursday, "2001 day 3"}, {friday, "2000 day 363"},  {saturday, "2000 day 364"},
      {sunday, "2000 day 365"}, {keep_date, "2001 day 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weekday);
    const MG_DATE date(1, 0, 2001, c.weekday);
    EXPECT_EQ(describe(date), c.date);
    // keep_date asks for no move and is no weekday itself, so there is nothing to compare it with.
    if (c.weekday != keep_date) {
      EXPECT_EQ(date.weekday(), c.weekday);
    }
  }
  EXPECT_TRUE(read_lines("msg.out").empty());
}

TEST_F(DateTest, ConstructionReportsWhatItReplaces) {
  // A bad day becomes the 1st and a bad month January, while the valid part is kept: day 0 of
  // month 5 gives 1 June, day 151, and the 10th of month 12 gives 10 January, day 9. If both are
  // bad, the day is reported first. A bad weekday leaves the date where it was.
  const struct {
    int day_of_month, month;
    uint16_t weekday;
    const char* date;
    std::vector<std::string> reports;
  } cases[] = {
      {0, 5, keep_date, "2001 day 151", {"day of month passed is invalid"}},
      {32, 0, keep_date, "2001 day 0", {"day of month passed is invalid"}},
      {10, 12, keep_date, "2001 day 9", {"month passed is invalid"}},
      {10, -1, keep_date, "2001 day 9", {"month passed is invalid"}},
      {0,
       12,
       keep_date,
       "2001 day 0",
       {"day of month passed is invalid", "month passed is invalid"}},
      {1, 0, 7, "2001 day 0", {"weekday passed is invalid"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Log and boxes are emptied for each case, so both can be compared in full with this case's
    // reports.
    restart_message_log();
    boxes().clear();
    // The button is set as held down, so that the check at the end of the loop shows that
    // reporting has cleared it.
    input_state.left_button_down = 1;
    const MG_DATE date(c.day_of_month, c.month, 2001, c.weekday);
    EXPECT_EQ(describe(date), c.date);
    std::vector<std::string> shown, logged;
    // The same report appears in two forms: the box puts "Error: " before it, and the log line
    // ends with a space after it.
    for (const std::string& report : c.reports) {
      shown.push_back("Error: MG_DATE::MG_DATE() : " + report);
      logged.push_back("MG_DATE::MG_DATE() : " + report + " ");
    }
    EXPECT_EQ(boxes(), shown);
    const std::vector<std::string> log = read_lines("msg.out");
    // This must stop the test on a mismatch, because the loop below uses the log's size to index
    // the expected lines.
    ASSERT_EQ(log.size(), logged.size());
    for (size_t i = 0; i < log.size(); ++i) {
      // A result of 0 from rfind means that the line begins with this text. What follows the
      // bracket is not compared.
      EXPECT_EQ(log[i].rfind("ERROR 'date'(", 0), 0u) << log[i];
      EXPECT_TRUE(log[i].ends_with(logged[i])) << log[i];
    }
    EXPECT_EQ(input_state.left_button_down, 0);
  }
}

struct TextCase {
  int language;
  int time_of_day;
  const char* short_text;
  const char* two_lines;
};

// Thursday 10 February 1972 and Wednesday 5 January 2005 in the languages' own forms.
TEST_F(DateTest, ShortAndTwoLineTextsInSeveralLanguages) {
  // The US form puts the month first. Swedish puts the year first and pads with zeros in the short
  // text, but uses day/month in the two-line one. The time of day 3 adds no text, just like
  // no_time_of_day.
  const TextCase thursday_cases[] = {
      {language_english, no_time_of_day, "10.2.72", "Thursday\n10.2.72"},
      {language_english, afternoon, "10.2.72 PM", "Thursday\n10.2.72 PM"},
      {language_english_us, morning, "2/10/72 AM", "Thursday\n2/10/72 AM"},
      {language_german, evening, "10.2.72 abends", "Donnerstag\n10.2.72 abends"},
      {language_french, no_time_of_day, "10/2/72", "Jeudi\n10/2/72"},
      {language_danish, afternoon, "10/2-72 eftm.", "Torsdag\n10/2-72 eftm."},
      {language_swedish, no_time_of_day, "72-02-10", "Torsdag\n10/2 -72"},
      {language_swedish, morning, "72-02-10 fm", "Torsdag\n10/2 -72 fm"},
      {language_swedish, 3, "72-02-10", "Torsdag\n10/2 -72"},
  };
  // The year keeps two digits, "05", even where day and month are written without a leading zero.
  const TextCase wednesday_cases[] = {
      {language_english, no_time_of_day, "5.1.05", "Wednesday\n5.1.05"},
      {language_swedish, evening, "05-01-05 kväll"_cp1252, "Onsdag\n5/1 -05 kväll"_cp1252},
      {language_portuguese, morning, "5/1/05 manhã"_cp1252, "Quarta\n5/1/05 manhã"_cp1252},
  };
  using Cases = std::span<const TextCase>;
  // The spans give the two tables, which differ in length, one common type for the pairs.
  for (const auto& [date, cases] : {std::pair{MG_DATE(10, 1, 1972), Cases(thursday_cases)},
                                    std::pair{MG_DATE(5, 0, 2005), Cases(wednesday_cases)}}) {
    for (const TextCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.time_of_day));
      load(c.language);
      char text[64];
      ASSERT_EQ(date.get_short_string(text, sizeof(text), c.time_of_day), 1);
      EXPECT_STREQ(text, c.short_text);
      ASSERT_EQ(date.get_two_line_string(text, sizeof(text), c.time_of_day), 1);
      EXPECT_STREQ(text, c.two_lines);
    }
  }
  EXPECT_TRUE(boxes().empty());
}

// A text longer than the buffer is cut to the size the caller gave: nothing beyond it is written.
TEST_F(DateTest, TextsStayWithinTheGivenSize) {
  const MG_DATE date(31, 11, 2099);  // a Thursday
  // "31.12.99" is 8 characters and a closing zero, which leaves no room for the " PM" that would
  // follow. The German text is cut inside the date, before its year.
  const struct {
    int language;
    bool two_lines;
    size_t size;
    const char* text;
  } cases[] = {
      {language_english, false, short_string_minimum, "31.12.99"},
      {language_swedish, false, short_string_minimum, "99-12-31"},
      {language_german, true, two_line_string_minimum, "Donnerstag\n31.12."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    load(c.language);
    char text[40];
    // The filler makes a write past c.size visible below. The sizes must stay under 40, or the
    // subtraction there would wrap round.
    std::memset(text, '#', sizeof(text));
    const int result = c.two_lines ? date.get_two_line_string(text, c.size, afternoon)
                                   : date.get_short_string(text, c.size, afternoon);
    // A cut text still counts as success.
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(std::string(text + c.size, sizeof(text) - c.size), std::string(40 - c.size, '#'));
  }
}

TEST_F(DateTest, MissingOrSmallBuffersAreReportedAndLeftAlone) {
  const MG_DATE date(10, 1, 1972);
  char text[32];
  // The null cases pass a sufficient size and the small ones a valid buffer one byte short, so
  // each row has a single reason to fail.
  const struct {
    bool two_lines;
    bool null;
    size_t size;
    const char* report;
  } cases[] = {
      {false, true, sizeof(text), "MG_DATE::get_short_string() : buffer passed is null"},
      {false, false, short_string_minimum - 1,
       "MG_DATE::get_short_string() : buffer size passed is too small"},
      {true, true, sizeof(text), "MG_DATE::get_two_line_string() : buffer passed is null"},
      {true, false, two_line_string_minimum - 1,
       "MG_DATE::get_two_line_string() : buffer size passed is too small"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    boxes().clear();
    input_state.left_button_down = 1;
    std::memset(text, '#', sizeof(text));
    char* buffer = c.null ? nullptr : text;
    const int result = c.two_lines ? date.get_two_line_string(buffer, c.size, no_time_of_day)
                                   : date.get_short_string(buffer, c.size, no_time_of_day);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(text, sizeof(text)), std::string(sizeof(text), '#'));
    EXPECT_EQ(boxes(), std::vector<std::string>{std::string("Error: ") + c.report});
    // The log is not restarted between cases, so the newest line is the one that belongs to this
    // case.
    EXPECT_TRUE(read_lines("msg.out").back().ends_with(std::string(c.report) + " "));
    EXPECT_EQ(input_state.left_button_down, 0);
  }
}

TEST_F(DateTest, DayAndMonthNames) {
  load(language_italian);
  EXPECT_EQ(get_long_day_string(monday), "Lunedì"_cp1252);
  EXPECT_EQ(get_long_day_string(sunday), "Domenica");
  EXPECT_EQ(get_month_string(0), "Gennaio");
  EXPECT_EQ(get_month_string(11), "Dicembre");
  load(language_english_us);
  EXPECT_EQ(get_month_string(4), "May");
  load(language_swedish);
  EXPECT_EQ(get_month_string(7), "Augusti");

  // Out of range: an empty name and a note in the log, nothing shown.
  EXPECT_EQ(get_long_day_string(7), "");
  EXPECT_EQ(get_long_day_string(-1), "");
  EXPECT_EQ(get_month_string(12), "");
  // Three lines for the three bad calls, in call order: the valid lookups and the loads above
  // logged nothing. Unlike the constructor's reports, these lines begin without "ERROR ".
  const std::vector<std::string> log = read_lines("msg.out");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_TRUE(log[0].ends_with("get_long_day_string() : unknown day of week ")) << log[0];
  EXPECT_EQ(log[0].rfind("'date'(", 0), 0u) << log[0];
  EXPECT_TRUE(log[2].ends_with("get_month_string() : unknown month ")) << log[2];
  EXPECT_TRUE(boxes().empty());
}

}  // namespace
