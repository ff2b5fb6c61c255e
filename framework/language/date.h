#pragma once
// The framework's calendar date: a day of the year and a year of the Gregorian calendar, with
// day arithmetic, weekdays and the translated texts that screens show. The texts go through the
// language system, which is why dates live beside it rather than below it.

#include <cstddef>
#include <cstdint>
#include <string>

// Weekdays as dates number them.
enum Weekday { monday, tuesday, wednesday, thursday, friday, saturday, sunday };

// Construction without a weekday: the date stays the one asked for.
constexpr uint16_t keep_date = 0xFFFF;

// Times of day shown after a date; any other value (callers pass no_time_of_day) shows none.
enum TimeOfDay { morning, afternoon, evening };
constexpr int no_time_of_day = 255;

// Smallest buffers for the two texts, terminating zero included.
constexpr size_t short_string_minimum = 9;
constexpr size_t two_line_string_minimum = 18;

// 1 for a leap year of the Gregorian calendar (divisible by 4 and not by 100, or by 400), else 0.
int is_leap_year(int year);

class MG_DATE {
 public:
  // The date day_of_month (1 to 31) of month (0 to 11) in year. The day is not compared with the
  // month's length: 31 February is 3 March in a common year. A day or month out of range is
  // reported and replaced by 1 or January. With a weekday (0 Monday to 6 Sunday) the date moves
  // to the nearest date that falls on it, at most three days either way; keep_date keeps it, and
  // any other weekday is reported and also keeps it.
  MG_DATE(int day_of_month, int month, int16_t year, uint16_t weekday = keep_date);

  // The date `days` later (operator+) or earlier (operator-); a negative count goes the other way.
  MG_DATE operator+(int16_t days) const;
  MG_DATE operator-(int16_t days) const;

  int day_of_year() const { return day_; }  // 0 is 1 January
  int year() const { return year_; }
  int leap() const { return leap_; }  // 1 in a leap year

  int weekday() const;       // 0 Monday to 6 Sunday
  int month() const;         // 0 January to 11 December
  int day_of_month() const;  // from 1

  // The date in one line, such as "10.2.72" in English and "72-02-10" in Swedish, followed by
  // the time of day when time_of_day is one. A text longer than the buffer is cut to fit. 1, or 0
  // (reported, nothing written) for a missing buffer or one smaller than short_string_minimum.
  int get_short_string(char* buffer, size_t size, int time_of_day) const;

  // The weekday's name, a newline and the date as the language writes it, with the time of day
  // when time_of_day is one. Cut like get_short_string; the minimum is two_line_string_minimum.
  int get_two_line_string(char* buffer, size_t size, int time_of_day) const;

 private:
  MG_DATE() = default;
  static MG_DATE after(int year, int day);  // normalised into a day of its year

  int16_t day_ = 0;
  int16_t year_ = 0;
  int32_t leap_ = 0;
};

// The translated name of a weekday (0 Monday to 6 Sunday); any other value is noted in the log
// and gives an empty name.
std::string get_long_day_string(int weekday);

// The translated name of a month (0 January to 11 December); any other value is noted in the
// log and gives an empty name.
std::string get_month_string(int month);
