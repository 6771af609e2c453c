// What the leaderboard server reads from outside and writes back as text: player names, board
// names, dates, tokens. Everything here is bounded and checked before it reaches a query.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace wf::server {

inline constexpr std::size_t kNameMin = 3;
inline constexpr std::size_t kNameMax = 20;

// Empty when i_name is a good display name, else why not (a human sentence).
std::string NameProblem(std::string_view i_name);
// The key names are unique under: ASCII lower case.
std::string NameKey(std::string_view i_name);

// A board the leaderboard keeps: "all", "daily-YYYY-MM-DD" (a real date) or "week-YYYY-Www".
bool IsBoardName(std::string_view i_board);
bool IsDate(std::string_view i_date);  // a real calendar date, YYYY-MM-DD
// The UTC day and ISO week of a moment: "2027-01-05", "week-2027-W01".
std::string DayOf(std::time_t i_time);
std::string WeekBoardOf(std::time_t i_time);
// The UTC day before a date, YYYY-MM-DD.
std::string DayBefore(std::string_view i_date);

// A whole number within [i_min, i_max] written in plain decimal digits, nothing else.
std::optional<std::int64_t> ParseCount(std::string_view i_text, std::int64_t i_min, std::int64_t i_max);

std::string Hex(const unsigned char* i_bytes, std::size_t i_size);
// The 32 bytes a 64-hex-digit token stands for; none for anything else.
std::optional<std::string> TokenBytes(std::string_view i_hex);
// The token of an "Authorization: Bearer …" header value.
std::optional<std::string> BearerToken(std::string_view i_header);

}  // namespace wf::server
