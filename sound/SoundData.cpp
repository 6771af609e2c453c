#include "sound/SoundData.h"

#include <utility>

namespace wf {

SoundData::SoundData(std::int32_t i_id, std::string i_name, std::int32_t i_maxChannel, std::string i_volumeType,
                     std::string i_resPath)
    : _id(i_id),
      _name(std::move(i_name)),
      _maxChannel(i_maxChannel),
      _volumeType(std::move(i_volumeType)),
      _resPath(std::move(i_resPath)) {}

bool SoundData::Read(const DataRecord& i_record, std::string& o_error) {
  // Read into a copy so a bad row leaves this one untouched.
  SoundData r;
  const char* bad = nullptr;
  if (!i_record.Int("id", r._id)) bad = "id";
  else if (!i_record.String("name", r._name)) bad = "name";
  else if (!i_record.Int("maxChannel", r._maxChannel)) bad = "maxChannel";
  else if (!i_record.String("volumeType", r._volumeType)) bad = "volumeType";
  else if (!i_record.String("resPath", r._resPath)) bad = "resPath";
  if (bad) {
    o_error = std::string(i_record.Has(bad) ? "bad value in column " : "missing column ") + bad;
    return false;
  }
  // Each channel is a player object: a pool of millions would be built one sound at a time.
  if (r._maxChannel < 0 || r._maxChannel > kMaxChannels) bad = "maxChannel";
  else if (r._name.size() > kMaxTextBytes) bad = "name";
  else if (r._volumeType.size() > kMaxTextBytes) bad = "volumeType";
  else if (r._resPath.size() > kMaxTextBytes) bad = "resPath";
  if (bad) {
    o_error = std::string("value out of range in column ") + bad;
    return false;
  }
  *this = std::move(r);
  return true;
}

}  // namespace wf
