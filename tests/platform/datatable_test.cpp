// The data-table store: CSV and JSON table text, bad rows, keys, limits, and the sheet helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DataTableStore.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

// The name has no file ending. The cases write Test.csv, Test.json or Test.txt, and the store
// finds each of them under this one name.
constexpr const char* kTable = "Tables/Test";

// A small row: a key, a text and a number, read by column name.
class TestRow : public DataRow {
 public:
  TestRow() = default;
  TestRow(int i_id, std::string i_name) : id(i_id), name(std::move(i_name)) {}
  // The offset is 0 except in LateKeyRow, which sets it after loading to move the key.
  int Key() const override { return id + keyOffset; }
  // Reads the columns in a fixed order and stops at the first that fails, so the message names
  // that one and the fields after it keep their defaults. A row without a weight column reports
  // "bad weight" only once id and name have been read.
  bool Read(const DataRecord& r, std::string& o_error) override {
    const char* bad = !r.Int("id", id)             ? "bad id"
                      : !r.String("name", name)    ? "bad name"
                      : !r.Float("weight", weight) ? "bad weight"
                                                   : nullptr;
    if (bad) o_error = bad;
    return !bad;
  }
  // Takes the next number from a shared counter, so a test can see in which order the rows were
  // finished and whether any was finished twice.
  void OnAfterSerialized() override { serialOrder = s_serialCount++; }

  std::int32_t id = 0;
  std::string name;
  float weight = 0;
  int keyOffset = 0;
  int serialOrder = -1;
  // Shared by all TestRow and LateKeyRow objects and carried from test to test, so it has to be
  // set back to 0 before the order is checked.
  static inline int s_serialCount = 0;
};

// A row whose key is only known after the table has been read.
class LateKeyRow : public TestRow {
 public:
  void OnAfterSerialized() override {
    TestRow::OnAfterSerialized();
    keyOffset = 1000;
  }
};

// A row with a single column, which keeps the very large tables of the limit test small in bytes.
class IdRow : public DataRow {
 public:
  int Key() const override { return id; }
  bool Read(const DataRecord& r, std::string& o_error) override {
    if (r.Int("id", id)) return true;
    o_error = "bad id";
    return false;
  }
  std::int32_t id = 0;
};

// Its fixed key 77 lets a test put the same key into another table and show that a lookup goes by
// row type first. It also serves as the row of the wrong type for the sheet helper.
class OtherRow : public DataRow {
 public:
  int Key() const override { return 77; }
  bool Read(const DataRecord&, std::string&) override { return true; }
};

// Table files in a fresh data folder of their own; the real data folder comes back afterwards.
class TableFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    // Drain is compared with complete lists, so lines left over from an earlier test have to go
    // first.
    Debug::Clear();
    // Must be read before the root is changed, because TearDown puts this value back.
    _oldRoot = Resources::Root();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Names of parameterised tests contain slashes, which would make nested folders; they become
    // underscores. A folder for each test also lets tests run side by side without overwriting
    // each other's tables.
    std::string leaf = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : leaf)
      if (c == '/') c = '_';
    _dir = fs::path(::testing::TempDir()) / ("wf_tables_" + leaf);
    // An earlier run that was cut off may have left tables behind, and these could be loaded in
    // place of the ones a test writes.
    fs::remove_all(_dir);
    fs::create_directories(_dir / "Tables");
    Resources::SetRoot(_dir);
    TestRow::s_serialCount = 0;
  }
  void TearDown() override {
    // The root is restored before the folder goes, so it does not point at a deleted place. The
    // removal takes an error code, because a failed clean-up should not throw out of the teardown.
    Resources::SetRoot(_oldRoot);
    std::error_code ec;
    fs::remove_all(_dir, ec);
  }
  void Write(const std::string& i_file, const std::string& i_text) {
    // Binary mode keeps "\r\n" and "\n" just as the case gives them, which the line-ending cases
    // depend on. Truncating lets a test write the same table again with fewer rows.
    std::ofstream out(_dir / i_file, std::ios::binary | std::ios::trunc);
    out << i_text;
  }

  fs::path _oldRoot;
  fs::path _dir;
};

