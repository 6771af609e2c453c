// The save store through its real files in a scratch folder: values of each type across runs,
// replacing, defaults, what the read-only calls leave on the disk, transactions, damaged files,
// unsound stored values, the backup copy, locks and refused file names.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "platform/Log.h"
#include "platform/SaveStore.h"
#include "tests/support/SaveFolderTest.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using Value = SaveStore::Value;

// The two names stand for two separate files, which lets a test show that a scope or a mismatch in
// one leaves the other alone. The expected log lines spell these names out, so changing one means
// changing those lines too.
const SaveSettings kRec{"rec.dat"};
const SaveSettings kSet{"set.dat"};

// ---------------------------------------------------------------------------------------------
// Raw SQLite access, independent of the store: for crafting files and reading what is on disk.

std::vector<std::string> RawQuery(const fs::path& i_file, const std::string& i_sql,
                                  const std::vector<std::string>& i_params = {}) {
  // Each result row becomes one string, its columns joined by '|' and an SQL NULL written as
  // "NULL": the columns key, type and value give "a|int|1". The file is opened without the create
  // flag, so a missing file is a test failure and not a new empty database.
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(i_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a handle even when opening fails, and it has to be closed all the
    // same; closing a null handle does nothing.
    sqlite3_close(db);
    ADD_FAILURE() << "cannot open " << i_file;
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, i_sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db) << " in " << i_sql;
  } else {
    // SQLite counts parameters from 1, hence i + 1. The length is passed explicitly so that a key
    // holding a NUL byte is bound whole, and SQLITE_TRANSIENT makes SQLite take its own copy.
    for (std::size_t i = 0; i < i_params.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), i_params[i].data(), static_cast<int>(i_params[i].size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (c) row += '|';
        const auto* t = sqlite3_column_text(st, c);
        row += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      rows.push_back(row);
    }
  }
  // The statement has to go before the connection, because sqlite3_close refuses to close while a
  // statement is still alive. After a failed prepare st is null, which finalize accepts.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Runs one or more statements separated by semicolons and creates the file if need be, so it
// serves both to build a scratch database and to slip rows into an existing save. A failed ASSERT
// here leaves this function alone; the calling test goes on.
void RawExec(const fs::path& i_file, const std::string& i_sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(i_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, i_sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << i_sql;
  sqlite3_free(error);
  sqlite3_close(db);
}

// SQLite keeps the CREATE statement as text, and one test compares it with what the store wrote,
// so spacing and case count. The value column has no declared type, which makes SQLite keep a
// value in the form it was given, with 3 staying an integer and '12' staying text.
constexpr const char* kOurTable = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const fs::path& i_file) {
  std::ifstream in(i_file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content of the file. The folder must exist already, which is why tests call
// create_directories or save something first.
void WriteAll(const fs::path& i_file, const std::string& i_bytes) {
  std::ofstream out(i_file, std::ios::binary | std::ios::trunc);
  out.write(i_bytes.data(), static_cast<std::streamsize>(i_bytes.size()));
}

// Saves and loads a Value through the overload of its type.
bool SaveValue(const std::string& i_key, const Value& i_value, const SaveSettings& i_s) {
  // The lambda is compiled once for each alternative of the variant, so overload resolution picks
  // the Save of the type held at run time.
  return std::visit([&](const auto& v) { return SaveStore::Save(i_key, v, i_s); }, i_value);
}

// The type of the default decides what is asked for, whatever is stored. That lets a test ask for
// an int under a key that holds a string.
Value LoadValue(const std::string& i_key, const Value& i_default, const SaveSettings& i_s) {
  return std::visit(
      [&](const auto& d) -> Value {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, std::string>) return SaveStore::LoadString(i_key, d, i_s);
        else return SaveStore::Load(i_key, d, i_s);
      },
      i_default);
}

// Equal values of one type (a NaN equals a NaN).
bool Same(const Value& a, const Value& b) {
  // The type is compared first, so true and the integer 1 differ, and the std::get<float> below
  // cannot throw.
  if (a.index() != b.index()) return false;
  if (const auto* fa = std::get_if<float>(&a)) {
    // The variant's own == would call two NaNs different, and the saved NaN could then not be
    // checked.
    const float fb = std::get<float>(b);
    return (std::isnan(*fa) && std::isnan(fb)) || *fa == fb;
  }
  return a == b;
}

// Text for failure messages. Strings are cut to 40 characters so that the value of 200000
// characters does not flood the output.
std::string Show(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) return "\"" + x.substr(0, 40) + "\"";
        else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        else return std::to_string(x);
      },
      v);
}

// Makes comparisons independent of order. With a repeated key the first entry would win silently,
// so a test that cares about duplicates has to check the number of entries as well.
std::map<std::string, Value> AsMap(const std::vector<SaveStore::Entry>& i_entries) {
  std::map<std::string, Value> m;
  for (const auto& e : i_entries) m.emplace(e.key, e.value);
  return m;
}

// Each test gets its own scratch folder; the save folder inside it is not made in advance.
class SaveStoreTest : public test::SaveFolderTest {
 public:
  fs::path File(const std::string& i_name) const { return _folder / i_name; }

