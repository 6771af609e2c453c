#include "save/RecordData.h"

#include <string>

#include "platform/Log.h"

namespace wf {

void RecordData::AddNewData(std::int32_t i_score, std::int32_t i_characters, float i_seconds) {
  Debug::Log("Add Record : " + std::to_string(i_score) + ", " + std::to_string(i_characters) + ", " + std::to_string(i_seconds));
}

}  // namespace wf