// ---------------------------------------------------------------------------------------------
// Table text forms: what rows come out, in which order, and which lines are logged.

struct Expected {
  int id;
  std::string name;
  float weight;
};

// One table file and everything that must come of it. The log has to match as a whole and in
// order, so an extra line fails a case just as a missing one does.
struct TextCase {
  const char* label;
  const char* file;  // inside the data folder
  std::string text;
  std::vector<Expected> rows;
  std::vector<std::string> log;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

class TableText : public TableFiles, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TableText, ReadsRowsInOrderAndLogsEachFailureOnce) {
  const TextCase& c = GetParam();
  Write(c.file, c.text);
  DataTableStore store;
  store.AddTable<TestRow, DataSheetOf<TestRow>>(kTable);
  store.LoadAll();
  EXPECT_EQ(Debug::Drain(), c.log);

  const auto rows = store.GetRows<TestRow>();
  // An assertion, because the loop below uses one index for both lists.
  ASSERT_EQ(rows.size(), c.rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->id, c.rows[i].id);
    EXPECT_EQ(rows[i]->name, c.rows[i].name);
    EXPECT_FLOAT_EQ(rows[i]->weight, c.rows[i].weight);
  }
  // By key: the first row with a key wins.
  for (const Expected& e : c.rows) {
    const TestRow* row = store.GetRow<TestRow>(e.id);
    ASSERT_NE(row, nullptr) << e.id;
    // Looks up the first expected row with this id, since that is the one the store must answer
    // with. In the duplicate-key cases, the row "second" is thus checked against "first".
    for (const Expected& first : c.rows)
      if (first.id == e.id) {
        EXPECT_EQ(row->name, first.name);
        break;
      }
  }
  // A key that no case uses must give null.
  EXPECT_EQ(store.GetRow<TestRow>(424242), nullptr);
}