  // The names in the save folder, sorted; empty when it does not exist.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Iterating over a missing folder would throw, and some tests call this to show that nothing
    // was created.
    if (!fs::exists(_folder, ec)) return names;
    for (const auto& e : fs::directory_iterator(_folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // A real save file made by the store (elsewhere), as bytes.
  std::string RealSaveBytes() {
    // The store has one folder for the whole process, so making a file elsewhere means closing
    // everything, switching the folder and switching back before returning. The 121 entries, 40 of
    // them strings of over 100 characters, need more than one 4096-byte page, which gives the
    // damage cases pages to cut off or overwrite.
    const fs::path elsewhere = _dir / "maker";
    SaveStore::CloseAll();
    SaveStore::SetFolder(elsewhere);
    SaveStore::Transaction tx(kRec);
    SaveStore::Save("count", std::int32_t{40}, kRec);
    for (int i = 0; i < 40; ++i) {
      const std::string n = std::to_string(i);
      SaveStore::Save("score_" + n, std::int32_t{1000 + i}, kRec);
      SaveStore::Save("time_" + n, 60.5f + static_cast<float>(i), kRec);
      SaveStore::Save("date_" + n, "2024/1/" + n + std::string(100, '.'), kRec);
    }
    // Commit and CloseAll come before the bytes are read, so the copy is a finished file with no
    // transaction pending and no connection still holding it.
    EXPECT_TRUE(tx.Commit());
    SaveStore::CloseAll();
    SaveStore::SetFolder(_folder);
    return ReadAll(elsewhere / "rec.dat");
  }

  // A small save of the store's making (one page of rows, one of the key index), as bytes.
  std::string SmallSaveBytes(const std::vector<std::string>& i_keys) {
    const fs::path elsewhere = _dir / "small";
    SaveStore::CloseAll();
    // One damage case calls this twice in a row. Without the removal the second file would still
    // hold the keys of the first.
    fs::remove_all(elsewhere);
    SaveStore::SetFolder(elsewhere);
    for (const auto& k : i_keys) EXPECT_TRUE(SaveStore::Save(k, std::int32_t{1}, kRec));
    SaveStore::CloseAll();
    SaveStore::SetFolder(_folder);
    return ReadAll(elsewhere / "rec.dat");
  }

  // A database of SQLite's own making with the given schema and rows, as bytes.
  std::string DatabaseBytes(const std::string& i_sql) {
    const fs::path scratch = _dir / "scratch.db";
    // A database left from an earlier call would make the CREATE TABLE in i_sql fail, as the table
    // would exist already.
    fs::remove(scratch);
    RawExec(scratch, i_sql);
    return ReadAll(scratch);
  }

 protected:
};

// ---------------------------------------------------------------------------------------------
// Values of each type come back as they were saved, in a later run, and are stored typed.

struct StoredCase {
  std::string key;
  Value value;
  Value otherDefault;  // a default unlike the value, so a default answer cannot pass for it
  const char* disk;    // type column and SQLite type of the value column
};

TEST_F(SaveStoreTest, EachTypeComesBackInALaterRunAndIsStoredTyped) {
  const float inf = std::numeric_limits<float>::infinity();
  // The values sit at the edges of each type. SQLite has no NaN and stores it as NULL, hence
  // "float|null", and the store has to turn it back. "a\0b" is built with its length, 3, because a
  // plain literal would end at the NUL. The last key shows that a key, unlike a file name, may
  // hold slashes and quotes.
  const std::vector<StoredCase> cases = {
      {"b_true", true, false, "bool|integer"},
      {"b_false", false, true, "bool|integer"},
      {"i_zero", std::int32_t{0}, std::int32_t{5}, "int|integer"},
      {"i_negative", std::int32_t{-123}, std::int32_t{5}, "int|integer"},
      {"i_min", std::numeric_limits<std::int32_t>::min(), std::int32_t{5}, "int|integer"},
      {"i_max", std::numeric_limits<std::int32_t>::max(), std::int32_t{5}, "int|integer"},
      {"f_fraction", 0.1f, -7.25f, "float|real"},
      {"f_huge", -3.4e38f, -7.25f, "float|real"},
      {"f_subnormal", std::numeric_limits<float>::denorm_min(), -7.25f, "float|real"},
      {"f_infinite", inf, -7.25f, "float|real"},
      {"f_nan", std::numeric_limits<float>::quiet_NaN(), -7.25f, "float|null"},
      {"s_empty", std::string(), std::string("<default>"), "string|text"},
      {"s_utf8", std::string("h\xC3\xA9llo \xE2\x88\x91 \xED\x95\x9C"), std::string("<default>"), "string|text"},
      {"s_nul", std::string("a\0b", 3), std::string("<default>"), "string|text"},
      {"s_sql", std::string("it's \"x\"; DROP TABLE entries;--"), std::string("<default>"), "string|text"},
      {"s_long", std::string(200000, 'w'), std::string("<default>"), "string|text"},
      {"odd key/with\\slashes and 'quotes'", std::int32_t{9}, std::int32_t{5}, "int|integer"},
  };
  for (const auto& c : cases) ASSERT_TRUE(SaveValue(c.key, c.value, kRec)) << c.key;
  // Closing everything stands for the end of a run: the next call has to open the file again, so
  // its answers come from the disk and not from what a connection still holds.
  SaveStore::CloseAll();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const Value got = LoadValue(c.key, c.otherDefault, kRec);
    EXPECT_TRUE(Same(got, c.value)) << Show(got) << " vs " << Show(c.value);
    // The columns are joined inside the SQL, giving a single string such as "int|integer". The key
    // is bound as a parameter because some keys contain quotes.
    EXPECT_EQ(RawQuery(File("rec.dat"), "SELECT type || '|' || typeof(value) FROM entries WHERE key = ?1", {c.key}),
              std::vector<std::string>{c.disk});
  }
  // Every entry, typed and in key order, as the scripted savefile command lists them.
  const auto entries = SaveStore::Entries(kRec);
  // Together with the lookup of each key below, an equal count rules out both duplicate and extra
  // entries.
  ASSERT_EQ(entries.size(), cases.size());
  // std::string compares byte by byte, so the listing has to be in byte order, not in the order of
  // some language.
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; }));
  const auto byKey = AsMap(entries);
  for (const auto& c : cases) {
    ASSERT_EQ(byKey.count(c.key), 1u) << c.key;
    EXPECT_TRUE(Same(byKey.at(c.key), c.value)) << c.key;
  }
  EXPECT_TRUE(Debug::Drain().empty());
  EXPECT_EQ(RawQuery(File("rec.dat"), "SELECT sql FROM sqlite_schema WHERE name = 'entries'"),
            std::vector<std::string>{kOurTable});
}

TEST_F(SaveStoreTest, SaveReplacesItsKeyAndKeepsEveryOther) {
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{1}, kRec));
  // A string literal converts to bool more readily than to std::string under C++ overload rules.
  // The LoadString further down would fail if this had been stored as a bool.
  ASSERT_TRUE(SaveStore::Save("b", "one", kRec));
  ASSERT_TRUE(SaveStore::Save("c", true, kRec));
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{2}, kRec));
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 2);
  SaveStore::CloseAll();
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 2);
  EXPECT_EQ(SaveStore::LoadString("b", "", kRec), "one");
  EXPECT_TRUE(SaveStore::Load("c", false, kRec));
  // Three rows after four saves: the second save of "a" took the place of its row and did not add
  // one.
  EXPECT_EQ(RawQuery(File("rec.dat"), "SELECT count(*) FROM entries"), std::vector<std::string>{"3"});

  // Replacing with another type: the new type decides what loads.
  ASSERT_TRUE(SaveStore::Save("a", "now text", kRec));
  EXPECT_EQ(SaveStore::LoadString("a", "", kRec), "now text");
  // Drops whatever was logged so far, so that the Drain after the next call shows the lines of
  // that call alone.
  Debug::Drain();
  // The key now holds text. An int is neither parsed from it nor recovered from the earlier value
  // 2; the caller gets the default, -1.
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{-1}, kRec), -1);
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save Value Type Mismatch : rec.dat a"});
  EXPECT_EQ(RawQuery(File("rec.dat"), "SELECT count(*) FROM entries"), std::vector<std::string>{"3"});
}

