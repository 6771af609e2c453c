// The save store on SQLite. Each save file is one database holding one table:
//
//   CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)
//
// with type 'bool' or 'int' (value stored as INTEGER), 'float' (REAL) or 'string' (TEXT).
//
// How the files stay whole:
//  - One connection per file stays open for the run (validated once, when first opened), with its
//    statements prepared once; CloseAll closes them. Loads share one read transaction that lasts
//    until the next write to the file (or CloseAll): an owner reads a records file of 10,000
//    records one key at a time, and a read on its own costs eight system calls (locks, journal
//    checks, the change counter) where one inside a transaction costs none. The shared lock it
//    holds in between only keeps other processes from writing the file.
//  - Rollback journal, journal_mode=DELETE, synchronous=EXTRA. A transaction writes the old pages
//    to "<file>-journal" and syncs it (SQLite also syncs the folder when it creates the journal)
//    before it touches the file; deleting the journal is the commit. A process killed at any point
//    leaves either no journal (the new state is complete) or a hot journal that SQLite plays back
//    on the next open (the old state). FULL syncs the file before the journal goes; EXTRA also
//    syncs the folder after the delete, so a power cut just after a save returned cannot bring the
//    journal back and undo that save. WAL would save a sync or two, but its -wal and -shm files
//    live on beside the file: moving a damaged file aside, restoring the backup or copying the
//    folder would have to keep three files in step, and a stray -wal would be replayed into
//    whatever file later takes the name.
//  - A new file is built under a temporary name with its table and renamed into place, so the
//    name never shows a half-made or empty database.
//  - A file that fails its check (PRAGMA integrity_check answering exactly "ok", then exactly our
//    table and its key index; not a database, truncated, another schema, empty, too large)
//    counts as absent: one log line, then it is renamed to "<file>.damaged-N" (with its journal)
//    so the next save starts clean and the old bytes can still be looked at.
//  - The version of a file that passed the check when a run first opened it is copied to
//    "<file>.bak" before that run's first write to it (SQLite backup API into a temporary file,
//    then a rename). A file made or found damaged in the run leaves the backup as it was.
//
// The store is used from the game's main thread only.
#include "SaveStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "Log.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

// Nothing the game stores comes near these; a file or a value beyond them is not one of ours.
constexpr std::size_t kMaxValueBytes = 1u << 20;     // one key or one string value
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // one save file
constexpr int kBusyTimeoutMs = 250;
constexpr int kMaxDamagedCopies = 10000;

constexpr const char* kCreateTable = "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

enum Stmt { kSelect, kExists, kInsert, kDelete, kAll, kBegin, kBeginRead, kCommit, kRollback, kStmtCount };
constexpr std::array<const char*, kStmtCount> kStmtSql = {
    "SELECT type, value FROM entries WHERE key = ?1",
    "SELECT 1 FROM entries WHERE key = ?1",
    "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)",
    "DELETE FROM entries WHERE key = ?1",
    "SELECT key, type, value FROM entries ORDER BY key",
    "BEGIN IMMEDIATE",
    "BEGIN",
    "COMMIT",
    "ROLLBACK",
};

enum class Kind { Bool, Int, Float, String };

