// A fault-injecting SQLite VFS for crash and disk-failure tests of the save files. It wraps the
// "unix" VFS and counts the operations that change the disk: xWrite, xTruncate and xSync of any
// file, and xDelete of the VFS. It can kill the process right before operation n (in a forked
// child: see RunKilledChild), or make operation n fail, once or from n on.
//
//   FaultVfs::Install();               // default VFS from now on (closes the store's files)
//   FaultVfs::FailAt(3, SQLITE_FULL);   // the third disk operation reports a full disk
//   ... save ...
//   FaultVfs::Injected();              // how many operations were made to fail
//   FaultVfs::Uninstall();
//
// A connection keeps the VFS it was opened with, so Install and Uninstall close the store's
// connections (SaveStore::CloseAll) and the next call reopens them through the right one.
#pragma once

#include <functional>

namespace wf::test {

class FaultVfs {
 public:
  // The exit status of a process killed by KillAt.
  static constexpr int kKilledExitCode = 86;

  static void Install();
  static void Uninstall();
  static bool Installed();

  // Back to counting only, from zero.
  static void Reset();
  // _exit(kKilledExitCode) right before disk operation n (1 = the first after the call).
  static void KillAt(long i_n);
  // Disk operation n (and with i_persistent every later one) fails without touching the disk.
  // i_code is SQLITE_FULL (a full disk) or an SQLITE_IOERR code (an I/O error). xWrite answers
  // i_code itself; the other operations answer their own I/O error (SQLITE_IOERR_FSYNC,
  // SQLITE_IOERR_TRUNCATE, SQLITE_IOERR_DELETE), as a full disk shows up there too.
  static void FailAt(long i_n, int i_code, bool i_persistent = false);

  // Disk operations counted since Reset (failed and killed ones included).
  static long Count();
  // Operations made to fail since Reset.
  static long Injected();
};

// Installs the fault VFS for a scope.
class FaultVfsScope {
 public:
  FaultVfsScope() { FaultVfs::Install(); }
  ~FaultVfsScope() { FaultVfs::Uninstall(); }
  FaultVfsScope(const FaultVfsScope&) = delete;
  FaultVfsScope& operator=(const FaultVfsScope&) = delete;
};

// Runs i_body in a forked child and waits for it: the child's exit status (0 when i_body returned,
// kKilledExitCode when a KillAt point was reached, 128 + n for a signal n, -1 when fork failed).
// Close the store's connections before (SQLite connections must not cross a fork).
int RunKilledChild(const std::function<void()>& i_body);

}  // namespace wf::test