// The UTF-8 byte order mark. It is a std::string so that a literal can be appended to it with a
// plus sign.
const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Csv, TableText,
    ::testing::Values(
        TextCase{"lf_final_newline", "Tables/Test.csv", "id,name,weight\n1,a,1.5\n2,b,2\n", {{1, "a", 1.5f}, {2, "b", 2}}, {}},
        TextCase{"crlf_no_final_newline",
                 "Tables/Test.csv",
                 "id,name,weight\r\n1,a,1.5\r\n2,b,-2.25",
                 {{1, "a", 1.5f}, {2, "b", -2.25f}},
                 {}},
        TextCase{"bom", "Tables/Test.csv", kBom + "id,name,weight\r\n5,x,0\r\n", {{5, "x", 0}}, {}},
        TextCase{"table_order_not_key_order",
                 "Tables/Test.csv",
                 "id,name,weight\n3,c,0\n1,a,0\n2,b,0\n",
                 {{3, "c", 0}, {1, "a", 0}, {2, "b", 0}},
                 {}},
        TextCase{"columns_by_name", "Tables/Test.csv", "weight,id,name\n0.5,9,n\n", {{9, "n", 0.5f}}, {}},
        TextCase{"quoted_commas_and_quotes",
                 "Tables/Test.csv",
                 "id,name,weight\n1,\"Smith, \"\"J\"\", Jr\",1\n\"2\",\"\",2\n",
                 {{1, "Smith, \"J\", Jr", 1}, {2, "", 2}},
                 {}},
        TextCase{"quoted_line_break_keeps_line_numbers",
                 "Tables/Test.csv",
                 "id,name,weight\r\n1,\"two\r\nlines\",1\r\nbad,x,1\r\n",
                 {{1, "two\nlines", 1}},
                 {"Table Row Skipped : Tables/Test line 4 : bad id"}},
        TextCase{
            "blank_lines", "Tables/Test.csv", "\n\nid,name,weight\n\n1,a,1\r\n\r\n\n2,b,2\n\n\n", {{1, "a", 1}, {2, "b", 2}}, {}},
        TextCase{"bad_rows_skipped_with_their_line",
                 "Tables/Test.csv",
                 "id,name,weight\n"
                 "1,a,1\n"
                 "2,b\n"                   // line 3
                 "3,c,1,extra\n"           // line 4
                 "4x,d,1\n"                // line 5
                 "2147483648,e,1\n"        // line 6
                 "6,f,nan\n"               // line 7
                 "7,g,1e39\n"              // line 8
                 "8,\"h\"x,1\n"            // line 9
                 "9,i\"j,1\n"              // line 10
                 "10,k, 1\n"               // line 11
                 "11,l,1\n"                // line 12
                 "12,\"never closed,1\n",  // line 13
                 {{1, "a", 1}, {11, "l", 1}},
                 {"Table Row Skipped : Tables/Test line 3 : wrong column count 2, expected 3",
                  "Table Row Skipped : Tables/Test line 4 : wrong column count 4, expected 3",
                  "Table Row Skipped : Tables/Test line 5 : bad id", "Table Row Skipped : Tables/Test line 6 : bad id",
                  "Table Row Skipped : Tables/Test line 7 : bad weight", "Table Row Skipped : Tables/Test line 8 : bad weight",
                  "Table Row Skipped : Tables/Test line 9 : text after a closing quote",
                  "Table Row Skipped : Tables/Test line 10 : quote inside an unquoted field",
                  "Table Row Skipped : Tables/Test line 11 : bad weight",
                  "Table Row Skipped : Tables/Test line 13 : unterminated quote"}},
        TextCase{"missing_column_skips_every_row",
                 "Tables/Test.csv",
                 "id,name\n1,a\n2,b\n",
                 {},
                 {"Table Row Skipped : Tables/Test line 2 : bad weight", "Table Row Skipped : Tables/Test line 3 : bad weight"}},
        TextCase{"duplicate_key_first_wins",
                 "Tables/Test.csv",
                 "id,name,weight\n1,first,1\n2,b,2\n1,second,3\n",
                 {{1, "first", 1}, {2, "b", 2}, {1, "second", 3}},
                 {"Table Duplicate Key : Tables/Test 1"}},
        TextCase{"header_only", "Tables/Test.csv", "id,name,weight\r\n", {}, {}},
        TextCase{"empty_file", "Tables/Test.csv", "", {}, {"Table Format Bad : Tables/Test : no header line"}},
        TextCase{"duplicate_header_column",
                 "Tables/Test.csv",
                 "id,name,id\n1,a,1\n",
                 {},
                 {"Table Format Bad : Tables/Test : duplicate column id"}},
        TextCase{"txt_resource_too", "Tables/Test.txt", "id,name,weight\n4,t,4\n", {{4, "t", 4}}, {}}),
    [](const auto& i) { return std::string(i.param.label); });

// JSON failures are numbered by entry, counted from 1, because an object has no useful line.
// Numbers written as text are parsed like CSV fields, so "1" is a valid id, whereas true is turned
// down before the row sees it and 1.5 fails as an integer. Unknown members are ignored, unlike
// surplus CSV fields. Text that does not parse gives no rows and one line.
INSTANTIATE_TEST_SUITE_P(
    Json, TableText,
    ::testing::Values(
        TextCase{"numbers_and_strings",
                 "Tables/Test.json",
                 " \n\t[{\"id\":2,\"name\":\"b\",\"weight\":2.5},{\"id\":\"1\",\"name\":\"a, \\\"q\\\"\",\"weight\":\"-1\"}]",
                 {{2, "b", 2.5f}, {1, "a, \"q\"", -1}},
                 {}},
        TextCase{"bad_entries_skipped",
                 "Tables/Test.json",
                 "[{\"id\":1,\"name\":\"a\",\"weight\":1},"
                 "{\"id\":true,\"name\":\"b\",\"weight\":1},"
                 "7,"
                 "{\"id\":1.5,\"name\":\"c\",\"weight\":1},"
                 "{\"id\":4,\"weight\":1},"
                 "{\"id\":5,\"name\":\"e\",\"weight\":1,\"extra\":\"ignored\"}]",
                 {{1, "a", 1}, {5, "e", 1}},
                 {"Table Row Skipped : Tables/Test entry 2 : column id is not a number or text",
                  "Table Row Skipped : Tables/Test entry 3 : not an object", "Table Row Skipped : Tables/Test entry 4 : bad id",
                  "Table Row Skipped : Tables/Test entry 5 : bad name"}},
        TextCase{"duplicate_key_first_wins",
                 "Tables/Test.json",
                 "[{\"id\":3,\"name\":\"first\",\"weight\":0},{\"id\":3,\"name\":\"second\",\"weight\":0}]",
                 {{3, "first", 0}, {3, "second", 0}},
                 {"Table Duplicate Key : Tables/Test 3"}},
        TextCase{"broken_json", "Tables/Test.json", "[{\"id\":1,", {}, {"Table Format Bad : Tables/Test : JSON does not parse"}}),
    [](const auto& i) { return std::string(i.param.label); });

