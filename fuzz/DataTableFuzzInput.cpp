#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "core/LevelInfo.h"
#include "fuzz/FuzzInputs.h"
#include "platform/DataTableStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "sound/SoundData.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

constexpr const char* kResource = "Tables/Fuzz";

// A row that takes what it finds: the key from "id", and every typed getter on a few columns.
class LooseRow : public DataRow {
 public:
  int Key() const override { return _id; }
  bool Read(const DataRecord& i_record, std::string& o_error) override {
    if (!i_record.Int("id", _id)) {
      o_error = "no id";
      return false;
    }
    for (const char* column : {"id", "name", "value", ""}) {
      float f = 0;
      std::int32_t n = 0;
      std::string s;
      if (i_record.Float(column, f) && !std::isfinite(f)) _finiteFloats = false;
      i_record.Int(column, n);
      if (i_record.String(column, s)) _textBytes += s.size();
    }
    _columns = i_record.Size();
    return true;
  }
  int _id = 0;
  bool _finiteFloats = true;
  std::size_t _textBytes = 0;
  std::size_t _columns = 0;
};

enum Broken {
  kKeyLookupWrong = 1 << 0,  // a key answers no row, or not the first row of the key
  kRowsOverLimit = 1 << 1,   // more rows than a table may hold
  kFloatNotFinite = 1 << 2,  // a float getter answered true with a value that is not finite
};

template <class Row>
int CheckTable(const DataTableStore& i_store) {
  int broken = 0;
  const auto rows = i_store.GetRows<Row>();
  if (rows.size() > DataTableStore::kMaxTableRows) broken |= kRowsOverLimit;
  // Rows of a key already seen stay in the table order; the key answers the first.
  std::set<int> keys;
  for (const Row* row : rows)
    if (keys.insert(row->Key()).second && i_store.GetRow<Row>(row->Key()) != row) broken |= kKeyLookupWrong;
  return broken;
}

}  // namespace

int FuzzDataTable(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const fs::path oldRoot = Resources::Root();
  const fs::path root = FuzzScratchFolder() / "tables";
  std::error_code ec;
  fs::create_directories(root / "Tables", ec);
  {
    std::ofstream out(root / "Tables" / "Fuzz.csv", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(i_data), static_cast<std::streamsize>(i_size));
  }
  Resources::SetRoot(root);

  DataTableStore store;
  store.AddTable<LevelInfo, Data_LevelInfo_Sheet>(kResource);
  store.AddTable<SoundData, Data_SoundData_Sheet>(kResource);
  store.AddTable<LooseRow, DataSheetOf<LooseRow>>(kResource);
  store.LoadAll();
  int broken = CheckTable<LevelInfo>(store) | CheckTable<SoundData>(store) | CheckTable<LooseRow>(store);
  for (const LooseRow* row : store.GetRows<LooseRow>())
    if (!row->_finiteFloats) broken |= kFloatNotFinite;

  Resources::SetRoot(oldRoot);
  Debug::Clear();
  return broken;
}

}  // namespace wf