// ---------------------------------------------------------------------------------------------
// Defaults.

TEST_F(SaveStoreTest, MissingFileOrKeyAnswersTheDefaultQuietly) {
  // Both bool defaults are asked for, since a Load that answered one fixed value would pass with
  // just one of them.
  EXPECT_FALSE(SaveStore::Load("k", false, kRec));
  EXPECT_TRUE(SaveStore::Load("k", true, kRec));
  EXPECT_EQ(SaveStore::Load("k", std::int32_t{42}, kRec), 42);
  EXPECT_EQ(SaveStore::Load("k", 2.5f, kRec), 2.5f);
  EXPECT_EQ(SaveStore::LoadString("k", "dflt", kRec), "dflt");
  EXPECT_TRUE(SaveStore::Entries(kRec).empty());

  // From here the file exists but lacks the key, and the answers have to be the same as with no
  // file at all.
  ASSERT_TRUE(SaveStore::Save("other", std::int32_t{1}, kRec));
  EXPECT_EQ(SaveStore::Load("k", std::int32_t{42}, kRec), 42);
  EXPECT_EQ(SaveStore::LoadString("k", "dflt", kRec), "dflt");
  EXPECT_EQ(SaveStore::Load("k", 2.5f, kRec), 2.5f);
  EXPECT_TRUE(SaveStore::Load("k", true, kRec));
  EXPECT_TRUE(Debug::Drain().empty());
}

// Stores one value of each of the four types and asks for each as all four, 16 pairs in all. The 4
// matching pairs are quiet; the other 12 give the default and one log line. Nothing is converted,
// even where it could be: the int 7 asked as a float answers -1.0.
TEST_F(SaveStoreTest, StoredTypeDecidesAndAMismatchLogsOneLine) {
  const std::vector<std::pair<const char*, Value>> kinds = {
      {"bool", true}, {"int", std::int32_t{7}}, {"float", 1.5f}, {"string", std::string("s")}};
  const std::vector<Value> defaults = {false, std::int32_t{-1}, -1.0f, std::string("dflt")};
  for (std::size_t stored = 0; stored < kinds.size(); ++stored)
    ASSERT_TRUE(SaveValue(kinds[stored].first, kinds[stored].second, kSet));
  SaveStore::CloseAll();
  Debug::Drain();
  for (std::size_t stored = 0; stored < kinds.size(); ++stored)
    for (std::size_t asked = 0; asked < kinds.size(); ++asked) {
      SCOPED_TRACE(std::string(kinds[stored].first) + " asked as " + kinds[asked].first);
      const Value got = LoadValue(kinds[stored].first, defaults[asked], kSet);
      if (stored == asked) {
        EXPECT_TRUE(Same(got, kinds[stored].second));
        EXPECT_TRUE(Debug::Drain().empty());
      } else {
        EXPECT_TRUE(Same(got, defaults[asked]));
        EXPECT_EQ(Debug::Drain(),
                  std::vector<std::string>{std::string("Save Value Type Mismatch : set.dat ") + kinds[stored].first});
      }
    }
}

// ---------------------------------------------------------------------------------------------
// What the calls leave on the disk.

TEST_F(SaveStoreTest, ReadingCallsCreateNothing) {
  // Run twice, first with no save folder and then with an empty one, because opening a file could
  // create either the folder or the file.
  const auto readAll = [] {
    EXPECT_FALSE(SaveStore::FileExists(kRec));
    EXPECT_FALSE(SaveStore::KeyExists("k", kRec));
    EXPECT_EQ(SaveStore::Load("k", std::int32_t{3}, kRec), 3);
    EXPECT_TRUE(SaveStore::Entries(kRec).empty());
  };
  readAll();
  EXPECT_FALSE(fs::exists(_folder));
  fs::create_directories(_folder);
  readAll();
  EXPECT_TRUE(Listing().empty());

  // A save makes exactly the file: no journal, no temporary file, and no backup of a new file.
  ASSERT_TRUE(SaveStore::Save("k", std::int32_t{1}, kRec));
  EXPECT_EQ(Listing(), std::vector<std::string>{"rec.dat"});
  EXPECT_TRUE(SaveStore::FileExists(kRec));
  EXPECT_TRUE(SaveStore::KeyExists("k", kRec));
  // Keys are case-sensitive: "k" was saved and "K" is a different key.
  EXPECT_FALSE(SaveStore::KeyExists("K", kRec));

  // A later run that only reads leaves the folder as it found it.
  SaveStore::CloseAll();
  // The comparison is by bytes, so even a header counter changed by a reading run would show. The
  // listing adds that reading makes no backup or journal.
  const std::string before = ReadAll(File("rec.dat"));
  EXPECT_TRUE(SaveStore::FileExists(kRec));
  EXPECT_TRUE(SaveStore::KeyExists("k", kRec));
  EXPECT_FALSE(SaveStore::KeyExists("missing", kRec));
  EXPECT_EQ(SaveStore::Entries(kRec).size(), 1u);
  SaveStore::CloseAll();
  EXPECT_EQ(Listing(), std::vector<std::string>{"rec.dat"});
  EXPECT_EQ(ReadAll(File("rec.dat")), before);
  EXPECT_TRUE(Debug::Drain().empty());
}

TEST_F(SaveStoreTest, ChangingTheFolderClosesTheFilesOfTheOldOne) {
  ASSERT_TRUE(SaveStore::Save("k", std::int32_t{1}, kRec));
  SaveStore::SetFolder(_dir / "other");
  // Same file name, new folder: an answer of true would mean that the connection to the old
  // folder's file was still in use.
  EXPECT_FALSE(SaveStore::KeyExists("k", kRec));
  ASSERT_TRUE(SaveStore::Save("k", std::int32_t{2}, kRec));
  SaveStore::SetFolder(_folder);
  // Going back has to find the first value, 1. A 2 here would mean that the save in the other
  // folder had landed in this one.
  EXPECT_EQ(SaveStore::Load("k", std::int32_t{0}, kRec), 1);
  EXPECT_EQ(RawQuery(_dir / "other" / "rec.dat", "SELECT value FROM entries"), std::vector<std::string>{"2"});
}

// ---------------------------------------------------------------------------------------------
// Transactions: a scope's writes count all together or not at all.