// ---------------------------------------------------------------------------------------------
// The store around the text.

TEST_F(TableFiles, MissingTableIsLoggedAndEmpty) {
  DataTableStore store;
  store.AddTable<TestRow, DataSheetOf<TestRow>>("Tables/Nope");
  store.LoadAll();
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Load Failed : Tables/Nope"});
  EXPECT_TRUE(store.GetRows<TestRow>().empty());
  EXPECT_EQ(store.GetRow<TestRow>(0), nullptr);
  // A registered type has its sheet even when the file is missing, so the sheet is empty, not
  // null. Null is the answer for a type that was not registered.
  ASSERT_NE(store.GetSheet<TestRow>(), nullptr);
  EXPECT_EQ(store.GetSheet<TestRow>()->GetDataCount(), 0);
}

TEST_F(TableFiles, UnregisteredRowTypeAnswersNone) {
  // 77 is the key that OtherRow reports. A store that searched by key alone would find this row,
  // so the null below shows that the type counts too.
  Write("Tables/Test.csv", "id,name,weight\n77,a,1\n");
  DataTableStore store;
  store.AddTable<TestRow, DataSheetOf<TestRow>>(kTable);
  store.LoadAll();
  EXPECT_EQ(store.GetRow<OtherRow>(77), nullptr);
  EXPECT_TRUE(store.GetRows<OtherRow>().empty());
  EXPECT_EQ(store.GetSheet<OtherRow>(), nullptr);
  EXPECT_NE(store.GetRow<TestRow>(77), nullptr);
}

TEST_F(TableFiles, TablesAreIndependentPerRowType) {
  Write("Tables/Test.csv", "id,name,weight\n1,a,1\n");
  // Key 2 exists in this table only, which would reveal an index shared between the two row types.
  Write("Tables/Ids.csv", "id\n1\n2\n");
  DataTableStore store;
  store.AddTable<TestRow, DataSheetOf<TestRow>>(kTable);
  store.AddTable<IdRow, DataSheetOf<IdRow>>("Tables/Ids");
  store.LoadAll();
  EXPECT_TRUE(Debug::Drain().empty());
  EXPECT_EQ(store.GetRows<TestRow>().size(), 1u);
  EXPECT_EQ(store.GetRows<IdRow>().size(), 2u);
  EXPECT_EQ(store.GetRow<TestRow>(2), nullptr);
  EXPECT_NE(store.GetRow<IdRow>(2), nullptr);
}

TEST_F(TableFiles, LoadAllAgainReplacesTheRows) {
  Write("Tables/Test.csv", "id,name,weight\n1,a,1\n2,b,2\n");
  DataTableStore store;
  store.AddTable<TestRow, DataSheetOf<TestRow>>(kTable);
  store.LoadAll();
  store.LoadAll();
  // If the first load's rows were still there, keys 1 and 2 would each be reported as duplicates.
  EXPECT_TRUE(Debug::Drain().empty());  // no duplicate keys from the first load
  EXPECT_EQ(store.GetRows<TestRow>().size(), 2u);

  Write("Tables/Test.csv", "id,name,weight\n3,c,3\n");
  store.LoadAll();
  ASSERT_EQ(store.GetRows<TestRow>().size(), 1u);
  // The index by key must be rebuilt along with the list; an old entry for key 1 would refer to a
  // row that is gone.
  EXPECT_EQ(store.GetRow<TestRow>(1), nullptr);
  ASSERT_NE(store.GetRow<TestRow>(3), nullptr);
  EXPECT_EQ(store.GetRow<TestRow>(3)->name, "c");
}

