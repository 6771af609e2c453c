// The play records, "rec.dat": every finished game.
//
// Until the save store exists a record is only reported in the debug log.
#pragma once

#include <cstdint>

namespace wf {

class RecordData {
 public:
  void Load() {}
  void AddNewData(std::int32_t i_score, std::int32_t i_characters, float i_seconds);
};

}  // namespace wf
