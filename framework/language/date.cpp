/*
 * Keeps a date as a year and a zero-based day within it, and derives month, day of the month and
 * weekday from these when asked. Arithmetic changes the day number and lets `after` carry it over
 * year ends, so the leap flag always matches the stored year. The string methods take the derived
 * values and fill in translated texts, with a fixed year-first form for short Swedish dates. Bad
 * arguments are reported, then replaced, ignored or answered with 0 or an empty text.
 */
#include "framework/language/date.h"

#include <cstdio>

#include "framework/language/language.h"
#include "framework/language/languages.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* source_unit = "date";

// The day of the year before the first of each month: a month's start plus the day of the month
// gives the day of the year.
constexpr int month_starts[2][12] = {
    {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333},
    {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
};

constexpr const char* day_names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};
constexpr const char* month_names[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Indexed by the time of day itself, so the order must follow the values from morning to evening.
constexpr const char* time_of_day_texts[3] = {
    "AM<%s - COMMENT - morning>", "PM<%s - COMMENT - afternoon>", "EVE<%s - COMMENT - evening>"};

constexpr const char* short_text =
    "<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year e.g. 72>";
constexpr const char* short_text_with_time =
    "<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year e.g. 72> <%s - time of day "
    "e.g. AM>";
constexpr const char* two_line_text =
    "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year "
    "e.g. 72>";
constexpr const char* two_line_text_with_time =
    "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year "
    "e.g. 72> <%s - time of day e.g. AM>";

// The agreement code for the empty group after the day's name: no agreement to make.
constexpr int no_agreement = 100;

int year_length(int year) {
  return 365 + is_leap_year(year);
}

int floor_divide(int dividend, int divisor) {
  // Division in C++ rounds towards zero: -1 / 4 is 0, where the floor is -1. The correction
  // applies only when there is a remainder and the signs differ.
  const int quotient = dividend / divisor;
  return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days from 1 January of the year 1, a Monday when the calendar is carried back, to 1 January of
// `year`. Floor division keeps the count right for years before that too.
int days_before_year(int year) {
  // For 2000 this is 729635 + 499 - 19 + 4 = 730119, which leaves 5 when divided by 7: a Saturday,
  // counting from Monday as 0.
  const int previous = year - 1;
  return 365 * previous + floor_divide(previous, 4) - floor_divide(previous, 100) +
         floor_divide(previous, 400);
}

bool shows_time_of_day(int time_of_day) {
  return time_of_day >= morning && time_of_day <= evening;
}

// The index is not checked here; callers ask shows_time_of_day first.
std::string time_of_day_text(int time_of_day) {
  return translate_text(time_of_day_texts[time_of_day], "");
}

// Reports a fault of the caller and shows it.
void report_fault(const char* text) {
  // __LINE__ is this line for every fault, so each text has to name the method it comes from.
  report_user_error(source_unit, __LINE__, text);
}

}  // namespace

// The result is a number because it also picks the row of month_starts and is added to 365.
int is_leap_year(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

MG_DATE::MG_DATE(int day_of_month, int month, int16_t year, uint16_t weekday) {
  // The limit is the same for all months: 31 April becomes day 89 + 31 = 120, which reads back as
  // 1 May.
  if (day_of_month < 1 || day_of_month > 31) {
    report_fault("MG_DATE::MG_DATE() : day of month passed is invalid");
    day_of_month = 1;
  }
  if (month < 0 || month > 11) {
    report_fault("MG_DATE::MG_DATE() : month passed is invalid");
    month = 0;
  }
  year_ = year;
  leap_ = is_leap_year(year);
  // leap_ must be set before this, as it selects the row. 1 January gives day 0.
  day_ = static_cast<int16_t>(month_starts[leap_][month] + day_of_month);
  if (weekday == keep_date) return;
  if (weekday > sunday) {
    report_fault("MG_DATE::MG_DATE() : weekday passed is invalid");
    return;
  }
  // The date moves to the nearest day with the wanted weekday, at most three days either way. From
  // a Sunday (6) to Monday (0) the difference 6 becomes -1, so the date goes one day forward, into
  // the next year if need be.
  int behind = this->weekday() - weekday;  // days to go back
  if (behind > 3) behind -= 7;
  if (behind < -3) behind += 7;
  *this = after(year_, day_ - behind);
}

// Brings any day number into its proper year. Going back adds the length of the year entered,
// going forward takes off the length of the year left: day -1 of 2001 becomes day 365 of 2000, its
// 31 December.
MG_DATE MG_DATE::after(int year, int day) {
  while (day < 0) day += year_length(--year);
  while (day >= year_length(year)) day -= year_length(year++);
  MG_DATE date;
  date.year_ = static_cast<int16_t>(year);
  date.leap_ = is_leap_year(date.year_);
  date.day_ = static_cast<int16_t>(day);
  return date;
}

MG_DATE MG_DATE::operator+(int16_t days) const {
  // The sum is an int, so it cannot overflow 16 bits before `after` reduces it; negative `days`
  // work too.
  return after(year_, day_ + days);
}

MG_DATE MG_DATE::operator-(int16_t days) const {
  return after(year_, day_ - days);
}

int MG_DATE::weekday() const {
  const int days = days_before_year(year_) + day_;
  // The floor keeps the remainder within 0 to 6 for days before the year 1 as well: -1 gives 6, a
  // Sunday.
  return days - floor_divide(days, 7) * 7;
}

int MG_DATE::month() const {
  // Walks back from December to the first month whose start lies below the day. A start equals the
  // last day of the month before, hence the >=: in a common year day 58 is 28 February and day 59
  // is 1 March.
  int month = 11;
  while (month > 0 && month_starts[leap_][month] >= day_) --month;
  return month;
}

int MG_DATE::day_of_month() const {
  return day_ - month_starts[leap_][month()];
}

int MG_DATE::get_short_string(char* buffer, size_t size, int time_of_day) const {
  if (buffer == nullptr) {
    report_fault("MG_DATE::get_short_string() : buffer passed is null");
    return 0;
  }
  if (size < short_string_minimum) {
    report_fault("MG_DATE::get_short_string() : buffer size passed is too small");
    return 0;
  }
  const int day = day_of_month(), month_number = month() + 1, short_year = year_ % 100;
  const bool timed = shows_time_of_day(time_of_day);
  // The text is fetched only when it is shown, since other values lie outside its table.
  const std::string time = timed ? time_of_day_text(time_of_day) : "";
  // Swedish writes dates year first, which the day.month.year texts cannot say.
  if (get_language() == language_swedish) {
    if (timed)
      std::snprintf(buffer, size, "%02d-%02d-%02d %s", short_year, month_number, day, time.c_str());
    else
      std::snprintf(buffer, size, "%02d-%02d-%02d", short_year, month_number, day);
  } else if (timed) {
    translate_into(buffer, size, short_text_with_time,
                   TextArguments{day, month_number, short_year, time});
  } else {
    translate_into(buffer, size, short_text, TextArguments{day, month_number, short_year});
  }
  return 1;
}

int MG_DATE::get_two_line_string(char* buffer, size_t size, int time_of_day) const {
  if (buffer == nullptr) {
    report_fault("MG_DATE::get_two_line_string() : buffer passed is null");
    return 0;
  }
  if (size < two_line_string_minimum) {
    report_fault("MG_DATE::get_two_line_string() : buffer size passed is too small");
    return 0;
  }
  // The code for the {} group comes before the day's name in this list, although the group follows
  // the name in the text.
  const TextArguments values{no_agreement, get_long_day_string(weekday()), day_of_month(),
                             month() + 1, year_ % 100};
  if (shows_time_of_day(time_of_day)) {
    TextArguments with_time = values;
    with_time.emplace_back(time_of_day_text(time_of_day));
    translate_into(buffer, size, two_line_text_with_time, with_time);
  } else {
    translate_into(buffer, size, two_line_text, values);
  }
  return 1;
}

// An unknown weekday gives an empty text after a note, so the table is never read outside its
// seven names.
std::string get_long_day_string(int weekday) {
  if (weekday < monday || weekday > sunday) {
    report_error(source_unit, __LINE__, "get_long_day_string() : unknown day of week",
                 severity_note);
    return "";
  }
  return translate_text(day_names[weekday]);
}

std::string get_month_string(int month) {
  if (month < 0 || month > 11) {
    report_error(source_unit, __LINE__, "get_month_string() : unknown month", severity_note);
    return "";
  }
  return translate_text(month_names[month]);
}
