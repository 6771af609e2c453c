/*
 * Splits a list's text at line feeds and turns each piece into an entry appended to the shared
 * list. Pieces past the line limit or with too many letters are skipped; empty and repeated ones
 * are appended and only counted. The counts go to the log after the loop, one line for each kind
 * of trouble found.
 */
#include "core/WordListReader.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "platform/Log.h"

namespace wf {

void WordListReader::Append(std::string_view i_text, const std::string& i_fileName, std::vector<WordRef>& io_list) {
  const std::string_view all = i_text;
  // One more than the line feeds, so "A\nB\n" gives three pieces, the last empty. The loop relies
  // on this count to stop before start passes the end of the text, where substr would throw.
  const std::size_t pieces = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
  Debug::Log("wordlist : " + std::to_string(pieces));
  // The words already dealt from, so repeats across lists are seen too.
  std::unordered_set<std::string> known;
  for (const WordRef& w : io_list) known.insert(w->_word);
  std::size_t tooLong = 0, empty = 0, repeated = 0, dropped = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    const std::string_view piece = all.substr(start, end - start);
    start = end + 1;
    if (i >= kMaxWordListLines) {
      ++dropped;
      continue;
    }
    // Carriage returns don't count, so a twelve-letter word with a Windows line end still fits.
    const std::size_t letters = piece.size() - static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\r'));
    if (letters > kLongestBlockWord) {
      ++tooLong;
      continue;
    }
    auto info = std::make_shared<WordInfo>();
    std::string word;
    word.reserve(letters);
    for (char c : piece)
      if (c != '\r') word += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // The piece after a file's last line end is no entry of its author's.
    const bool lastLineEnd = i + 1 == pieces && piece.empty() && pieces > 1;
    if (word.empty()) empty += lastLineEnd ? 0 : 1;
    else if (!known.insert(word).second) ++repeated;
    info->_word = std::move(word);
    // Skipped lines use up their number too, so indices can have gaps.
    info->_index = static_cast<std::int32_t>(i);
    info->_mark = false;
    io_list.push_back(std::move(info));
  }
  if (tooLong > 0)
    Debug::Log("Word List Long Words Skipped : " + i_fileName + " : " + std::to_string(tooLong) + " longer than " +
               std::to_string(kLongestBlockWord) + " letters");
  if (dropped > 0)
    Debug::Log("Word List Too Long : " + i_fileName + " : " + std::to_string(dropped) + " lines after line " +
               std::to_string(kMaxWordListLines) + " skipped");
  if (empty > 0 || repeated > 0)
    Debug::Log("Word List Entries Not Dealt : " + i_fileName + " : " + std::to_string(empty) + " empty, " +
               std::to_string(repeated) + " repeated");
}

}  // namespace wf