// The state before: a=1, b="one", c=false. A full save makes it a=2, b="two", c=true, d=4.
void SaveOld() {
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{1}, kRec));
  ASSERT_TRUE(SaveStore::Save("b", "one", kRec));
  ASSERT_TRUE(SaveStore::Save("c", false, kRec));
}
// The results of the Saves are ignored on purpose: under a lock they may fail, and callers judge
// the whole by Commit.
void WriteNew() {
  SaveStore::Save("a", std::int32_t{2}, kRec);
  SaveStore::Save("b", "two", kRec);
  SaveStore::Save("c", true, kRec);
  SaveStore::Save("d", std::int32_t{4}, kRec);
}
// These maps have to match SaveOld and WriteNew. Each old key changes its value and "d" is new, so
// a scope kept in part equals neither map.
const std::map<std::string, Value> kOld = {{"a", std::int32_t{1}}, {"b", std::string("one")}, {"c", false}};
const std::map<std::string, Value> kNew = {
    {"a", std::int32_t{2}}, {"b", std::string("two")}, {"c", true}, {"d", std::int32_t{4}}};

// The row "a|int|1" is split at its first bar into key "a" and rest "int|1", which works because
// the keys used here contain no bar. quote() keeps text and numbers apart: the text 1 comes out as
// '1' in quotes.
std::map<std::string, std::string> RawState(const fs::path& i_file) {
  std::map<std::string, std::string> m;
  for (const auto& row : RawQuery(i_file, "SELECT key, type, quote(value) FROM entries")) {
    const auto bar = row.find('|');
    m[row.substr(0, bar)] = row.substr(bar + 1);
  }
  return m;
}

struct ScopeCase {
  const char* label;
  std::function<bool()> run;  // answers what the outermost Commit answered
  bool keepsNew;
  const char* logLine;  // the one line expected, or null for none
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failing
// case would be shown as raw bytes.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.label; }

class SaveStoreScopes : public SaveStoreTest, public ::testing::WithParamInterface<ScopeCase> {};

// Runs one way of using scopes on the same old state, then compares the state in three places,
// since a write could be dropped in one and survive in another.
TEST_P(SaveStoreScopes, KeepEitherEveryWriteOrNone) {
  const ScopeCase& c = GetParam();
  SaveOld();
  // Read through a separate connection, so it shows what is on the disk, not what the store's own
  // connection sees.
  const auto oldOnDisk = RawState(File("rec.dat"));
  Debug::Drain();
  EXPECT_EQ(c.run(), c.keepsNew);
  const auto log = Debug::Drain();
  if (c.logLine) {
    EXPECT_EQ(log, std::vector<std::string>{c.logLine});
  } else {
    EXPECT_TRUE(log.empty());
  }
  // Through the open connection, on the disk, and in a later run.
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), c.keepsNew ? kNew : kOld);
  // The raw check covers dropped scopes. For kept ones, the Entries after CloseAll below shows
  // that the new state reached the disk.
  if (!c.keepsNew) {
    EXPECT_EQ(RawState(File("rec.dat")), oldOnDisk);
  }
  SaveStore::CloseAll();
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), c.keepsNew ? kNew : kOld);
  // A journal left behind would mean that the transaction was not finished, and SQLite could undo
  // changes from it at the next open.
  EXPECT_FALSE(fs::exists(File("rec.dat-journal")));
  // The file takes the next save as usual.
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{9}, kRec));
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 9);
}

// The rule behind the nested cases is that inner scopes share the fate of the outermost one. An
// inner Commit writes nothing by itself, and an inner scope left without Commit, or a failed Save
// at any depth, spoils the whole. Each lambda's scopes are destroyed as it returns, so the test
// looks at the file after they have ended.
const ScopeCase kScopeCases[] = {
    {"Committed",
     [] {
       SaveStore::Transaction tx(kRec);
       WriteNew();
       return tx.Commit();
     },
     true, nullptr},
    {"LeftWithoutCommit",
     [] {
       SaveStore::Transaction tx(kRec);
       WriteNew();
       // No Commit was called, so false stands in for its answer; the destructor has to undo the
       // writes.
       return false;
     },
     false, nullptr},
    {"NestedBothCommit",
     [] {
       SaveStore::Transaction outer(kRec);
       SaveStore::Save("a", std::int32_t{2}, kRec);
       {
         SaveStore::Transaction inner(kRec);
         WriteNew();
         if (!inner.Commit()) return false;
       }
       return outer.Commit();
     },
     true, nullptr},
    {"InnerCommitsOuterLeft",
     [] {
       SaveStore::Transaction outer(kRec);
       {
         SaveStore::Transaction inner(kRec);
         WriteNew();
         // The inner Commit answers true although its writes are lost afterwards, since the outer
         // scope ends without one.
         EXPECT_TRUE(inner.Commit());
       }
       return false;
     },
     false, nullptr},
    {"InnerLeftOuterCommits",
     [] {
       SaveStore::Transaction outer(kRec);
       SaveStore::Save("a", std::int32_t{2}, kRec);
       {
         SaveStore::Transaction inner(kRec);
         WriteNew();
       }
       // The outer scope does commit, but the inner one was left without Commit, so even the write
       // made before the inner scope began is dropped.
       return outer.Commit();
     },
     false, nullptr},
    {"FailedWriteInside",
     [] {
       SaveStore::Transaction tx(kRec);
       WriteNew();
       // The limit is 1 << 20, or 1048576 bytes, and this value is one byte longer. The four good
       // writes before it are lost as well, and the case expects a single log line, so Commit
       // answers false without logging again.
       EXPECT_FALSE(SaveStore::Save("e", std::string((1u << 20) + 1, 'x'), kRec));
       return tx.Commit();
     },
     false, "Save Failed : rec.dat : value too long"},
    {"FailedWriteInInnerScope",
     [] {
       SaveStore::Transaction outer(kRec);
       WriteNew();
       {
         SaveStore::Transaction inner(kRec);
         EXPECT_FALSE(SaveStore::Save(std::string((1u << 20) + 1, 'k'), std::int32_t{1}, kRec));
         // The failure shows at the inner Commit already and then carries over to the outer one.
         EXPECT_FALSE(inner.Commit());
       }
       return outer.Commit();
     },
     false, "Save Failed : rec.dat : key too long"},
};

// The label becomes part of the test's name, so labels have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreScopes, ::testing::ValuesIn(kScopeCases),
                         [](const auto& i) { return std::string(i.param.label); });