TEST_F(TableFiles, RowsAreFinishedInOrderBeforeTheyAreIndexed) {
  Write("Tables/Test.csv", "id,name,weight\n3,c,0\n1,a,0\n2,b,0\n");
  DataTableStore store;
  store.AddTable<LateKeyRow, DataSheetOf<LateKeyRow>>(kTable);
  store.LoadAll();
  const auto rows = store.GetRows<LateKeyRow>();
  ASSERT_EQ(rows.size(), 3u);
  // The order is that of the file, 3, 1, 2, and not the order of the keys.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)]->serialOrder, i);
  EXPECT_EQ(TestRow::s_serialCount, 3);  // once per row, not once per load step
  // Keys are taken after OnAfterSerialized.
  EXPECT_EQ(store.GetRow<LateKeyRow>(1), nullptr);
  // Id 1 plus the offset of 1000 set when the row was finished.
  ASSERT_NE(store.GetRow<LateKeyRow>(1001), nullptr);
  EXPECT_EQ(store.GetRow<LateKeyRow>(1001)->name, "a");
}

TEST_F(TableFiles, OversizedTablesAreRefused) {
  DataTableStore store;
  store.AddTable<IdRow, DataSheetOf<IdRow>>("Tables/Ids");

  std::string rows = "id\n";
  // Ids start at 1, which leaves 0 free for the extra row further down. That row then breaks the
  // limit without also being a duplicate.
  for (std::size_t i = 1; i <= DataTableStore::kMaxTableRows; ++i) rows += std::to_string(i) + "\n";
  Write("Tables/Ids.csv", rows);  // exactly the row limit: accepted
  store.LoadAll();
  EXPECT_TRUE(Debug::Drain().empty());
  EXPECT_EQ(store.GetRows<IdRow>().size(), DataTableStore::kMaxTableRows);

  Write("Tables/Ids.csv", rows + "0\n");  // one row over
  store.LoadAll();
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Too Large : Tables/Ids"});
  // A refused table does not keep the rows of the last good load.
  EXPECT_TRUE(store.GetRows<IdRow>().empty());

  std::string bytes = "id\n1\n";
  // The added newlines are blank lines, which make no rows, so only the byte limit can be the
  // reason for refusing this file.
  bytes.resize(DataTableStore::kMaxTableBytes + 1, '\n');  // few rows, too many bytes
  Write("Tables/Ids.csv", bytes);
  store.LoadAll();
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Too Large : Tables/Ids"});
  EXPECT_TRUE(store.GetRows<IdRow>().empty());
}

// ---------------------------------------------------------------------------------------------
// DataRecord's field parsing.

struct FieldCase {
  std::string text;
  bool intOk;
  // Compared only when the matching flag is true; a refused field must leave the caller's number
  // alone.
  std::int32_t intValue;
  bool floatOk;
  float floatValue;
};

