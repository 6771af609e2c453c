#include <string>
#include <string_view>
#include <vector>

#include "core/WordListReader.h"
#include "fuzz/FuzzInputs.h"
#include "platform/Log.h"

namespace wf {
namespace {

enum Broken {
  kWordTooLong = 1 << 0,      // an entry no block can show
  kWordNotClean = 1 << 1,     // a line end or a lower-case letter left in a word
  kIndexNotItsLine = 1 << 2,  // entries out of line order, or past the line limit
  kEntryLost = 1 << 3,        // the second read did not add as many entries as the first
};

// Checks the entries io_list gained from index i_from on, as read from one file.
int CheckEntries(const std::vector<WordRef>& i_list, std::size_t i_from) {
  int broken = 0;
  long last = -1;
  for (std::size_t i = i_from; i < i_list.size(); ++i) {
    const WordInfo& w = *i_list[i];
    if (w._word.size() > WordListReader::kLongestBlockWord) broken |= kWordTooLong;
    for (char c : w._word)
      if (c == '\r' || c == '\n' || (c >= 'a' && c <= 'z')) broken |= kWordNotClean;
    if (w._index <= last || static_cast<std::size_t>(w._index) >= WordListReader::kMaxWordListLines || w._mark)
      broken |= kIndexNotItsLine;
    last = w._index;
  }
  return broken;
}

}  // namespace

int FuzzWordList(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
  std::vector<WordRef> list;
  WordListReader::Append(text, "fuzz", list);
  int broken = CheckEntries(list, 0);
  const std::size_t first = list.size();
  // Again into the filled list, as a level's extra list is: every word is now a repeat.
  WordListReader::Append(text, "fuzz", list);
  broken |= CheckEntries(list, first);
  if (list.size() != 2 * first) broken |= kEntryLost;
  Debug::Clear();
  return broken;
}

}  // namespace wf