TEST_F(SaveStoreTest, ScopeWritesStayOffTheDiskUntilCommitAndOtherFilesAreApart) {
  SaveOld();
  const auto oldOnDisk = RawState(File("rec.dat"));
  {
    SaveStore::Transaction tx(kRec);
    WriteNew();
    // The scope reads its own writes; the disk (another connection) still holds the old state.
    EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 2);
    // A second connection can read here and sees the old rows, so an open scope does not lock
    // readers out.
    EXPECT_EQ(RawState(File("rec.dat")), oldOnDisk);
    // A write to another file is its own transaction, at once on the disk.
    ASSERT_TRUE(SaveStore::Save("volbgm", 0.5f, kSet));
    // 0.5 is exact in binary and prints as "0.5"; a value such as 0.1f would come back with more
    // digits.
    EXPECT_EQ(RawQuery(File("set.dat"), "SELECT value FROM entries"), std::vector<std::string>{"0.5"});
  }
  // The scope ended without Commit, so its writes to rec.dat are gone, while the save to set.dat
  // made inside it stays.
  EXPECT_EQ(RawState(File("rec.dat")), oldOnDisk);
  EXPECT_EQ(SaveStore::Load("volbgm", 0.0f, kSet), 0.5f);
  // A write outside any scope is on the disk when Save returns.
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{5}, kRec));
  EXPECT_EQ(RawQuery(File("rec.dat"), "SELECT value FROM entries WHERE key = 'a'"), std::vector<std::string>{"5"});
}

TEST_F(SaveStoreTest, CommitAnswersOnceAndScopesOfRefusedNamesFail) {
  SaveStore::Transaction tx(kRec);
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{1}, kRec));
  EXPECT_TRUE(tx.Commit());
  // The scope was finished by the first Commit. A second one answers false, although the data is
  // saved.
  EXPECT_FALSE(tx.Commit());
  // A scope can be opened on a refused name without an exception; the refusal shows when Commit
  // answers false.
  SaveStore::Transaction bad(SaveSettings{"../rec.dat"});
  EXPECT_FALSE(bad.Commit());
}

// ---------------------------------------------------------------------------------------------
// Damaged files count as absent, log one line, move aside and make room for a clean file.

enum class FirstCall { FileExists, Load, KeyExists, Entries, Save };

struct DamageCase {
  const char* label;
  // A function and not a plain string, because most contents are made with the fixture's folders,
  // which do not exist yet when the table of cases is built.
  std::function<std::string(SaveStoreTest&)> bytes;  // the file's content
  FirstCall first;                                   // the call that meets the file first
  std::string journal;                               // a "-journal" beside it, when not empty
};

// The standard fixes the output of mt19937 for a given seed, so a case gets the same bytes in each
// run and on each platform.
std::string RandomBytes(std::size_t i_n, unsigned i_seed) {
  std::mt19937 rng(i_seed);
  std::string s(i_n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class SaveStoreDamaged : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStoreDamaged, CountsAsAbsentMovesAsideAndTheNextSaveWritesACleanFile) {
  const DamageCase& c = GetParam();
  // The bytes come first because making them may use the store itself, which closes its files and
  // switches folders. The damaged file is then put in place while the store has nothing open
  // there.
  const std::string bytes = c.bytes(*this);
  fs::create_directories(_folder);
  WriteAll(File("rec.dat"), bytes);
  if (!c.journal.empty()) WriteAll(File("rec.dat-journal"), c.journal);
  Debug::Drain();

  // Reading calls answer as if there were no file. Save has to do more: move the file aside,
  // create a new one and store the value, all in one call.
  switch (c.first) {
    case FirstCall::FileExists: EXPECT_FALSE(SaveStore::FileExists(kRec)); break;
    case FirstCall::Load: EXPECT_EQ(SaveStore::Load("count", std::int32_t{-5}, kRec), -5); break;
    case FirstCall::KeyExists: EXPECT_FALSE(SaveStore::KeyExists("count", kRec)); break;
    case FirstCall::Entries: EXPECT_TRUE(SaveStore::Entries(kRec).empty()); break;
    case FirstCall::Save: EXPECT_TRUE(SaveStore::Save("fresh", std::int32_t{1}, kRec)); break;
  }
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save File Damaged : rec.dat"});
  ASSERT_TRUE(fs::exists(File("rec.dat.damaged-1")));
  // Compared with == inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
  EXPECT_TRUE(ReadAll(File("rec.dat.damaged-1")) == bytes) << "the moved file lost its bytes";
  // The journal has to follow its file under the matching name. If it stayed as rec.dat-journal,
  // SQLite could take it for the journal of the new rec.dat.
  if (!c.journal.empty()) {
    EXPECT_TRUE(ReadAll(File("rec.dat.damaged-1-journal")) == c.journal);
    EXPECT_FALSE(fs::exists(File("rec.dat-journal")));
  }
  // When Save came first, a fresh rec.dat already exists, so the checks for an absent file do not
  // apply.
  if (c.first != FirstCall::Save) {
    EXPECT_FALSE(fs::exists(File("rec.dat")));
    EXPECT_FALSE(SaveStore::FileExists(kRec));
    EXPECT_EQ(SaveStore::Load("count", std::int32_t{-5}, kRec), -5);
    ASSERT_TRUE(SaveStore::Save("fresh", std::int32_t{1}, kRec));
  }
  // The new file holds only what was saved since, now and in a later run.
  SaveStore::CloseAll();
  EXPECT_TRUE(SaveStore::FileExists(kRec));
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), (std::map<std::string, Value>{{"fresh", std::int32_t{1}}}));
  EXPECT_EQ(RawQuery(File("rec.dat"), "PRAGMA quick_check"), std::vector<std::string>{"ok"});
  EXPECT_TRUE(ReadAll(File("rec.dat.damaged-1")) == bytes);
  // The later calls, including those made while the file was absent, log nothing: the damage is
  // reported once.
  EXPECT_TRUE(Debug::Drain().empty());
}

// i_page counts from 0, so page 1 covers bytes 4096 to 8191. As many bytes go in as come out,
// which keeps the file size right and leaves the content as the sole damage.
std::string WithPageScrambled(const std::string& i_real, std::size_t i_page) {
  std::string b = i_real;
  const std::string noise = RandomBytes(4096, 3);
  b.replace(i_page * 4096, 4096, noise);
  return b;
}

// A real save with one page more than its trees use: it reads fine, but the integrity check objects.
std::string WithAPageNothingUses(const std::string& i_real) {
  // Bytes 28 to 31 of an SQLite header hold the file's size in pages, high byte first. Nine pages,
  // for example, give 0, 0, 0, 9. Updating them makes the header agree with the longer file, so
  // the mismatch in size is not what gives it away; just the unused page is.
  std::string b = i_real + std::string(4096, '\0');
  const std::uint32_t pages = static_cast<std::uint32_t>(b.size() / 4096);
  for (int i = 0; i < 4; ++i) b[28 + i] = static_cast<char>((pages >> (8 * (3 - i))) & 0xff);
  return b;
}

