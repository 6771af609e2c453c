// Reads the text of one word-list file into the game's word list: one word a line, upper-cased,
// with the lines no block can show (too long, past the line limit) left out and counted in the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/WordInfo.h"

namespace wf {

class WordListReader {
 public:
  // What one list may bring in. The shipped lists are a few thousand short words; a damaged file
  // must not fill the memory or put a text on a block that no layout can show.
  static constexpr std::size_t kMaxWordListBytes = 1u << 20;
  static constexpr std::size_t kMaxWordListLines = 100000;
  static constexpr std::size_t kLongestBlockWord = 12;  // letters: the longest word a block can show

  // Appends the entries of i_text (the list file i_fileName, named in the log lines) to io_list.
  // Empty lines and repeats (also of words already in io_list) are kept as entries, so each entry's
  // index stays its line, and are counted in the log; they are never dealt.
  static void Append(std::string_view i_text, const std::string& i_fileName, std::vector<WordRef>& io_list);
};

}  // namespace wf
