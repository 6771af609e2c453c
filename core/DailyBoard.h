// The day's shared board: which UTC day a daily game belongs to, whether the day's one counted
// game has been played, and the streak of days in a row with one. The board itself is dealt
// from DailySeed (core/GameMode.h) of the day's "YYYY-MM-DD".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Time.h"

namespace wf {

class RecordData;

class DailyBoard {
 public:
  // "YYYY-MM-DD", as the replay header and the share line write a day.
  static std::string DateText(const Date& i_day);
  // "YYYY/M/D", as the records write a day.
  static std::string RecordDateText(const Date& i_day);
  // A record's date read back; none for anything that is not a real day.
  static std::optional<Date> ParseRecordDate(std::string_view i_text);
  // Days since 1970-01-01 (proleptic Gregorian), so that neighbouring days differ by one
  // across months and years.
  static std::int64_t DayNumber(const Date& i_day);

  // Whether the records hold the day's counted daily game (a record of mode "daily" dated that
  // day: the first finished daily game of a day is the only one kept as "daily").
  static bool IsPlayed(const RecordData& i_records, const Date& i_day);
  // Days in a row with a counted daily game, the last of them today or yesterday (a streak
  // stands through the day until that day's game is played); 0 without one.
  static int Streak(const std::vector<Date>& i_dailyDays, const Date& i_today);
  static int Streak(const RecordData& i_records, const Date& i_today);
};

}  // namespace wf
