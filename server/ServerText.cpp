/*
 * Checks text from outside the server and formats what it writes back. Refusals come back as
 * values, not exceptions: false, nullopt, an empty string, or, from NameProblem, a non-empty
 * sentence. The parsers check length first, then single characters, and only then compute numbers,
 * so the arithmetic needs no overflow handling. Nothing here keeps state between calls.
 */
#include "server/ServerText.h"

namespace wf::server {

namespace {

bool IsAsciiLetter(char i_c) { return (i_c >= 'a' && i_c <= 'z') || (i_c >= 'A' && i_c <= 'Z'); }
bool IsDigit(char i_c) { return i_c >= '0' && i_c <= '9'; }

// Checks nothing itself: callers first make sure the text is all digits, and pass at most four of
// them, which an int holds.
int DigitsValue(std::string_view i_text) {
  int v = 0;
  for (char c : i_text) v = v * 10 + (c - '0');
  return v;
}

// Empty text is refused, so a missing number is not read as 0.
bool AllDigits(std::string_view i_text) {
  if (i_text.empty()) return false;
  for (char c : i_text)
    if (!IsDigit(c)) return false;
  return true;
}

// gmtime_r fills the caller's own struct, so threads do not share a static buffer.
std::tm UtcOf(std::time_t i_time) {
  std::tm tm{};
  gmtime_r(&i_time, &tm);
  return tm;
}

}  // namespace

std::string NameProblem(std::string_view i_name) {
  // Lengths count bytes. This check comes first because front() and back() below need a name that
  // is not empty.
  if (i_name.size() < kNameMin) return "a name has at least 3 characters";
  if (i_name.size() > kNameMax) return "a name has at most 20 characters";
  for (char c : i_name)
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != ' ' && c != '-' && c != '_')
      return "a name holds only letters, digits, spaces, - and _";
  if (i_name.front() == ' ' || i_name.back() == ' ') return "a name does not start or end with a space";
  if (i_name.find("  ") != std::string_view::npos) return "a name has no two spaces in a row";
  return {};
}

// Only A to Z change, whatever the locale: "Ann-Lee" and "ann-lee" share a key, "ann_lee" has
// another.
std::string NameKey(std::string_view i_name) {
  std::string key(i_name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool IsDate(std::string_view i_date) {
  if (i_date.size() != 10 || i_date[4] != '-' || i_date[7] != '-') return false;
  const std::string_view y = i_date.substr(0, 4), m = i_date.substr(5, 2), d = i_date.substr(8, 2);
  if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return false;
  const int year = DigitsValue(y), month = DigitsValue(m), day = DigitsValue(d);
  if (year < 2000 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February gets its 29th day here: 2028-02-29 passes as 29 <= 28 + 1, while 2027-02-29 fails as
  // 29 > 28.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsBoardName(std::string_view i_board) {
  if (i_board == "all") return true;
  if (i_board.size() == 16 && i_board.substr(0, 6) == "daily-") return IsDate(i_board.substr(6));
  // The length is tested before any index is read. In "week-2027-W01" the year starts at 5 and the
  // week at 11.
  if (i_board.size() == 13 && i_board.substr(0, 5) == "week-" && i_board[9] == '-' && i_board[10] == 'W') {
    const std::string_view y = i_board.substr(5, 4), w = i_board.substr(11, 2);
    return AllDigits(y) && AllDigits(w) && DigitsValue(y) >= 2000 && DigitsValue(w) >= 1 && DigitsValue(w) <= 53;
  }
  return false;
}

std::string DayOf(std::time_t i_time) {
  const std::tm tm = UtcOf(i_time);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
  return text;
}

std::string WeekBoardOf(std::time_t i_time) {
  const std::tm tm = UtcOf(i_time);
  char text[24];
  // %G is the year the ISO week belongs to, not the calendar year: 2027-01-01 is a Friday in
  // week-2026-W53. With %Y that day would land on the wrong board.
  std::strftime(text, sizeof text, "week-%G-W%V", &tm);
  return text;
}

std::string DayBefore(std::string_view i_date) {
  if (!IsDate(i_date)) return {};
  std::tm tm{};
  tm.tm_year = DigitsValue(i_date.substr(0, 4)) - 1900;
  tm.tm_mon = DigitsValue(i_date.substr(5, 2)) - 1;
  tm.tm_mday = DigitsValue(i_date.substr(8, 2));
  tm.tm_hour = 12;
  // Going back 24 hours from noon UTC ends at noon the day before, and DayOf handles month and
  // year ends: 2028-03-01 gives 2028-02-29.
  return DayOf(timegm(&tm) - 24 * 3600);
}

std::optional<std::int64_t> ParseCount(std::string_view i_text, std::int64_t i_min, std::int64_t i_max) {
  // Eighteen digits stay below the int64 limit, so the sum cannot overflow. Leading zeros count
  // towards the 18, and a sign is refused.
  if (!AllDigits(i_text) || i_text.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : i_text) v = v * 10 + (c - '0');
  if (v < i_min || v > i_max) return std::nullopt;
  return v;
}

std::string Hex(const unsigned char* i_bytes, std::size_t i_size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(i_size * 2);
  for (std::size_t i = 0; i < i_size; ++i) {
    // High half first: byte 0xA7 becomes "a7".
    text += kDigits[i_bytes[i] >> 4];
    text += kDigits[i_bytes[i] & 15];
  }
  return text;
}

std::optional<std::string> TokenBytes(std::string_view i_hex) {
  if (i_hex.size() != 64) return std::nullopt;
  std::string bytes(32, '\0');
  for (std::size_t i = 0; i < 64; ++i) {
    const char c = i_hex[i];
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else return std::nullopt;
    // Each digit pushes the earlier one up four bits: "a7" makes 10, then 10 * 16 + 7 = 167. Upper
    // and lower case give the same bytes.
    bytes[i / 2] = static_cast<char>((static_cast<unsigned char>(bytes[i / 2]) << 4) | v);
  }
  return bytes;
}

std::optional<std::string> BearerToken(std::string_view i_header) {
  constexpr std::string_view kScheme = "Bearer ";
  // The header must be exactly 7 + 64 = 71 characters, with the scheme in this very case and one
  // space.
  if (i_header.size() != kScheme.size() + 64 || i_header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  if (!TokenBytes(i_header.substr(kScheme.size()))) return std::nullopt;
  // Returns the hex text as sent, not the decoded bytes; TokenBytes serves above only as the
  // check.
  return std::string(i_header.substr(kScheme.size()));
}

}  // namespace wf::server
