/*
 * Loads each registered table from its resource into a typed sheet and a key index. For each
 * table, Load checks the size, reads the text, has ReadCsv or ReadJson split it into source rows,
 * lets a fresh row object read itself from each record and adds it to the sheet. A bad row is
 * logged and costs only itself, while a bad format or size leaves the whole table empty. The index
 * points at rows inside the sheet, so it is built last, and loading again ends the life of row
 * pointers handed out earlier.
 */
#include "DataTableStore.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "Resources.h"

namespace wf {

// ---------------------------------------------------------------------------------------------
// DataRecord

void DataRecord::Set(std::string i_column, std::string i_text) { _fields[std::move(i_column)] = std::move(i_text); }

bool DataRecord::Has(std::string_view i_column) const { return _fields.find(i_column) != _fields.end(); }

const std::string* DataRecord::Find(std::string_view i_column) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  const auto it = _fields.find(i_column);
  return it == _fields.end() ? nullptr : &it->second;
}

bool DataRecord::ParseInt(std::string_view i_text, std::int32_t& o_value) {
  if (i_text.empty()) return false;
  std::int32_t v = 0;
  const char* end = i_text.data() + i_text.size();
  const auto r = std::from_chars(i_text.data(), end, v, 10);
  // "12x" stops at the x and 3000000000 does not fit int32, so both fail and o_value keeps its old
  // value. from_chars also refuses a leading space or plus sign.
  if (r.ec != std::errc() || r.ptr != end) return false;
  o_value = v;
  return true;
}

bool DataRecord::ParseFloat(std::string_view i_text, float& o_value) {
  if (i_text.empty()) return false;
  float v = 0;
  const char* end = i_text.data() + i_text.size();
  const auto r = std::from_chars(i_text.data(), end, v, std::chars_format::general);
  // from_chars accepts "inf" and "nan" as numbers, hence the extra finite test.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
  o_value = v;
  return true;
}

bool DataRecord::Int(std::string_view i_column, std::int32_t& o_value) const {
  const std::string* text = Find(i_column);
  return text && ParseInt(*text, o_value);
}

bool DataRecord::Float(std::string_view i_column, float& o_value) const {
  const std::string* text = Find(i_column);
  return text && ParseFloat(*text, o_value);
}

bool DataRecord::String(std::string_view i_column, std::string& o_value) const {
  const std::string* text = Find(i_column);
  if (!text) return false;
  o_value = *text;
  return true;
}