// The first calls are spread over the cases instead of pairing each call with each kind of damage.
// Wrong schemas count as damage too, even in a sound database. The empty file needs its own cases
// because SQLite opens a file of zero bytes as a valid empty database.
const DamageCase kDamageCases[] = {
    {"NotADatabase", [](SaveStoreTest&) { return std::string("Dear diary, today I typed 'fuse' in 0.4 seconds.\n"); },
     FirstCall::FileExists, ""},
    {"TruncatedToHalf",
     [](SaveStoreTest& t) {
       const auto b = t.RealSaveBytes();
       // The header still states the full number of pages, so the cut shows as a size that does
       // not match.
       return b.substr(0, b.size() / 2);
     },
     FirstCall::Load, ""},
    {"TruncatedByOnePage",
     [](SaveStoreTest& t) {
       const auto b = t.RealSaveBytes();
       return b.substr(0, b.size() - 4096);
     },
     FirstCall::Entries, ""},
    {"TruncatedToTheFirstPage", [](SaveStoreTest& t) { return t.RealSaveBytes().substr(0, 4096); }, FirstCall::Save, ""},
    {"TruncatedInsideTheHeader", [](SaveStoreTest& t) { return t.RealSaveBytes().substr(0, 60); }, FirstCall::KeyExists, ""},
    {"PageOverwrittenWithNoise", [](SaveStoreTest& t) { return WithPageScrambled(t.RealSaveBytes(), 1); }, FirstCall::Load, ""},
    {"APageNothingUses", [](SaveStoreTest& t) { return WithAPageNothingUses(t.RealSaveBytes()); }, FirstCall::Load, ""},
    {"KeyIndexDisagreesWithTheRows",
     [](SaveStoreTest& t) {
       // Page 3 holds the key index: take it from a save of other keys. Each page is sound.
       std::string b = t.SmallSaveBytes({"count", "score_0", "score_1"});
       b.replace(2 * 4096, 4096, t.SmallSaveBytes({"level", "saved", "time"}).substr(2 * 4096, 4096));
       return b;
     },
     FirstCall::Save, ""},
    {"OtherTable", [](SaveStoreTest& t) { return t.DatabaseBytes("CREATE TABLE other(x); INSERT INTO other VALUES(1);"); },
     FirstCall::Load, ""},
    {"EntriesWithOtherColumns",
     [](SaveStoreTest& t) { return t.DatabaseBytes("CREATE TABLE entries(k TEXT, v); INSERT INTO entries VALUES('count', 3);"); },
     FirstCall::Entries, ""},
    {"OurTableAndATrigger",
     [](SaveStoreTest& t) {
       // The table is exactly right, and the trigger would delete each row as soon as it was
       // saved. The schema as a whole has to match, not just the table.
       return t.DatabaseBytes(std::string(kOurTable) +
                              "; CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END;");
     },
     FirstCall::Save, ""},
    {"OurTableAndAnotherTable",
     [](SaveStoreTest& t) { return t.DatabaseBytes(std::string(kOurTable) + "; CREATE TABLE extra(x);"); }, FirstCall::FileExists,
     ""},
    {"AnotherSchemaWithAJournalBeside", [](SaveStoreTest& t) { return t.DatabaseBytes("CREATE TABLE other(x);"); },
     FirstCall::KeyExists, std::string(512, '\0')},
    {"RandomBytes", [](SaveStoreTest&) { return RandomBytes(8192, 1); }, FirstCall::Load, ""},
    {"RandomBytesAfterARealHeader", [](SaveStoreTest& t) { return t.RealSaveBytes().substr(0, 100) + RandomBytes(8092, 2); },
     FirstCall::Entries, ""},
    {"ReadOnlyFileFormat",
     [](SaveStoreTest& t) {
       std::string b = t.RealSaveBytes();
       // Header bytes 18 and 19 are SQLite's write and read format versions, 1 or 2 in files it
       // can write. The rest of the save is unchanged, so these two bytes are the one reason to
       // turn it down.
       b[18] = 3;
       b[19] = 3;
       return b;
     },
     FirstCall::Save, ""},
    {"EmptyFile", [](SaveStoreTest&) { return std::string(); }, FirstCall::FileExists, ""},
    {"EmptyFileMetBySave", [](SaveStoreTest&) { return std::string(); }, FirstCall::Save, ""},
};

INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreDamaged, ::testing::ValuesIn(kDamageCases),
                         [](const auto& i) { return std::string(i.param.label); });

// Number 1 is taken beforehand, so the rounds expect 2 and then 3, and the older copy has to keep
// its content. The round number doubles as the expected suffix.
TEST_F(SaveStoreTest, EachDamagedCopyTakesTheNextFreeNumber) {
  fs::create_directories(_folder);
  WriteAll(File("rec.dat.damaged-1"), "an older one");
  for (int round = 2; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const std::string junk = "junk " + std::to_string(round);
    // Makes the next call open the file afresh, as a new run would; the junk is put in place while
    // nothing is open.
    SaveStore::CloseAll();
    WriteAll(File("rec.dat"), junk);
    EXPECT_FALSE(SaveStore::FileExists(kRec));
    EXPECT_EQ(ReadAll(File("rec.dat.damaged-" + std::to_string(round))), junk);
  }
  EXPECT_EQ(ReadAll(File("rec.dat.damaged-1")), "an older one");
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>(2, "Save File Damaged : rec.dat"));
}

TEST_F(SaveStoreTest, ADirectoryUnderTheNameIsMovedAsideToo) {
  // Creates the save folder as well as the directory that takes the file's name.
  fs::create_directories(File("rec.dat"));
  EXPECT_FALSE(SaveStore::FileExists(kRec));
  EXPECT_TRUE(fs::is_directory(File("rec.dat.damaged-1")));
  ASSERT_TRUE(SaveStore::Save("k", std::int32_t{1}, kRec));
  EXPECT_EQ(SaveStore::Load("k", std::int32_t{0}, kRec), 1);
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save File Damaged : rec.dat"});
}

// ---------------------------------------------------------------------------------------------
// Unsound values in a sound file: the default, one line each, the other keys unharmed.

struct UnsoundCase {
  const char* label;
  const char* type;
  // Pasted into the INSERT without quotes, so it can be a number, a quoted text, a blob or a
  // function call.
  const char* valueSql;
  Value asked;  // the default asked with: the stored type column's kind
};

void PrintTo(const UnsoundCase& c, std::ostream* os) { *os << c.label; }

