// Block colours and the items a block can carry.
#pragma once

#include <string>

namespace wf {

enum class BlockColor : int { None = 0, Red = 1, Blue = 2, Green = 3, Yellow = 4, Purple = 5, Orange = 6, Brown = 7 };

enum class ItemType : int { None = 0, BoomArea = 1, TimeBonus = 2, BoomColor = 3 };

inline const char* ToString(BlockColor i_color) {
  switch (i_color) {
    case BlockColor::None: return "None";
    case BlockColor::Red: return "Red";
    case BlockColor::Blue: return "Blue";
    case BlockColor::Green: return "Green";
    case BlockColor::Yellow: return "Yellow";
    case BlockColor::Purple: return "Purple";
    case BlockColor::Orange: return "Orange";
    case BlockColor::Brown: return "Brown";
  }
  return "None";
}

// A colour outside the enumeration prints as its number, as the platform prints unnamed values.
inline std::string ColorName(BlockColor i_color) {
  const int v = static_cast<int>(i_color);
  return v >= 0 && v <= 7 ? ToString(i_color) : std::to_string(v);
}

}  // namespace wf
