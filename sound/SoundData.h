// One row of the sound table: a sound id, its clip, how many copies may play at once and whether
// it follows the music or the effects volume. Rows come from "Tables/SoundData"; the columns are
// named like the accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/DataTableStore.h"

namespace wf {

class SoundData : public DataRow {
 public:
  static constexpr const char* kTableResource = "Tables/SoundData";
  // What a row may hold; a row with a value outside is skipped with one log line.
  static constexpr std::int32_t kMaxChannels = 32;
  static constexpr std::size_t kMaxTextBytes = 256;

  SoundData() = default;
  SoundData(std::int32_t i_id, std::string i_name, std::int32_t i_maxChannel, std::string i_volumeType, std::string i_resPath);

  std::int32_t id() const { return _id; }
  const std::string& name() const { return _name; }
  std::int32_t maxChannel() const { return _maxChannel; }
  const std::string& volumeType() const { return _volumeType; }  // "BGM" for music, else an effect
  const std::string& resPath() const { return _resPath; }        // a clip resource ("Sounds/bgm_title")

  int Key() const override { return _id; }
  bool Read(const DataRecord& i_record, std::string& o_error) override;
  void OnAfterSerialized() override {}

 private:
  std::int32_t _id = 0;
  std::string _name;
  std::int32_t _maxChannel = 0;
  std::string _volumeType;
  std::string _resPath;
};

// The sound table.
class Data_SoundData_Sheet : public DataSheetOf<SoundData> {};

}  // namespace wf