class SaveStoreUnsound : public SaveStoreTest, public ::testing::WithParamInterface<UnsoundCase> {};

// Plants a bad row next to a good one and checks that the damage stays with its key: that key
// gives the default, the other still loads, and the file is not moved aside.
TEST_P(SaveStoreUnsound, AnswersTheDefaultWithOneLine) {
  const UnsoundCase& c = GetParam();
  ASSERT_TRUE(SaveStore::Save("ok", std::int32_t{1}, kRec));
  SaveStore::CloseAll();
  // Inserted with raw SQL after closing the store, because Save would not write such a row.
  RawExec(File("rec.dat"), std::string("INSERT INTO entries VALUES('bad', '") + c.type + "', " + c.valueSql + ")");
  Debug::Drain();
  EXPECT_TRUE(Same(LoadValue("bad", c.asked, kRec), c.asked));
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save Value Damaged : rec.dat bad"});
  // KeyExists reports that the row is there, not that its value can be read; Entries below leaves
  // the same row out and logs it again.
  EXPECT_TRUE(SaveStore::KeyExists("bad", kRec));
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), (std::map<std::string, Value>{{"ok", std::int32_t{1}}}));
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save Value Damaged : rec.dat bad"});
  // The file itself is fine: it stays, and a save over the key mends it.
  EXPECT_FALSE(fs::exists(File("rec.dat.damaged-1")));
  // Saving replaces both the type and the value of the row, so the listing has two entries and no
  // longer logs anything.
  ASSERT_TRUE(SaveValue("bad", c.asked, kRec));
  EXPECT_EQ(SaveStore::Entries(kRec).size(), 2u);
  EXPECT_TRUE(Debug::Drain().empty());
}

// 4294967296 is 2^32 and would become 0 if cut to 32 bits. 1e300 fits SQLite's double but not a
// float. hex() writes two characters per byte, so 524289 bytes give 1048578 characters, two over
// the limit of 1048576. The type "date" is unknown to the store, so even asking for a string gives
// the default.
const UnsoundCase kUnsoundCases[] = {
    {"IntBeyond32Bits", "int", "4294967296", std::int32_t{-1}},
    {"IntStoredAsReal", "int", "1.5", std::int32_t{-1}},
    {"IntStoredAsText", "int", "'12'", std::int32_t{-1}},
    {"BoolNeitherZeroNorOne", "bool", "2", true},
    {"FloatBeyondFloatRange", "float", "1e300", -1.0f},
    {"FloatStoredAsText", "float", "'1.0'", -1.0f},
    {"FloatStoredAsInteger", "float", "3", -1.0f},
    {"StringStoredAsBlob", "string", "x'00ff'", std::string("dflt")},
    {"StringOverTheLimit", "string", "hex(zeroblob(524289))", std::string("dflt")},
    {"UnknownType", "date", "'2024/1/1'", std::string("dflt")},
};

INSTANTIATE_TEST_SUITE_P(SaveStore, SaveStoreUnsound, ::testing::ValuesIn(kUnsoundCases),
                         [](const auto& i) { return std::string(i.param.label); });

TEST_F(SaveStoreTest, OverlongKeysAndValuesAreRefused) {
  EXPECT_FALSE(SaveStore::Save("s", std::string((1u << 20) + 1, 'v'), kRec));
  EXPECT_FALSE(SaveStore::Save(std::string((1u << 20) + 1, 'k'), std::int32_t{1}, kRec));
  EXPECT_EQ(Debug::Drain(),
            (std::vector<std::string>{"Save Failed : rec.dat : value too long", "Save Failed : rec.dat : key too long"}));
  // Exactly 1048576 bytes are still accepted: the limit itself is allowed, and one byte more is
  // not.
  EXPECT_TRUE(SaveStore::Save("s", std::string(1u << 20, 'v'), kRec));
  EXPECT_EQ(SaveStore::LoadString("s", "", kRec).size(), 1u << 20);
}

// ---------------------------------------------------------------------------------------------
// The backup copy.

TEST_F(SaveStoreTest, RestoreBackupWithoutABackupAnswersFalseAndChangesNothing) {
  EXPECT_FALSE(SaveStore::RestoreBackup("rec.dat"));
  // A failed restore must not create the save folder either.
  EXPECT_FALSE(fs::exists(_folder));
  // A file made in this run has no backup yet.
  ASSERT_TRUE(SaveStore::Save("k", std::int32_t{1}, kRec));
  // The file was created in this run, so there was no earlier version to copy.
  EXPECT_FALSE(SaveStore::RestoreBackup("rec.dat"));
  EXPECT_EQ(SaveStore::Load("k", std::int32_t{0}, kRec), 1);
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>(2, "Save Backup Missing : rec.dat"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"rec.dat"});
}

TEST_F(SaveStoreTest, RestoreBackupBringsBackTheVersionTheRunStartedFrom) {
  SaveOld();
  SaveStore::CloseAll();
  const auto oldOnDisk = RawState(File("rec.dat"));
  // The next run reads, then writes: the backup is the version it read.
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 1);
  // Reading does not make the backup; the first write of a run to an existing file does.
  EXPECT_FALSE(fs::exists(File("rec.dat.bak")));
  {
    SaveStore::Transaction tx(kRec);
    WriteNew();
    ASSERT_TRUE(tx.Commit());
  }
  ASSERT_TRUE(fs::exists(File("rec.dat.bak")));
  // The backup was taken before the scope's writes, so it holds a=1 and not a=2.
  EXPECT_EQ(RawState(File("rec.dat.bak")), oldOnDisk);
  // More saves in the same run leave the backup alone.
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{3}, kRec));
  EXPECT_EQ(RawState(File("rec.dat.bak")), oldOnDisk);
  // The store still has the file open here, so restoring has to work without a CloseAll from the
  // caller.
  ASSERT_TRUE(SaveStore::RestoreBackup("rec.dat"));
  EXPECT_EQ(RawState(File("rec.dat")), oldOnDisk);
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), kOld);
  // Restoring copies the backup and does not use it up, and it leaves no temporary or moved-aside
  // file.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"rec.dat", "rec.dat.bak"}));
  // The restored file works as any other, now and in later runs.
  ASSERT_TRUE(SaveStore::Save("d", std::int32_t{8}, kRec));
  SaveStore::CloseAll();
  EXPECT_EQ(SaveStore::Load("d", std::int32_t{0}, kRec), 8);
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 1);
  EXPECT_TRUE(Debug::Drain().empty());
}

