/*
 * Turns days into text and back, and answers from the game records whether a day's daily game was
 * played and how long the current streak runs. Record dates are parsed and checked first, then
 * turned into day numbers, so the played check and the streak compare plain integers and need no
 * calendar rules. Nothing is kept between calls.
 */
#include "core/DailyBoard.h"

#include <algorithm>
#include <charconv>

#include "core/GameMode.h"
#include "save/RecordData.h"

namespace wf {

namespace {

bool IsRealDay(int i_year, int i_month, int i_day) {
  // The month is checked before it indexes kDays below.
  if (i_year < 1 || i_year > 9999 || i_month < 1 || i_month > 12 || i_day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (i_year % 4 == 0 && i_year % 100 != 0) || i_year % 400 == 0;
  return i_day <= kDays[i_month - 1] + (i_month == 2 && leap ? 1 : 0);
}

std::string Two(int i_value) { return std::string(i_value < 10 ? "0" : "") + std::to_string(i_value); }

}  // namespace

std::string DailyBoard::DateText(const Date& i_day) {
  return std::to_string(i_day.year) + "-" + Two(i_day.month) + "-" + Two(i_day.day);
}

std::string DailyBoard::RecordDateText(const Date& i_day) {
  return std::to_string(i_day.year) + "/" + std::to_string(i_day.month) + "/" + std::to_string(i_day.day);
}

std::optional<Date> DailyBoard::ParseRecordDate(std::string_view i_text) {
  int parts[3] = {0, 0, 0};
  const char* at = i_text.data();
  const char* end = at + i_text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != '/') return std::nullopt;
      ++at;
    }
    const char* start = at;
    const auto r = std::from_chars(at, end, parts[i]);
    // One to four characters per part; leading zeros pass, so "2024/03/05" reads the same as
    // "2024/3/5". A minus sign also parses here, and IsRealDay then refuses the value.
    if (r.ec != std::errc() || r.ptr == start || r.ptr - start > 4) return std::nullopt;
    at = r.ptr;
  }
  if (at != end || !IsRealDay(parts[0], parts[1], parts[2])) return std::nullopt;
  return Date{parts[0], parts[1], parts[2]};
}

// Howard Hinnant's days_from_civil: the count of days from 1970-01-01.
std::int64_t DailyBoard::DayNumber(const Date& i_day) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls last.
  const std::int64_t y = i_day.year - (i_day.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t m = i_day.month;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + i_day.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080; 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

bool DailyBoard::IsPlayed(const RecordData& i_records, const Date& i_day) {
  const std::int64_t day = DayNumber(i_day);
  for (const RecordItem& r : i_records._listRecord) {
    if (r._mode != kModeDaily) continue;
    // A record whose date does not parse is passed over.
    if (const auto d = ParseRecordDate(r._date); d && DayNumber(*d) == day) return true;
  }
  return false;
}

int DailyBoard::Streak(const std::vector<Date>& i_dailyDays, const Date& i_today) {
  std::vector<std::int64_t> days;
  days.reserve(i_dailyDays.size());
  for (const Date& d : i_dailyDays)
    if (IsRealDay(d.year, d.month, d.day)) days.push_back(DayNumber(d));
  std::sort(days.begin(), days.end());
  // Two entries for one day count once; unique only drops neighbours, hence the sort first.
  days.erase(std::unique(days.begin(), days.end()), days.end());
  const std::int64_t today = DayNumber(i_today);
  // A day after today (a clock set back since) neither starts nor breaks a streak.
  auto last = std::upper_bound(days.begin(), days.end(), today);
  if (last == days.begin()) return 0;
  std::int64_t expect = *(last - 1);
  if (expect < today - 1) return 0;
  int streak = 0;
  // Walks back while days are consecutive: with today 100 and days 96, 98, 99, it counts 99 and
  // 98, then stops because 97 is absent, giving 2.
  for (auto it = last; it != days.begin() && *(it - 1) == expect; --it, --expect) ++streak;
  return streak;
}

int DailyBoard::Streak(const RecordData& i_records, const Date& i_today) {
  std::vector<Date> days;
  for (const RecordItem& r : i_records._listRecord)
    if (r._mode == kModeDaily)
      if (const auto d = ParseRecordDate(r._date)) days.push_back(*d);
  return Streak(days, i_today);
}

}  // namespace wf