TEST(DataRecordFields, ParseWholeFieldsInRange) {
  // The two readings are judged separately: 2147483648 is too large for the integer but fine as a
  // float, and 1e3 counts only as a float. Spaces, trailing letters, hex, nan and inf fail both.
  // The lowest integer is written as -2147483647 - 1 because the minus sign is not part of a
  // literal, and 2147483648 alone does not fit an int.
  const FieldCase cases[] = {
      {"0", true, 0, true, 0},
      {"-17", true, -17, true, -17},
      {"2147483647", true, 2147483647, true, 2147483647.0f},
      {"-2147483648", true, -2147483647 - 1, true, -2147483648.0f},
      {"2147483648", false, 0, true, 2147483648.0f},
      {"-2147483649", false, 0, true, -2147483649.0f},
      {"1.5", false, 0, true, 1.5f},
      {"-0.25", false, 0, true, -0.25f},
      {"1e3", false, 0, true, 1000},
      {"", false, 0, false, 0},
      {" 1", false, 0, false, 0},
      {"1 ", false, 0, false, 0},
      {"1x", false, 0, false, 0},
      {"0x10", false, 0, false, 0},
      {"nan", false, 0, false, 0},
      {"inf", false, 0, false, 0},
      {"1e39", false, 0, false, 0},
      {"1,5", false, 0, false, 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE("field '" + c.text + "'");
    DataRecord r;
    r.Set("f", c.text);
    // The starting values 12345 and 123 appear nowhere in the table, so a write made by a failed
    // read would be noticed.
    std::int32_t i = 12345;
    float f = 123.0f;
    EXPECT_EQ(r.Int("f", i), c.intOk);
    EXPECT_EQ(i, c.intOk ? c.intValue : 12345);  // a failed read leaves the value alone
    EXPECT_EQ(r.Float("f", f), c.floatOk);
    EXPECT_FLOAT_EQ(f, c.floatOk ? c.floatValue : 123.0f);
    std::string s = "old";
    // Text takes any content, even what both number readings refuse.
    EXPECT_TRUE(r.String("f", s));
    EXPECT_EQ(s, c.text);
  }
}

TEST(DataRecordFields, MissingColumnIsFalse) {
  DataRecord r;
  r.Set("present", "");
  std::int32_t i = 0;
  float f = 0;
  std::string s = "old";
  EXPECT_FALSE(r.Int("absent", i));
  EXPECT_FALSE(r.Float("absent", f));
  EXPECT_FALSE(r.String("absent", s));
  EXPECT_EQ(s, "old");
  EXPECT_TRUE(r.String("present", s));  // an empty field is still a field
  EXPECT_EQ(s, "");
  // The column is there, but an empty field is no number; only text accepts it.
  EXPECT_FALSE(r.Int("present", i));
}

// ---------------------------------------------------------------------------------------------
// DataSheetOf.

class SheetHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::Clear();
  }
};

TEST_F(SheetHelper, ForeignRowIsAppendedAsAnEmptyEntry) {
  DataSheetOf<TestRow> sheet;
  sheet.AddData(TestRow(4, "four"));
  // The row of the wrong type still takes up a place, so the row after it keeps index 2 and
  // positions go on matching the order of the calls.
  sheet.AddData(OtherRow());
  sheet.AddData(TestRow(5, "five"));
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Row Type Mismatch : appended an empty entry"});
  ASSERT_EQ(sheet.GetDataCount(), 3);
  EXPECT_EQ(sheet.elements[0].name, "four");
  EXPECT_EQ(sheet.elements[1].id, 0);
  EXPECT_EQ(sheet.elements[1].name, "");
  EXPECT_EQ(sheet.elements[2].name, "five");
  // GetData must hand out the stored element itself and not a copy.
  EXPECT_EQ(&sheet.GetData(2), &sheet.elements[2]);
}

TEST_F(SheetHelper, IndexOutOfRangeLogsAndAnswersAnEmptyRow) {
  DataSheetOf<TestRow> sheet;
  sheet.AddData(TestRow(4, "four"));
  // One below the range, the first index past the single row, and one far outside.
  for (const int index : {-1, 1, 1000000}) {
    SCOPED_TRACE(index);
    const DataRow& row = sheet.GetData(index);
    // The empty row reports key 0, which a real row could have as well, so the key alone does not
    // reveal a bad index; the log line does.
    EXPECT_EQ(row.Key(), 0);
    EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Table Index Out Of Range : " + std::to_string(index) + " of 1"});
  }
  EXPECT_EQ(sheet.GetData(0).Key(), 4);
  EXPECT_TRUE(Debug::Drain().empty());
}

TEST_F(SheetHelper, OnAfterSerializedVisitsEachRowInOrder) {
  // This fixture does not reset the shared counter, so the test has to do it before it expects
  // numbers from 0.
  TestRow::s_serialCount = 0;
  DataSheetOf<TestRow> sheet;
  for (int i = 0; i < 3; ++i) sheet.AddData(TestRow(i, ""));
  sheet.OnAfterSerialized();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.elements[static_cast<std::size_t>(i)].serialOrder, i);
}

}  // namespace
}  // namespace wf
