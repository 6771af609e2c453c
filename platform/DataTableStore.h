// Data tables: typed rows read from table resources in the data folder.
//
// A row type derives from DataRow and reads itself from one DataRecord (column name -> text).
// A table collection derives from DataSheet (DataSheetOf<Row> does the usual vector of rows).
// DataTableStore registers tables per row type, reads them all with LoadAll and answers rows by
// key or in table order.
//
// A table resource is either CSV as a spreadsheet exports it (a header line of column names,
// comma separated, optional double quotes with "" escapes, CRLF or LF, a UTF-8 BOM) or a JSON
// array of objects whose members are the columns. Every failure writes one debug-log line and the
// load carries on:
//   "Table Load Failed : <resource>"                  the resource is missing (the table is empty)
//   "Table Too Large : <resource>"                    over kMaxTableBytes or kMaxTableRows
//   "Table Format Bad : <resource> : <reason>"        no header, bad header, bad JSON
//   "Table Row Skipped : <resource> line <n> : <reason>"   (JSON tables: "entry <n>")
//   "Table Duplicate Key : <resource> <key>"          the first row with the key wins
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace wf {

// One source row: column name -> field text. The typed getters are strict: the whole field must
// parse, ints must fit int32, floats must be finite; a missing column answers false.
class DataRecord {
 public:
  void Set(std::string i_column, std::string i_text);
  bool Has(std::string_view i_column) const;
  const std::string* Find(std::string_view i_column) const;

  bool Int(std::string_view i_column, std::int32_t& o_value) const;
  bool Float(std::string_view i_column, float& o_value) const;
  bool String(std::string_view i_column, std::string& o_value) const;

  std::size_t Size() const { return _fields.size(); }

  // The parsers behind the getters, for a single field's text.
  static bool ParseInt(std::string_view i_text, std::int32_t& o_value);
  static bool ParseFloat(std::string_view i_text, float& o_value);

 private:
  std::map<std::string, std::string, std::less<>> _fields;
};

class DataRow {
 public:
  DataRow() = default;
  DataRow(const DataRow&) = default;
  DataRow& operator=(const DataRow&) = default;
  virtual ~DataRow() = default;
  // After the whole table has been read, once per row, in table order.
  virtual void OnAfterSerialized() {}
  // The row's key field.
  virtual int Key() const = 0;
  // Fills the row from one source record; false with a reason for a bad row.
  virtual bool Read(const DataRecord& i_record, std::string& o_error) = 0;
};

class DataSheet {
 public:
  virtual ~DataSheet() = default;
  virtual void AddData(const DataRow& i_row) = 0;
  virtual int GetDataCount() const = 0;
  // An index outside 0..count-1 is a caller error: logged, and a default row is answered.
  virtual const DataRow& GetData(int i_index) const = 0;
  // Calls each row's OnAfterSerialized in table order.
  virtual void OnAfterSerialized() = 0;
};

namespace detail {
void LogForeignRow();
void LogIndexOutOfRange(int i_index, int i_count);
}  // namespace detail

template <class Row>
class DataSheetOf : public DataSheet {
  static_assert(std::is_base_of_v<DataRow, Row>, "a sheet holds DataRow rows");
  static_assert(std::is_default_constructible_v<Row> && std::is_copy_constructible_v<Row>,
                "sheet rows are default-constructed and copied");

 public:
  std::vector<Row> elements;

  // A row of another row type is appended as an empty entry.
  void AddData(const DataRow& i_row) override {
    if (const Row* row = dynamic_cast<const Row*>(&i_row)) {
      elements.push_back(*row);
    } else {
      detail::LogForeignRow();
      elements.emplace_back();
    }
  }
  int GetDataCount() const override { return static_cast<int>(elements.size()); }
  const DataRow& GetData(int i_index) const override {
    if (i_index < 0 || static_cast<std::size_t>(i_index) >= elements.size()) {
      detail::LogIndexOutOfRange(i_index, GetDataCount());
      static const Row s_empty{};
      return s_empty;
    }
    return elements[static_cast<std::size_t>(i_index)];
  }
  void OnAfterSerialized() override {
    for (Row& row : elements) row.OnAfterSerialized();
  }
};

class DataTableStore {
 public:
  static constexpr std::size_t kMaxTableBytes = 1u << 20;
  static constexpr std::size_t kMaxTableRows = 100000;

  // Registers the table of a row type, read from the resource i_resourceName ("Tables/LevelInfo").
  // Registering a row type again replaces its table (logged).
  template <class Row, class Sheet>
  void AddTable(std::string i_resourceName) {
    static_assert(std::is_base_of_v<DataRow, Row> && std::is_default_constructible_v<Row>,
                  "a table row derives from DataRow and is default-constructible");
    static_assert(std::is_base_of_v<DataSheet, Sheet> && std::is_default_constructible_v<Sheet>,
                  "a table collection derives from DataSheet and is default-constructible");
    Table t;
    t.resource = std::move(i_resourceName);
    t.makeRow = [] { return std::unique_ptr<DataRow>(new Row()); };
    t.makeSheet = [] { return std::unique_ptr<DataSheet>(new Sheet()); };
    t.sheet = t.makeSheet();
    Register(std::type_index(typeid(Row)), std::move(t));
  }

  // Reads every registered table again, in registration order.
  void LoadAll();

  // The row with the key; none when there is no such row or the table is not registered.
  template <class Row>
  const Row* GetRow(std::int32_t i_key) const {
    const Table* t = Find(std::type_index(typeid(Row)));
    if (!t) return nullptr;
    const auto it = t->index.find(i_key);
    return it == t->index.end() ? nullptr : dynamic_cast<const Row*>(it->second);
  }

  // All rows in table order (empty when the table is not registered).
  template <class Row>
  std::vector<const Row*> GetRows() const {
    std::vector<const Row*> out;
    const Table* t = Find(std::type_index(typeid(Row)));
    if (!t || !t->sheet) return out;
    const int n = t->sheet->GetDataCount();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      if (const Row* row = dynamic_cast<const Row*>(&t->sheet->GetData(i))) out.push_back(row);
    return out;
  }

  // The collection of a row type's table; none when the table is not registered.
  template <class Row>
  const DataSheet* GetSheet() const {
    const Table* t = Find(std::type_index(typeid(Row)));
    return t ? t->sheet.get() : nullptr;
  }

 private:
  struct Table {
    std::string resource;
    std::unique_ptr<DataRow> (*makeRow)() = nullptr;
    std::unique_ptr<DataSheet> (*makeSheet)() = nullptr;
    std::unique_ptr<DataSheet> sheet;
    std::map<std::int32_t, const DataRow*> index;
  };

  void Register(std::type_index i_type, Table i_table);
  const Table* Find(std::type_index i_type) const;
  static void Load(Table& io_table);

  std::vector<std::pair<std::type_index, Table>> _tables;  // registration order
};

}  // namespace wf