// Owning handles: every way out of a function closes what it opened, exactly once.
struct DbCloser {
  void operator()(sqlite3* i_db) const { sqlite3_close_v2(i_db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
struct StmtFinalizer {
  void operator()(sqlite3_stmt* i_s) const { sqlite3_finalize(i_s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

const char* TypeName(Kind i_kind) {
  switch (i_kind) {
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
  }
  return "";
}

std::optional<Kind> ParseType(const unsigned char* i_text, int i_bytes) {
  if (!i_text) return std::nullopt;
  const std::string_view t(reinterpret_cast<const char*>(i_text), static_cast<std::size_t>(i_bytes));
  for (Kind k : {Kind::Bool, Kind::Int, Kind::Float, Kind::String})
    if (t == TypeName(k)) return k;
  return std::nullopt;
}

// One open file: its connection, its statements, and the state of the Transaction scopes on it.
// An entry stays while its connection is open or a scope is alive.
struct File {
  DbPtr db;
  std::array<StmtPtr, kStmtCount> stmt;  // finalized before db closes (declared after it)
  int depth = 0;                         // Transaction scopes alive on this file
  bool inTxn = false;                    // BEGIN IMMEDIATE issued for those scopes
  bool reading = false;                  // a read transaction spans the loads since the last write
  bool failed = false;                   // a write of the scopes failed, or a scope was left without Commit
};

struct Store {
  fs::path folder = ".";
  std::map<std::string, File> files;
  // Full paths opened since the last CloseAll, and those of them whose clean first version still
  // waits for its backup copy (taken just before the first write, so reads change no file).
  std::set<std::string> seen;
  std::set<std::string> backupDue;

  ~Store();
};

Store& S() {
  static Store s;
  return s;
}

std::string Clip(std::string_view i_text) { return std::string(i_text.substr(0, 200)); }

fs::path FilePath(const std::string& i_name) { return S().folder / i_name; }
fs::path WithSuffix(const fs::path& i_path, const char* i_suffix) {
  fs::path p = i_path;
  p += i_suffix;
  return p;
}

bool CheckName(const std::string& i_name) {
  const bool ok = !i_name.empty() && i_name.size() <= 255 && i_name != "." &&
                  i_name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
                  i_name.find("..") == std::string::npos;
  if (!ok) Debug::Log("Save File Name Refused : " + Clip(i_name));
  return ok;
}

// Makes a rename or a new file in the folder durable (the entry itself lives in the folder).
void SyncFolder(const fs::path& i_folder) {
  const int fd = ::open(i_folder.empty() ? "." : i_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

void RemoveQuietly(const fs::path& i_path) {
  std::error_code ec;
  fs::remove(i_path, ec);
}

// Errors that say nothing about the file's content: the disk, a lock, memory, permissions.
bool IsTransient(int i_rc) {
  switch (i_rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL: return true;
    default: return false;
  }
}
bool IsDamage(int i_rc) { return (i_rc & 0xff) == SQLITE_CORRUPT || (i_rc & 0xff) == SQLITE_NOTADB; }

std::string ErrorText(sqlite3* i_db, int i_rc) {
  const char* m = i_db ? sqlite3_errmsg(i_db) : nullptr;
  return m && *m ? std::string(m) : std::string(sqlite3_errstr(i_rc));
}

// Resets a cached statement when the call is done with it, so no read stays open between calls.
struct StmtUse {
  sqlite3_stmt* s;
  ~StmtUse() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// Runs a statement without result rows (BEGIN, COMMIT, ROLLBACK) and resets it. Failure handlers
// may close the connection, which finalizes every statement, so they only ever run once no
// statement of the file is in use.
int StepOnce(sqlite3_stmt* i_s) {
  StmtUse use{i_s};
  return sqlite3_step(i_s);
}

bool BindText(sqlite3_stmt* i_s, int i_index, std::string_view i_text) {
  return sqlite3_bind_text64(i_s, i_index, i_text.data(), i_text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

int Exec(sqlite3* i_db, const char* i_sql) { return sqlite3_exec(i_db, i_sql, nullptr, nullptr, nullptr); }

// The hardening every connection gets before it reads a byte of the file.
void Harden(sqlite3* i_db) {
  sqlite3_extended_result_codes(i_db, 1);
  sqlite3_busy_timeout(i_db, kBusyTimeoutMs);
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  // A foreign file in WAL mode keeps its -wal untouched when we close it (it moves aside with it).
  sqlite3_db_config(i_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_limit(i_db, SQLITE_LIMIT_ATTACHED, 0);
  // Untrusted pages: check every cell's size, and read through the page cache, never a mapping.
  Exec(i_db, "PRAGMA cell_size_check=ON; PRAGMA mmap_size=0;");
}

DbPtr OpenRaw(const fs::path& i_path, int i_flags, int& o_rc) {
  sqlite3* raw = nullptr;
  // Each connection is used by one thread (the game's main thread) only.
  o_rc = sqlite3_open_v2(i_path.c_str(), &raw, i_flags | SQLITE_OPEN_NOMUTEX, nullptr);
  DbPtr db(raw);  // SQLite hands out a connection to close even when the open failed
  if (o_rc != SQLITE_OK) return nullptr;
  Harden(db.get());
  return db;
}

// Closes a connection where the caller needs to know whether that worked (a file it has just
// written): sqlite3_close refuses while anything is still open on it, and then the connection
// is closed anyway, as soon as it can be.
int CloseChecked(DbPtr& io_db) {
  const int rc = sqlite3_close(io_db.get());
  if (rc == SQLITE_OK) (void)io_db.release();
  else io_db.reset();
  return rc;
}

StmtPtr Prepare(sqlite3* i_db, const char* i_sql, int& o_rc) {
  sqlite3_stmt* raw = nullptr;
  o_rc = sqlite3_prepare_v2(i_db, i_sql, -1, &raw, nullptr);
  StmtPtr st(raw);
  if (o_rc != SQLITE_OK) return nullptr;
  return st;
}

// A database in a file format version this SQLite would open read-only or not at all: not ours.
bool ForeignFormat(const fs::path& i_path) {
  std::ifstream in(i_path, std::ios::binary);
  char h[20] = {};
  in.read(h, sizeof h);
  if (in.gcount() < static_cast<std::streamsize>(sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0) return false;
  return (h[18] != 1 && h[18] != 2) || (h[19] != 1 && h[19] != 2);
}

// What a file must be before SQLite opens it: a regular file within the size bound, in a format
// version this SQLite can write. The same rule for save files and for their backups.
bool AcceptableFile(const fs::path& i_path) {
  std::error_code ec;
  if (!fs::is_regular_file(i_path, ec)) return false;
  const std::uintmax_t size = fs::file_size(i_path, ec);
  return !ec && size <= kMaxFileBytes && !ForeignFormat(i_path);
}

enum class Check { Ok, Damaged, Unreadable };

Check Classify(int i_rc) { return IsTransient(i_rc) ? Check::Unreadable : Check::Damaged; }

// Runs a query of one text column, collecting at most i_max rows.
int QueryTexts(sqlite3* i_db, const char* i_sql, std::vector<std::string>& o_rows, std::size_t i_max) {
  int rc = SQLITE_OK;
  const StmtPtr st = Prepare(i_db, i_sql, rc);
  if (!st) return rc;
  while ((rc = sqlite3_step(st.get())) == SQLITE_ROW && o_rows.size() < i_max) {
    const auto* t = sqlite3_column_text(st.get(), 0);
    o_rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "", static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
  }
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether an opened file is one of ours and whole. The first read also makes SQLite roll back a
// hot journal left by a killed save.
Check Validate(sqlite3* i_db, std::string& o_error) {
  // integrity_check rather than quick_check: quick_check leaves out whether the key index
  // agrees with the rows, and against an index that does not, INSERT OR REPLACE adds a second
  // row for a key instead of replacing it (the fuzzer found such a file). A records file of
  // 10,000 records checks in a few tens of milliseconds, once a run.
  std::vector<std::string> rows;
  int rc = QueryTexts(i_db, "PRAGMA integrity_check(1)", rows, 2);
  if (rc != SQLITE_OK) {
    o_error = ErrorText(i_db, rc);
    return Classify(rc);
  }
  if (rows.size() != 1 || rows[0] != "ok") return Check::Damaged;
  // Exactly our table (and its key index): no other table, index, view or trigger.
  rows.clear();
  rc = QueryTexts(i_db,
                  "SELECT CASE WHEN type = 'table' AND name = 'entries' THEN coalesce(sql, '') "
                  "WHEN type = 'index' AND name = 'sqlite_autoindex_entries_1' AND sql IS NULL THEN '' "
                  "ELSE '?' END FROM sqlite_schema",
                  rows, 3);
  if (rc != SQLITE_OK) {
    o_error = ErrorText(i_db, rc);
    return Classify(rc);
  }
  int tables = 0;
  for (const auto& r : rows) {
    if (r == kCreateTable) ++tables;
    else if (!r.empty()) return Check::Damaged;
  }
  return tables == 1 && rows.size() <= 2 ? Check::Ok : Check::Damaged;
}

// Renames the file, and whatever journal files sit beside it, to the next free
// "<name>.damaged-N", with one log line. Also used for journals left without their file.
void MoveAside(const std::string& i_name, const std::string& i_reason = "") {
  Debug::Log("Save File Damaged : " + i_name + (i_reason.empty() ? "" : " : " + Clip(i_reason)));
  const fs::path path = FilePath(i_name);
  S().backupDue.erase(path.string());
  const char* const suffixes[] = {"", "-journal", "-wal", "-shm"};
  std::error_code ec;
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const fs::path target = WithSuffix(path, (".damaged-" + std::to_string(n)).c_str());
    bool taken = false;
    for (const char* s : suffixes)
      taken = taken || fs::symlink_status(WithSuffix(target, s), ec).type() != fs::file_type::not_found;
    if (taken) continue;
    for (const char* s : suffixes) {
      const fs::path from = WithSuffix(path, s);
      if (fs::symlink_status(from, ec).type() != fs::file_type::not_found) fs::rename(from, WithSuffix(target, s), ec);
    }
    SyncFolder(S().folder);
    return;
  }
}

// A journal beside the file that SQLite would play back into whatever file has the name: a
// rollback journal whose header is not zeroed (SQLite zeroes it until the journal is complete,
// and leaves such a journal to be overwritten by the next transaction), or a write-ahead log.
bool HotJournalBeside(const fs::path& i_path) {
  std::error_code ec;
  const fs::path journal = WithSuffix(i_path, "-journal");
  if (fs::exists(journal, ec)) {
    std::ifstream in(journal, std::ios::binary);
    char first = 0;
    if (!fs::is_regular_file(journal, ec) || (in.get(first) && first != 0)) return true;
  }
  const fs::path wal = WithSuffix(i_path, "-wal");
  return fs::exists(wal, ec) && (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) > 0);
}

// Copies i_src (an open connection) into i_target through a temporary file and a rename.
bool CopyDatabase(sqlite3* i_src, const fs::path& i_target, const fs::path& i_temp, std::string& o_error) {
  RemoveQuietly(i_temp);
  RemoveQuietly(WithSuffix(i_temp, "-journal"));
  int rc = SQLITE_OK;
  DbPtr dst = OpenRaw(i_temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  bool ok = dst != nullptr;
  if (ok) {
    // The temporary file needs no journal: it only takes the name once it is complete.
    Exec(dst.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=FULL;");
    sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", i_src, "main");
    if (b) {
      rc = sqlite3_backup_step(b, -1);
      const int fin = sqlite3_backup_finish(b);
      ok = rc == SQLITE_DONE && fin == SQLITE_OK;
      if (!ok) rc = rc == SQLITE_DONE ? fin : rc;
    } else {
      rc = sqlite3_errcode(dst.get());
      ok = false;
    }
    if (!ok) o_error = ErrorText(dst.get(), rc);
    if (CloseChecked(dst) != SQLITE_OK) {
      if (ok) o_error = "close failed";
      ok = false;
    }
  } else {
    o_error = sqlite3_errstr(rc);
  }
  std::error_code ec;
  if (ok) fs::rename(i_temp, i_target, ec);
  if (!ok || ec) {
    if (ok) o_error = ec.message();
    RemoveQuietly(i_temp);
    return false;
  }
  SyncFolder(i_target.parent_path());
  return true;
}

void TakeBackup(const std::string& i_name, sqlite3* i_db) {
  const fs::path path = FilePath(i_name);
  std::string error;
  if (!CopyDatabase(i_db, WithSuffix(path, ".bak"), WithSuffix(path, ".bak.tmp"), error))
    Debug::Log("Save Backup Failed : " + i_name + " : " + error);
}

// Builds an empty save file (the table only) under a temporary name and renames it into place.
bool CreateFresh(const std::string& i_name, std::string& o_error) {
  Store& s = S();
  std::error_code ec;
  const bool made = fs::create_directories(s.folder, ec);
  if (ec) {
    o_error = ec.message();
    return false;
  }
  if (made) SyncFolder(fs::absolute(s.folder, ec).parent_path());
  const fs::path path = FilePath(i_name);
  // A journal without its file would be played back into the new file: keep it, but elsewhere.
  if (HotJournalBeside(path)) MoveAside(i_name);
  const fs::path temp = WithSuffix(path, ".new");
  RemoveQuietly(temp);  // left by a run killed while making the file
  RemoveQuietly(WithSuffix(temp, "-journal"));
  int rc = SQLITE_OK;
  DbPtr db = OpenRaw(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (!db) {
    o_error = sqlite3_errstr(rc);
    return false;
  }
  rc = Exec(db.get(), "PRAGMA journal_mode=OFF");
  if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = Exec(db.get(), kCreateTable);
  if (rc != SQLITE_OK) o_error = ErrorText(db.get(), rc);
  const int closed = CloseChecked(db);
  if (closed != SQLITE_OK) {
    if (rc == SQLITE_OK) o_error = sqlite3_errstr(closed);
    rc = closed;
  }
  if (rc == SQLITE_OK) {
    fs::rename(temp, path, ec);
    if (ec) o_error = ec.message();
  }
  if (rc != SQLITE_OK || ec) {
    RemoveQuietly(temp);
    return false;
  }
  SyncFolder(s.folder);
  return true;
}

void CloseConnection(File& io_file) {
  for (StmtPtr& st : io_file.stmt) st.reset();
  // Closing rolls back whatever transaction is still open.
  if (io_file.inTxn) io_file.failed = true;
  io_file.inTxn = false;
  io_file.reading = false;
  io_file.db.reset();
}

// Rolls back what the scopes of the file wrote so far, right away.
void RollBack(File& io_file) {
  if (io_file.db && !sqlite3_get_autocommit(io_file.db.get())) {
    if (StepOnce(io_file.stmt[kRollback].get()) != SQLITE_DONE) CloseConnection(io_file);  // closing rolls back too
  }
  io_file.inTxn = false;
  io_file.reading = false;
}

// Loads run inside one read transaction, started by the first of them.
void BeginRead(File& io_file) {
  if (io_file.inTxn || io_file.reading) return;
  io_file.reading = StepOnce(io_file.stmt[kBeginRead].get()) == SQLITE_DONE;
}

// Ends the loads' read transaction before a write (it changes nothing, so it cannot fail to end).
void EndRead(File& io_file) {
  if (!io_file.reading) return;
  if (StepOnce(io_file.stmt[kCommit].get()) != SQLITE_DONE) RollBack(io_file);
  io_file.reading = false;
}

// Drops a file's entry once nothing needs it any more.
void Forget(const std::string& i_name) {
  auto& files = S().files;
  auto it = files.find(i_name);
  if (it != files.end() && !it->second.db && it->second.depth == 0) files.erase(it);
}

// The file's open connection, opening (and on first open validating) it when needed. Missing
// files are made only when i_create. A damaged file is moved aside (and for i_create replaced by
// a new one). Null when there is no usable file; any failure has written its one log line,
// i_failLine naming what failed ("Save Failed", "Save File Unreadable").
File* OpenFile(const std::string& i_name, bool i_create, const char* i_failLine) {
  Store& s = S();
  if (auto it = s.files.find(i_name); it != s.files.end() && it->second.db) return &it->second;
  const fs::path path = FilePath(i_name);
  std::string error;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    bool exists = fs::exists(st);
    if (exists && !AcceptableFile(path)) {
      MoveAside(i_name);
      exists = false;
    }
    bool fresh = false;
    if (!exists) {
      if (!i_create) return nullptr;
      if (!CreateFresh(i_name, error)) break;
      fresh = true;
    }
    int rc = SQLITE_OK;
    DbPtr db = OpenRaw(path, SQLITE_OPEN_READWRITE, rc);
    if (!db) {
      error = sqlite3_errstr(rc);
      break;
    }
    const Check check = Validate(db.get(), error);
    if (check != Check::Ok) {
      db.reset();  // closed before the file can move aside
      if (check == Check::Unreadable) break;
      MoveAside(i_name);
      if (!i_create) return nullptr;
      continue;  // the next round makes a new file
    }
    // The pragmas that change how we write, now that the file is known to be ours.
    std::vector<std::string> mode;
    rc = QueryTexts(db.get(), "PRAGMA journal_mode=DELETE", mode, 1);
    if (rc == SQLITE_OK && (mode.empty() || mode[0] != "delete")) rc = SQLITE_ERROR;
    if (rc == SQLITE_OK) rc = Exec(db.get(), "PRAGMA synchronous=EXTRA");
    File& f = s.files[i_name];
    f.db = std::move(db);
    for (std::size_t i = 0; i < kStmtCount && rc == SQLITE_OK; ++i) {
      sqlite3_stmt* raw = nullptr;
      rc = sqlite3_prepare_v3(f.db.get(), kStmtSql[i], -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      f.stmt[i].reset(raw);
    }
    if (rc != SQLITE_OK) {
      error = ErrorText(f.db.get(), rc);
      CloseConnection(f);
      Forget(i_name);
      break;
    }
    if (s.seen.insert(path.string()).second && !fresh) s.backupDue.insert(path.string());
    return &f;
  }
  Debug::Log(std::string(i_failLine) + " : " + i_name + " : " + error);
  return nullptr;
}

// After a failed statement: one log line, the scope's transaction rolled back, and the
// connection closed (the next call reopens it, so a disk that has room again just works).
void Fail(const std::string& i_name, File& io_file, int i_rc) {
  const std::string error = ErrorText(io_file.db.get(), i_rc);
  RollBack(io_file);
  if (io_file.depth > 0) io_file.failed = true;
  if (io_file.db) CloseConnection(io_file);
  if (IsDamage(i_rc)) MoveAside(i_name);
  else Debug::Log("Save Failed : " + i_name + " : " + error);
  Forget(i_name);
}

// A write of the file's scopes failed before it reached SQLite: the scopes keep nothing.
void MarkScopeFailed(const std::string& i_name) {
  auto it = S().files.find(i_name);
  if (it == S().files.end() || it->second.depth == 0) return;
  it->second.failed = true;
  RollBack(it->second);
}

// One change of a key: i_stmt is kInsert (the file is made when missing) or kDelete (a missing
// file has nothing to remove). i_bind binds the statement's parameters after the key.
template <class Bind>
bool Change(const std::string& i_key, Stmt i_stmt, const SaveSettings& i_settings, Bind i_bind) {
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return false;
  if (i_key.size() > kMaxValueBytes) {
    Debug::Log("Save Failed : " + name + " : key too long");
    MarkScopeFailed(name);
    return false;
  }
  // The scope already failed (and logged why): its later writes are not made.
  if (auto it = S().files.find(name); it != S().files.end() && it->second.failed) return false;
  const bool create = i_stmt == kInsert;
  std::error_code ec;
  if (!create && fs::symlink_status(FilePath(name), ec).type() == fs::file_type::not_found) return true;
  File* f = OpenFile(name, create, "Save Failed");
  if (!f) {
    MarkScopeFailed(name);
    return false;
  }
  EndRead(*f);
  // Before the run's first write, and outside any transaction, so it copies the clean version.
  if (!S().backupDue.empty() && S().backupDue.erase(FilePath(name).string()) && !f->inTxn) TakeBackup(name, f->db.get());
  if (f->depth > 0 && !f->inTxn) {
    const int rc = StepOnce(f->stmt[kBegin].get());
    if (rc != SQLITE_DONE) {
      Fail(name, *f, rc);
      return false;
    }
    f->inTxn = true;
  }
  int rc = SQLITE_OK;
  {
    StmtUse use{f->stmt[i_stmt].get()};
    if (!BindText(use.s, 1, i_key) || !i_bind(use.s)) rc = SQLITE_NOMEM;
    else rc = sqlite3_step(use.s);
  }
  if (rc != SQLITE_DONE) {
    Fail(name, *f, rc);
    return false;
  }
  return true;
}

template <class Bind>
bool Write(const std::string& i_key, Kind i_kind, const SaveSettings& i_settings, Bind i_bind) {
  return Change(i_key, kInsert, i_settings, [&](sqlite3_stmt* s) {
    return sqlite3_bind_text(s, 2, TypeName(i_kind), -1, SQLITE_STATIC) == SQLITE_OK && i_bind(s);
  });
}

// The value in column i_col of a row whose type column said i_kind; none when it is not a sound
// value of that kind.
std::optional<SaveStore::Value> Decode(Kind i_kind, sqlite3_stmt* i_s, int i_col) {
  const int t = sqlite3_column_type(i_s, i_col);
  switch (i_kind) {
    case Kind::Bool:
    case Kind::Int: {
      if (t != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 v = sqlite3_column_int64(i_s, i_col);
      if (i_kind == Kind::Bool) {
        if (v != 0 && v != 1) return std::nullopt;
        return SaveStore::Value(v == 1);
      }
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
      return SaveStore::Value(static_cast<std::int32_t>(v));
    }
    case Kind::Float: {
      // SQLite keeps a NaN as NULL.
      if (t == SQLITE_NULL) return SaveStore::Value(std::numeric_limits<float>::quiet_NaN());
      if (t != SQLITE_FLOAT) return std::nullopt;
      const double d = sqlite3_column_double(i_s, i_col);
      if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
      return SaveStore::Value(static_cast<float>(d));
    }
    case Kind::String: {
      if (t != SQLITE_TEXT) return std::nullopt;
      const auto* p = sqlite3_column_text(i_s, i_col);
      const int n = sqlite3_column_bytes(i_s, i_col);
      if (!p || n < 0 || static_cast<std::size_t>(n) > kMaxValueBytes) return std::nullopt;
      return SaveStore::Value(std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
    }
  }
  return std::nullopt;
}

// After a failed read: one log line; a file found damaged moves aside.
void ReadFailed(const std::string& i_name, File& io_file, int i_rc) {
  const std::string error = ErrorText(io_file.db.get(), i_rc);
  if (io_file.reading) RollBack(io_file);
  if (IsDamage(i_rc)) {
    CloseConnection(io_file);
    MoveAside(i_name);
    Forget(i_name);
  } else {
    Debug::Log("Save File Unreadable : " + i_name + " : " + error);
  }
}

std::optional<SaveStore::Value> Read(const std::string& i_key, Kind i_kind, const SaveSettings& i_settings) {
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return std::nullopt;
  File* f = OpenFile(name, false, "Save File Unreadable");
  if (!f) return std::nullopt;
  BeginRead(*f);
  int rc;
  std::optional<Kind> stored;
  std::optional<SaveStore::Value> v;
  {
    StmtUse use{f->stmt[kSelect].get()};
    if (!BindText(use.s, 1, i_key)) return std::nullopt;
    rc = sqlite3_step(use.s);
    if (rc == SQLITE_ROW) {
      stored = ParseType(sqlite3_column_text(use.s, 0), sqlite3_column_bytes(use.s, 0));
      if (stored == i_kind) v = Decode(i_kind, use.s, 1);
    }
  }
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    ReadFailed(name, *f, rc);
    return std::nullopt;
  }
  if (stored && *stored != i_kind) {
    Debug::Log("Save Value Type Mismatch : " + name + " " + Clip(i_key));
    return std::nullopt;
  }
  if (!v) Debug::Log("Save Value Damaged : " + name + " " + Clip(i_key));
  return v;
}

Store::~Store() {
  for (auto& [name, f] : files)
    if (f.db) CloseConnection(f);
}

}  // namespace

void SaveStore::SetFolder(fs::path i_folder) {
  if (i_folder.empty()) i_folder = ".";
  if (i_folder == S().folder) return;
  CloseAll();
  S().folder = std::move(i_folder);
}

const fs::path& SaveStore::Folder() { return S().folder; }

bool SaveStore::Save(const std::string& i_key, bool i_value, const SaveSettings& i_settings) {
  return Write(i_key, Kind::Bool, i_settings,
               [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, i_value ? 1 : 0) == SQLITE_OK; });
}

bool SaveStore::Save(const std::string& i_key, std::int32_t i_value, const SaveSettings& i_settings) {
  return Write(i_key, Kind::Int, i_settings, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, i_value) == SQLITE_OK; });
}

bool SaveStore::Save(const std::string& i_key, float i_value, const SaveSettings& i_settings) {
  return Write(i_key, Kind::Float, i_settings,
               [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(i_value)) == SQLITE_OK; });
}

bool SaveStore::Save(const std::string& i_key, const std::string& i_value, const SaveSettings& i_settings) {
  if (i_value.size() > kMaxValueBytes) {
    if (!CheckName(i_settings.path)) return false;
    Debug::Log("Save Failed : " + i_settings.path + " : value too long");
    MarkScopeFailed(i_settings.path);
    return false;
  }
  return Write(i_key, Kind::String, i_settings, [&](sqlite3_stmt* s) { return BindText(s, 3, i_value); });
}

bool SaveStore::Remove(const std::string& i_key, const SaveSettings& i_settings) {
  return Change(i_key, kDelete, i_settings, [](sqlite3_stmt*) { return true; });
}

void SaveStore::SetAside(const SaveSettings& i_settings, const std::string& i_reason) {
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return;
  Store& s = S();
  if (auto it = s.files.find(name); it != s.files.end()) {
    if (it->second.depth > 0) {
      Debug::Log("Save File Set Aside Refused : " + name + " : inside a transaction");
      return;
    }
    if (it->second.db) CloseConnection(it->second);
    Forget(name);
  }
  std::error_code ec;
  if (fs::symlink_status(FilePath(name), ec).type() == fs::file_type::not_found) return;
  MoveAside(name, i_reason);
}

bool SaveStore::Load(const std::string& i_key, bool i_default, const SaveSettings& i_settings) {
  const auto v = Read(i_key, Kind::Bool, i_settings);
  return v ? std::get<bool>(*v) : i_default;
}

std::int32_t SaveStore::Load(const std::string& i_key, std::int32_t i_default, const SaveSettings& i_settings) {
  return LoadInt(i_key, i_settings).value_or(i_default);
}

float SaveStore::Load(const std::string& i_key, float i_default, const SaveSettings& i_settings) {
  return LoadFloat(i_key, i_settings).value_or(i_default);
}

std::optional<std::int32_t> SaveStore::LoadInt(const std::string& i_key, const SaveSettings& i_settings) {
  const auto v = Read(i_key, Kind::Int, i_settings);
  if (!v) return std::nullopt;
  return std::get<std::int32_t>(*v);
}

std::optional<float> SaveStore::LoadFloat(const std::string& i_key, const SaveSettings& i_settings) {
  const auto v = Read(i_key, Kind::Float, i_settings);
  if (!v) return std::nullopt;
  return std::get<float>(*v);
}

std::string SaveStore::LoadString(const std::string& i_key, const std::string& i_default, const SaveSettings& i_settings) {
  auto v = Read(i_key, Kind::String, i_settings);
  return v ? std::get<std::string>(std::move(*v)) : i_default;
}

bool SaveStore::KeyExists(const std::string& i_key, const SaveSettings& i_settings) {
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return false;
  File* f = OpenFile(name, false, "Save File Unreadable");
  if (!f) return false;
  BeginRead(*f);
  int rc;
  {
    StmtUse use{f->stmt[kExists].get()};
    if (!BindText(use.s, 1, i_key)) return false;
    rc = sqlite3_step(use.s);
  }
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReadFailed(name, *f, rc);
  return false;
}

bool SaveStore::FileExists(const SaveSettings& i_settings) {
  if (!CheckName(i_settings.path)) return false;
  return OpenFile(i_settings.path, false, "Save File Unreadable") != nullptr;
}

namespace {

// Steps a statement of all entries (key, type, value) to its end, collecting the readable ones.
int CollectEntries(const std::string& i_name, sqlite3_stmt* i_s, std::vector<SaveStore::Entry>& o_out) {
  int rc;
  while ((rc = sqlite3_step(i_s)) == SQLITE_ROW) {
    const auto* k = sqlite3_column_text(i_s, 0);
    const int kn = sqlite3_column_bytes(i_s, 0);
    std::string key = k ? std::string(reinterpret_cast<const char*>(k), static_cast<std::size_t>(std::max(kn, 0)))
                        : std::string();
    const auto kind = ParseType(sqlite3_column_text(i_s, 1), sqlite3_column_bytes(i_s, 1));
    auto v = kind && key.size() <= kMaxValueBytes ? Decode(*kind, i_s, 2) : std::nullopt;
    if (!v) {
      Debug::Log("Save Value Damaged : " + i_name + " " + Clip(key));
      continue;
    }
    o_out.push_back({std::move(key), std::move(*v)});
  }
  return rc;
}

// A rollback-journal database header, as every file this store writes has (not write-ahead).
bool RollbackJournalFormat(const fs::path& i_path) {
  std::ifstream in(i_path, std::ios::binary);
  char h[20] = {};
  in.read(h, sizeof h);
  return in.gcount() == static_cast<std::streamsize>(sizeof h) && h[18] == 1 && h[19] == 1;
}

}  // namespace

std::vector<SaveStore::Entry> SaveStore::Entries(const SaveSettings& i_settings) {
  std::vector<Entry> out;
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return out;
  File* f = OpenFile(name, false, "Save File Unreadable");
  if (!f) return out;
  BeginRead(*f);
  int rc;
  {
    StmtUse use{f->stmt[kAll].get()};
    rc = CollectEntries(name, use.s, out);
  }
  if (rc != SQLITE_DONE) {
    ReadFailed(name, *f, rc);
    out.clear();
  }
  return out;
}

std::optional<std::vector<SaveStore::Entry>> SaveStore::Inspect(const SaveSettings& i_settings) {
  const std::string& name = i_settings.path;
  if (!CheckName(name)) return std::nullopt;
  const fs::path path = FilePath(name);
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return std::nullopt;
  // Anything SQLite would have to repair or convert first is reported, never touched.
  if (!AcceptableFile(path) || !RollbackJournalFormat(path) || HotJournalBeside(path)) {
    Debug::Log("Save File Not Inspected : " + name + " : not a save file as it stands");
    return std::nullopt;
  }
  int rc = SQLITE_OK;
  const DbPtr db = OpenRaw(path, SQLITE_OPEN_READONLY, rc);
  if (!db) {
    Debug::Log("Save File Not Inspected : " + name + " : " + sqlite3_errstr(rc));
    return std::nullopt;
  }
  std::string error;
  if (Validate(db.get(), error) != Check::Ok) {
    Debug::Log("Save File Not Inspected : " + name + " : " + (error.empty() ? "not a save file" : error));
    return std::nullopt;
  }
  std::vector<Entry> entries;
  {
    // Finalized before the error is read: finalizing is what hands a failed step's message on.
    const StmtPtr st = Prepare(db.get(), kStmtSql[kAll], rc);
    if (st) rc = CollectEntries(name, st.get(), entries);
  }
  if (rc == SQLITE_DONE) return entries;
  Debug::Log("Save File Not Inspected : " + name + " : " + ErrorText(db.get(), rc));
  return std::nullopt;
}

bool SaveStore::RestoreBackup(const std::string& i_fileName) {
  if (!CheckName(i_fileName)) return false;
  Store& s = S();
  if (auto it = s.files.find(i_fileName); it != s.files.end() && it->second.db) {
    CloseConnection(it->second);
    Forget(i_fileName);
  }
  const fs::path path = FilePath(i_fileName);
  const fs::path bak = WithSuffix(path, ".bak");
  s.backupDue.erase(path.string());
  s.seen.insert(path.string());
  std::error_code ec;
  if (!fs::is_regular_file(bak, ec)) {
    Debug::Log("Save Backup Missing : " + i_fileName);
    return false;
  }
  // The backup is checked like any save file before the file is touched.
  std::string error;
  int rc = SQLITE_OK;
  const DbPtr src = AcceptableFile(bak) ? OpenRaw(bak, SQLITE_OPEN_READONLY, rc) : nullptr;
  if (!src || Validate(src.get(), error) != Check::Ok) {
    if (error.empty()) error = src || rc == SQLITE_OK ? "backup is damaged" : sqlite3_errstr(rc);
    Debug::Log("Save Backup Failed : " + i_fileName + " : " + error);
    return false;
  }
  // A journal beside the file belongs to the file it replaces: let SQLite play a hot one back
  // now; one that stays could not be played back and moves aside with its file.
  if (fs::exists(path, ec)) {
    if (const DbPtr db = OpenRaw(path, SQLITE_OPEN_READWRITE, rc)) Exec(db.get(), "SELECT count(*) FROM sqlite_schema");
  }
  if (HotJournalBeside(path)) MoveAside(i_fileName);
  // The copy goes to a temporary file and then takes the name.
  const bool ok = CopyDatabase(src.get(), path, WithSuffix(path, ".restore.tmp"), error);
  if (!ok) Debug::Log("Save Backup Failed : " + i_fileName + " : " + error);
  return ok;
}

void SaveStore::CloseAll() {
  Store& s = S();
  for (auto it = s.files.begin(); it != s.files.end();) {
    if (it->second.db) CloseConnection(it->second);
    if (it->second.depth == 0) it = s.files.erase(it);
    else ++it;
  }
  s.seen.clear();
  s.backupDue.clear();
}

SaveStore::Transaction::Transaction(const SaveSettings& i_settings) : _path(i_settings.path) {
  if (!CheckName(_path)) return;
  ++S().files[_path].depth;
  _open = true;
}

bool SaveStore::Transaction::Commit() {
  if (!_open || _done) return false;
  _done = true;
  auto it = S().files.find(_path);
  if (it == S().files.end()) return false;
  File& f = it->second;
  if (f.failed) {
    RollBack(f);
    return false;
  }
  if (f.depth > 1 || !f.inTxn) return true;  // an inner scope, or nothing was written
  const int rc = StepOnce(f.stmt[kCommit].get());
  if (rc != SQLITE_DONE) {
    Fail(_path, f, rc);
    return false;
  }
  f.inTxn = false;
  return true;
}

SaveStore::Transaction::~Transaction() {
  if (!_open) return;
  auto it = S().files.find(_path);
  if (it == S().files.end()) return;
  File& f = it->second;
  if (!_done) {
    // Left without Commit: nothing of the whole nest of scopes is kept.
    RollBack(f);
    if (f.depth > 1) f.failed = true;
  }
  if (--f.depth == 0) {
    if (f.inTxn) RollBack(f);  // only when the outermost scope was left uncommitted
    f.failed = false;
    Forget(_path);
  }
}

}  // namespace wf
