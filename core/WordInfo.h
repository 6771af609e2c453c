// One entry of the game's word list: the word in upper case, its line in its list file, and
// whether a block on the board shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace wf {

class WordInfo {
 public:
  std::string _word;
  std::int32_t _index = 0;
  bool _mark = false;

  void SetMark(bool i_mark) { _mark = i_mark; }
};

// The list owns its entries; blocks share them, so an entry stays valid for a block that still
// shows it after a restart has emptied the list.
using WordRef = std::shared_ptr<WordInfo>;

}  // namespace wf