namespace detail {
void LogForeignRow() { Debug::Log("Table Row Type Mismatch : appended an empty entry"); }
void LogIndexOutOfRange(int i_index, int i_count) {
  Debug::Log("Table Index Out Of Range : " + std::to_string(i_index) + " of " + std::to_string(i_count));
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Reading table text

namespace {

// One source row as read: where it starts, its fields, or why it cannot be used.
struct SourceRow {
  std::size_t number = 0;           // CSV: the line the row starts on (1-based); JSON: the entry (1-based)
  std::vector<std::string> fields;  // CSV only
  DataRecord record;                // JSON only
  std::string error;
};

struct SourceTable {
  std::vector<std::string> header;  // CSV only
  std::vector<SourceRow> rows;
  std::string formatError;  // the table cannot be read at all
  bool tooLarge = false;
};

bool AtLineEnd(std::string_view s, std::size_t pos) {
  // A lone CR is no line end; it stays in the field as ordinary text.
  return pos < s.size() && (s[pos] == '\n' || (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n'));
}

// Moves past a line end at pos (LF or CRLF).
std::size_t SkipLineEnd(std::string_view s, std::size_t pos) { return pos + (s[pos] == '\r' ? 2 : 1); }

// CSV as a spreadsheet exports it. Quoted fields may hold commas, "" for a quote and line ends.
SourceTable ReadCsv(std::string_view text) {
  SourceTable out;
  std::size_t pos = 0, line = 1;
  const std::size_t n = text.size();
  std::vector<SourceRow> records;
  while (pos < n) {
    // Blank lines give no row but are counted, so the line numbers in the log match the file.
    if (AtLineEnd(text, pos)) {  // blank line
      pos = SkipLineEnd(text, pos);
      ++line;
      continue;
    }
    // Tested only when another record starts, so a full table followed by blank lines still
    // passes.
    if (records.size() > DataTableStore::kMaxTableRows) {  // the header and kMaxTableRows rows
      out.tooLarge = true;
      return out;
    }
    SourceRow rec;
    rec.number = line;
    bool recordDone = false;
    while (!recordDone) {
      std::string field;
      if (pos < n && text[pos] == '"') {
        ++pos;
        bool closed = false;
        while (pos < n) {
          const char c = text[pos];
          if (c == '"') {
            // A doubled quote stands for one: "a ""b""" reads as a "b".
            if (pos + 1 < n && text[pos + 1] == '"') {
              field += '"';
              pos += 2;
            } else {
              ++pos;
              closed = true;
              break;
            }
          } else if (AtLineEnd(text, pos)) {
            // A line break inside quotes is stored as a plain LF, whichever form the file uses,
            // and still counts as a line.
            field += '\n';
            pos = SkipLineEnd(text, pos);
            ++line;
          } else {
            field += c;
            ++pos;
          }
        }
        // Without a closing quote the field has run to the end of the text, so this is the last
        // record, kept only for its error.
        if (!closed) {
          rec.error = "unterminated quote";
          pos = n;
          break;
        }
        if (pos < n && text[pos] != ',' && !AtLineEnd(text, pos)) rec.error = "text after a closing quote";
      } else {
        while (pos < n && text[pos] != ',' && !AtLineEnd(text, pos)) {
          if (text[pos] == '"' && rec.error.empty()) rec.error = "quote inside an unquoted field";
          field += text[pos++];
        }
      }
      // Skipping to the line end lets the next record start cleanly. The fields lost here don't
      // matter, since Load looks at the error before the field count.
      if (!rec.error.empty()) {  // the rest of the line belongs to this bad row
        while (pos < n && !AtLineEnd(text, pos)) ++pos;
      }
      rec.fields.push_back(std::move(field));
      if (pos >= n) {
        recordDone = true;
      } else if (text[pos] == ',') {
        ++pos;  // a comma at the very end still opens one more (empty) field
      } else {
        pos = SkipLineEnd(text, pos);
        ++line;
        recordDone = true;
      }
    }
    records.push_back(std::move(rec));
  }
  if (records.empty()) {
    out.formatError = "no header line";
    return out;
  }
  // Without a good header no field can be matched to a column, so here an error costs the whole
  // table.
  if (!records.front().error.empty()) {
    out.formatError = "header line : " + records.front().error;
    return out;
  }
  out.header = std::move(records.front().fields);
  std::set<std::string> seen;
  // A record holds one text per column name, so a second column of the same name would overwrite
  // the first.
  for (const auto& name : out.header)
    if (!seen.insert(name).second) {
      out.formatError = "duplicate column " + name;
      return out;
    }
  out.rows.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
  return out;
}

// A JSON array of objects; each member is a column, numbers and strings both taken as text.
SourceTable ReadJson(std::string_view text) {
  SourceTable out;
  // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    out.formatError = "JSON does not parse";
    return out;
  }
  if (!j.is_array()) {
    out.formatError = "JSON is not an array";
    return out;
  }
  if (j.size() > DataTableStore::kMaxTableRows) {
    out.tooLarge = true;
    return out;
  }
  std::size_t number = 0;
  for (const auto& entry : j) {
    SourceRow row;
    row.number = ++number;
    if (!entry.is_object()) {
      row.error = "not an object";
    } else {
      for (const auto& [name, value] : entry.items()) {
        if (value.is_string()) {
          row.record.Set(name, value.get<std::string>());
        } else if (value.is_number()) {
          // The text keeps the number's form: 5 becomes "5", but 5.0 becomes "5.0", which ParseInt
          // refuses.
          row.record.Set(name, value.dump());
        } else {
          // true, false, null and nested values end up here; the first one rejects the entry.
          row.error = "column " + name + " is not a number or text";
          break;
        }
      }
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

bool LooksLikeJson(std::string_view text) {
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // The first character that is not blank decides. Anything but '[' goes to the CSV reader, even
    // a JSON object, and so does empty text, which then fails for want of a header.
    return c == '[';
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DataTableStore

void DataTableStore::Register(std::type_index i_type, Table i_table) {
  // A replaced table keeps its place in the load order, but its rows are gone and the new sheet
  // stays empty until the next load.
  for (auto& [type, table] : _tables)
    if (type == i_type) {
      Debug::Log("Table Registered Twice : " + table.resource + " replaced by " + i_table.resource);
      table = std::move(i_table);
      return;
    }
  _tables.emplace_back(i_type, std::move(i_table));
}

const DataTableStore::Table* DataTableStore::Find(std::type_index i_type) const {
  for (const auto& [type, table] : _tables)
    if (type == i_type) return &table;
  return nullptr;
}

void DataTableStore::LoadAll() {
  for (auto& entry : _tables) Load(entry.second);
}

void DataTableStore::Load(Table& io_table) {
  // The index goes first because it points into the sheet replaced on the next line. Each early
  // return below then leaves an empty table, with no rows of an earlier load.
  io_table.index.clear();
  io_table.sheet = io_table.makeSheet();
  const std::string& res = io_table.resource;

  // The size is looked at before a byte is read: a huge file is never brought into memory.
  const auto file = Resources::Resolve(res, Resources::TextExtensions());
  std::error_code ec;
  // On failure file_size returns the largest value, which would look too large, so ec is checked
  // after it. Such a file goes on to ReadFile, which is given the same limit.
  if (file && std::filesystem::file_size(*file, ec) > kMaxTableBytes && !ec) {
    Debug::Log("Table Too Large : " + res);
    return;
  }
  const std::optional<std::string> loaded = file ? Resources::ReadFile(*file, kMaxTableBytes) : std::nullopt;
  if (!loaded) {
    Debug::Log("Table Load Failed : " + res);
    return;
  }
  std::string_view text = *loaded;
  // Left in place, the BOM would become part of the first column's name or hide the '[' of a JSON
  // table.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  const bool json = LooksLikeJson(text);
  SourceTable source = json ? ReadJson(text) : ReadCsv(text);
  if (source.tooLarge) {
    Debug::Log("Table Too Large : " + res);
    return;
  }
  if (!source.formatError.empty()) {
    Debug::Log("Table Format Bad : " + res + " : " + source.formatError);
    return;
  }

  const char* where = json ? " entry " : " line ";
  for (SourceRow& src : source.rows) {
    const auto skip = [&](const std::string& reason) {
      Debug::Log("Table Row Skipped : " + res + where + std::to_string(src.number) + " : " + reason);
    };
    if (!src.error.empty()) {
      skip(src.error);
      continue;
    }
    if (!json) {
      // Fields are matched to columns by position, so the counts must agree: "3,4" under three
      // columns is skipped. A JSON entry may lack a column; the row's Read then finds it missing.
      if (src.fields.size() != source.header.size()) {
        skip("wrong column count " + std::to_string(src.fields.size()) + ", expected " + std::to_string(source.header.size()));
        continue;
      }
      for (std::size_t i = 0; i < src.fields.size(); ++i) src.record.Set(source.header[i], std::move(src.fields[i]));
    }
    // A new row each time, so nothing read from one record carries over into the next.
    const std::unique_ptr<DataRow> row = io_table.makeRow();
    std::string reason;
    if (!row->Read(src.record, reason)) {
      skip(reason.empty() ? "row rejected" : reason);
      continue;
    }
    // The row dies at the end of this pass, so the sheet has to copy it.
    io_table.sheet->AddData(*row);
  }

  // Runs before indexing, so a key that a row changes here is indexed in its final form.
  io_table.sheet->OnAfterSerialized();

  const int count = io_table.sheet->GetDataCount();
  // Row addresses are taken only now, because adding rows can move the earlier ones in a sheet's
  // vector.
  for (int i = 0; i < count; ++i) {
    const DataRow& row = io_table.sheet->GetData(i);
    // emplace keeps the first entry. With keys 1, 2, 1 GetRow(1) answers the first row, while
    // GetRows still lists all three.
    if (!io_table.index.emplace(row.Key(), &row).second)
      Debug::Log("Table Duplicate Key : " + res + " " + std::to_string(row.Key()));
  }
}

}  // namespace wf
