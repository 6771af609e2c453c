/*
 * Puts a layer between SQLite and the real VFS that can end the process or return an error at a
 * chosen disk-changing operation. Open gives a file the method table below, whose write, truncate
 * and sync entries ask Intercept first, as does the VFS's Delete; the other calls are passed on to
 * the real file or VFS. Intercept decides from one process-wide State, which KillAt and FailAt arm
 * and Reset disarms. RunKilledChild forks, so a kill ends only the child and the test can read its
 * exit status.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/SaveStore.h"

namespace wf::test {
namespace {

enum class Mode { Count, Kill, Fail };
enum class Op { Write, Truncate, Sync, Delete };

// SQLite keeps a pointer to vfs while it is registered, so the state lives in a function static
// and is never moved.
struct State {
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  bool installed = false;
  Mode mode = Mode::Count;
  long at = 0;
  int code = SQLITE_IOERR_WRITE;
  bool persistent = false;
  long count = 0;
  long injected = 0;
};

State& St() {
  static State s;
  return s;
}

// The error for an operation, or SQLITE_OK to let it through. Counts it.
int Intercept(Op i_op) {
  State& s = St();
  // Counted in every mode and before the decision, so the first operation is 1 and refused ones
  // take a number too.
  const long n = ++s.count;
  // _exit skips destructors, exit handlers and stdio flushing, so SQLite cannot roll back or tidy
  // its files; what was already written stays, as after a crash.
  if (s.mode == Mode::Kill && n == s.at) _exit(FaultVfs::kKilledExitCode);
  // With at = 3, operations 1 and 2 pass and 3 fails; 4 passes again unless persistent is set,
  // when it and all later ones fail.
  if (s.mode != Mode::Fail || n < s.at || (n > s.at && !s.persistent)) return SQLITE_OK;
  ++s.injected;
  switch (i_op) {
    case Op::Write: return s.code;
    case Op::Truncate: return SQLITE_IOERR_TRUNCATE;
    case Op::Sync: return SQLITE_IOERR_FSYNC;
    case Op::Delete: return SQLITE_IOERR_DELETE;
  }
  return SQLITE_IOERR;
}

// Our file: the methods below, followed in memory by the real VFS's own file.
struct FaultFile {
  // Must stay the first member: SQLite only knows the sqlite3_file pointer, and Real casts it back
  // to FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  const int rc = Intercept(Op::Write);
  return rc != SQLITE_OK ? rc : Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  const int rc = Intercept(Op::Truncate);
  return rc != SQLITE_OK ? rc : Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  const int rc = Intercept(Op::Sync);
  return rc != SQLITE_OK ? rc : Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* o) { return Real(f)->pMethods->xFileSize(Real(f), o); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* o) { return Real(f)->pMethods->xCheckReservedLock(Real(f), o); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** p) {
  const auto* m = Real(f)->pMethods;
  // Shared-memory methods exist from version 2 of the method table, so an older real table must
  // not be read that far.
  return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(Real(f), i, sz, ext, p) : SQLITE_IOERR_SHMMAP;
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) {
  const auto* m = Real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(Real(f), off, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void ShmBarrier(sqlite3_file* f) {
  const auto* m = Real(f)->pMethods;
  if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del) {
  const auto* m = Real(f)->pMethods;
  return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(Real(f), del) : SQLITE_OK;
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
  const auto* m = Real(f)->pMethods;
  // A null pointer with SQLITE_OK tells SQLite that no mapping is available, and it reads through
  // xRead instead.
  if (m->iVersion >= 3 && m->xFetch) return m->xFetch(Real(f), o, n, p);
  *p = nullptr;
  return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  const auto* m = Real(f)->pMethods;
  return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(Real(f), o, p) : SQLITE_OK;
}

// Version 3 promises SQLite the shared-memory and fetch entries; the order must match the fields
// of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* real = static_cast<sqlite3_vfs*>(v->pAppData);
  auto* ff = reinterpret_cast<FaultFile*>(f);
  // The real file starts right after the FaultFile, in the extra bytes that Install asks for in
  // szOsFile.
  ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
  // Zeroed so that pMethods reads as null below if the real xOpen fails before setting it.
  std::memset(ff->real, 0, static_cast<std::size_t>(real->szOsFile));
  const int rc = real->xOpen(real, name, ff->real, flags, outFlags);
  // SQLite calls xClose exactly when pMethods is set, so follow the real file.
  f->pMethods = ff->real->pMethods ? &kMethods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs* v, const char* name, int syncDir) {
  // Asked before the real delete, so deleting a file that does not exist counts as well.
  const int rc = Intercept(Op::Delete);
  auto* real = static_cast<sqlite3_vfs*>(v->pAppData);
  return rc != SQLITE_OK ? rc : real->xDelete(real, name, syncDir);
}

sqlite3_vfs* R(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }
int Access(sqlite3_vfs* v, const char* n, int f, int* o) { return R(v)->xAccess(R(v), n, f, o); }
int FullPathname(sqlite3_vfs* v, const char* n, int sz, char* o) { return R(v)->xFullPathname(R(v), n, sz, o); }
void* DlOpen(sqlite3_vfs* v, const char* n) { return R(v)->xDlOpen(R(v), n); }
void DlError(sqlite3_vfs* v, int n, char* o) { R(v)->xDlError(R(v), n, o); }
void (*DlSym(sqlite3_vfs* v, void* h, const char* s))(void) { return R(v)->xDlSym(R(v), h, s); }
void DlClose(sqlite3_vfs* v, void* h) { R(v)->xDlClose(R(v), h); }
int Randomness(sqlite3_vfs* v, int n, char* o) { return R(v)->xRandomness(R(v), n, o); }
int Sleep(sqlite3_vfs* v, int us) { return R(v)->xSleep(R(v), us); }
int CurrentTime(sqlite3_vfs* v, double* o) { return R(v)->xCurrentTime(R(v), o); }
int GetLastError(sqlite3_vfs* v, int n, char* o) { return R(v)->xGetLastError(R(v), n, o); }
int CurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* o) { return R(v)->xCurrentTimeInt64(R(v), o); }

}  // namespace

void FaultVfs::Install() {
  State& s = St();
  if (s.installed) return;
  SaveStore::CloseAll();
  // Filled in once and kept through Uninstall, so a later Install only registers it again.
  if (!s.real) {
    s.real = sqlite3_vfs_find("unix");
    if (!s.real) s.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& v = s.vfs;
    v.iVersion = 2;
    // SQLite allocates this many bytes per file: with a FaultFile of 16 and a real size of 120,
    // 136.
    v.szOsFile = static_cast<int>(sizeof(FaultFile)) + s.real->szOsFile;
    v.mxPathname = s.real->mxPathname;
    v.zName = "wf-fault";
    v.pAppData = s.real;
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xDlOpen = DlOpen;
    v.xDlError = DlError;
    v.xDlSym = DlSym;
    v.xDlClose = DlClose;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    v.xGetLastError = GetLastError;
    v.xCurrentTimeInt64 = CurrentTimeInt64;
  }
  if (sqlite3_vfs_register(&s.vfs, 1) != SQLITE_OK) {
    std::fputs("FaultVfs: cannot register the VFS\n", stderr);
    std::abort();
  }
  s.installed = true;
  Reset();
}

void FaultVfs::Uninstall() {
  State& s = St();
  if (!s.installed) return;
  // Open files still call through this VFS, so they are closed before it is unregistered. The
  // Reset at the end also clears Injected, which must be read earlier.
  SaveStore::CloseAll();
  sqlite3_vfs_unregister(&s.vfs);
  s.installed = false;
  Reset();
}

bool FaultVfs::Installed() { return St().installed; }

// Leaves code alone: it is read only in Fail mode, and FailAt sets it each time.
void FaultVfs::Reset() {
  State& s = St();
  s.mode = Mode::Count;
  s.at = 0;
  s.persistent = false;
  s.count = 0;
  s.injected = 0;
}

void FaultVfs::KillAt(long i_n) {
  // Comes first, since it puts the mode back to Count and would disarm a kill set before it.
  Reset();
  St().mode = Mode::Kill;
  St().at = i_n;
}

void FaultVfs::FailAt(long i_n, int i_code, bool i_persistent) {
  Reset();
  State& s = St();
  s.mode = Mode::Fail;
  s.at = i_n;
  s.code = i_code;
  s.persistent = i_persistent;
}

long FaultVfs::Count() { return St().count; }
long FaultVfs::Injected() { return St().injected; }

int RunKilledChild(const std::function<void()>& i_body) {
  // Output still buffered at the fork would be copied into the child and could appear twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    try {
      i_body();
    } catch (...) {
      // Leaves without unwinding into the test runner, whose remaining tests would otherwise run
      // in the child too.
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  // A signal can interrupt the wait with EINTR while the child is still running, so only other
  // errors give up.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by signal 9 gives 137, apart from the 0, 2 and kKilledExitCode exits.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace wf::test