// Three runs: the first makes the old state, the second writes over it and so creates the backup,
// and the third finds the file damaged.
TEST_F(SaveStoreTest, RestoreBackupReplacesADamagedFile) {
  SaveOld();
  SaveStore::CloseAll();
  {
    SaveStore::Transaction tx(kRec);
    WriteNew();
    ASSERT_TRUE(tx.Commit());
  }
  SaveStore::CloseAll();
  WriteAll(File("rec.dat"), RandomBytes(8192, 9));
  // The answer is the default, 0, not the 1 in the backup: the backup is not used until
  // RestoreBackup is called. This call has also moved the damaged file away, so the restore below
  // works with no rec.dat in place.
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 0);
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save File Damaged : rec.dat"});
  ASSERT_TRUE(SaveStore::RestoreBackup("rec.dat"));
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), kOld);
  EXPECT_EQ(RawQuery(File("rec.dat"), "PRAGMA quick_check"), std::vector<std::string>{"ok"});
}

// The scope still has writes pending when the file is replaced under it. Its later Commit has to
// answer false and must not put those writes into the restored file.
TEST_F(SaveStoreTest, RestoreBackupEndsAnOpenScopeOfTheFile) {
  SaveOld();
  SaveStore::CloseAll();
  SaveStore::Transaction tx(kRec);
  WriteNew();
  ASSERT_TRUE(SaveStore::RestoreBackup("rec.dat"));
  EXPECT_FALSE(tx.Commit());
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), kOld);
}

TEST_F(SaveStoreTest, ABackupThatIsNotASoundSaveIsNotRestored) {
  SaveOld();
  SaveStore::CloseAll();
  // Gives "a" the value 7, found in none of the backups below, so a backup restored by mistake
  // would change what Load answers.
  ASSERT_TRUE(SaveStore::Save("a", std::int32_t{7}, kRec));
  std::string readOnlyFormat = RealSaveBytes();
  readOnlyFormat[18] = 0x3d;  // a file format version this SQLite only reads
  const std::vector<std::pair<const char*, std::string>> backups = {
      {"not a database", "not a database at all"},
      {"empty", ""},
      {"another schema", DatabaseBytes("CREATE TABLE other(x);")},
      {"read-only file format", readOnlyFormat},
      {"random bytes", RandomBytes(8192, 5)},
  };
  for (const auto& [label, bytes] : backups) {
    SCOPED_TRACE(label);
    WriteAll(File("rec.dat.bak"), bytes);
    Debug::Drain();
    EXPECT_FALSE(SaveStore::RestoreBackup("rec.dat"));
    const auto log = Debug::Drain();
    // Has to be an ASSERT, because the next line reads log[0].
    ASSERT_EQ(log.size(), 1u);
    // rfind with start position 0 tests whether the line begins with this text. The reason that
    // follows is left open, as it may differ between the backups.
    EXPECT_EQ(log[0].rfind("Save Backup Failed : rec.dat : ", 0), 0u) << log[0];
    EXPECT_EQ(SaveStore::Load("a", std::int32_t{0}, kRec), 7);
    // Unlike a damaged save, an unsound backup stays under its name with its bytes unchanged.
    EXPECT_EQ(ReadAll(File("rec.dat.bak")), bytes);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"rec.dat", "rec.dat.bak"}));
  }
}

// ---------------------------------------------------------------------------------------------
// A file locked by someone else: the save fails cleanly, and works once the lock is gone.

TEST_F(SaveStoreTest, ALockedFileFailsTheSaveAndKeepsItsState) {
  SaveOld();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File("rec.dat").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // An exclusive transaction keeps other connections from reading as well as from writing, so both
  // the scope and the Load below run into it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Debug::Drain();
  {
    SaveStore::Transaction tx(kRec);
    WriteNew();
    EXPECT_FALSE(tx.Commit());
  }
  // The scope tried four Saves and a Commit, yet logs one line.
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save Failed : rec.dat : database is locked"});
  // A locked file is not a damaged one. The call gives the default, but the log line differs and
  // the file stays in place, as the old state found after the lock is released shows.
  EXPECT_EQ(SaveStore::Load("a", std::int32_t{-1}, kRec), -1);
  EXPECT_EQ(Debug::Drain(), std::vector<std::string>{"Save File Unreadable : rec.dat : database is locked"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), kOld);
  {
    SaveStore::Transaction tx(kRec);
    WriteNew();
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(AsMap(SaveStore::Entries(kRec)), kNew);
}

// ---------------------------------------------------------------------------------------------
// File names: bare names only.

TEST_F(SaveStoreTest, NamesThatAreNotBareAreRefusedByEveryCall) {
  const std::string absolute = (_dir / "abs.dat").string();
  // The name with a NUL is built with its length, 3 + 1 + 4 = 8, because C functions would see
  // just "rec". "rec..dat" leads to no other folder but is refused too, as is a name of 300
  // characters.
  const std::vector<std::string> names = {"",
                                          ".",
                                          "..",
                                          "../rec.dat",
                                          "saves/rec.dat",
                                          "sub\\rec.dat",
                                          "rec..dat",
                                          absolute,
                                          std::string("rec\0.dat", 8),
                                          std::string(300, 'n')};
  for (const auto& name : names) {
    SCOPED_TRACE(name.substr(0, 40));
    const SaveSettings s{name};
    Debug::Drain();
    EXPECT_FALSE(SaveStore::Save("k", std::int32_t{1}, s));
    EXPECT_EQ(SaveStore::Load("k", std::int32_t{5}, s), 5);
    EXPECT_EQ(SaveStore::LoadString("k", "d", s), "d");
    EXPECT_FALSE(SaveStore::FileExists(s));
    EXPECT_FALSE(SaveStore::KeyExists("k", s));
    EXPECT_TRUE(SaveStore::Entries(s).empty());
    EXPECT_FALSE(SaveStore::RestoreBackup(name));
    {
      SaveStore::Transaction tx(s);
      EXPECT_FALSE(SaveStore::Save("k", std::int32_t{2}, s));
      EXPECT_FALSE(tx.Commit());
    }
    // Nine lines: one from each of the seven calls above, and two from the block with the scope.
    // The name is cut to 200 characters in the log, which matters for the one of 300.
    EXPECT_EQ(Debug::Drain(), std::vector<std::string>(9, "Save File Name Refused : " + name.substr(0, 200)));
  }
  // Not even the save folder was made, and neither the absolute name nor those that climb out of
  // the folder left a file here.
  EXPECT_TRUE(fs::is_empty(_dir));
  // A bare name next to them works.
  EXPECT_TRUE(SaveStore::Save("k", std::int32_t{1}, SaveSettings{"usr.dat"}));
  EXPECT_EQ(Listing(), std::vector<std::string>{"usr.dat"});
}

}  // namespace
}  // namespace wf
