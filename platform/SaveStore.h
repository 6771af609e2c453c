// The key-value save store: one SQLite database per save file in the save folder, one table of
// key, type and value. Loads answer a default when the file or the key is missing or the stored
// value has another type. A damaged file counts as absent and is moved aside. Writes of one
// owner's save run inside one transaction (Transaction), so a save is all-or-nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wf {

// The per-file settings record: which file a call addresses (a bare file name).
struct SaveSettings {
  std::string path;
};

class SaveStore {
 public:
  using Value = std::variant<bool, std::int32_t, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // The folder the save files live in (created on the first write).
  static void SetFolder(std::filesystem::path i_folder);
  static const std::filesystem::path& Folder();

  // Stores the value under the key, replacing an earlier one and keeping every other key; creates
  // the file when missing. False (with one debug-log line) when the write failed.
  static bool Save(const std::string& i_key, bool i_value, const SaveSettings& i_settings);
  static bool Save(const std::string& i_key, std::int32_t i_value, const SaveSettings& i_settings);
  static bool Save(const std::string& i_key, float i_value, const SaveSettings& i_settings);
  static bool Save(const std::string& i_key, const std::string& i_value, const SaveSettings& i_settings);
  static bool Save(const std::string& i_key, const char* i_value, const SaveSettings& i_settings) {
    return Save(i_key, std::string(i_value), i_settings);
  }

  // Removes the key (and its value) from the file; true when the key is gone, also when the file
  // or the key was missing (a missing file is not made). Part of the open Transaction, like Save.
  static bool Remove(const std::string& i_key, const SaveSettings& i_settings);

  // Moves a file its owner found damaged (a value no game writes) aside, as the store does with a
  // file it cannot read: one log line "Save File Damaged : <file> : <reason>", then the file is
  // renamed to "<file>.damaged-N", so the next load finds no file and the next save starts clean.
  // Not inside a Transaction of the file (refused with a log line).
  static void SetAside(const SaveSettings& i_settings, const std::string& i_reason);

  // The stored value, or the default when the file or key is missing or holds another type.
  static bool Load(const std::string& i_key, bool i_default, const SaveSettings& i_settings);
  static std::int32_t Load(const std::string& i_key, std::int32_t i_default, const SaveSettings& i_settings);
  static float Load(const std::string& i_key, float i_default, const SaveSettings& i_settings);
  static std::string LoadString(const std::string& i_key, const std::string& i_default, const SaveSettings& i_settings);
  // The stored value; none when the file or key is missing or the value is no such number (a
  // value of another type or one that cannot be read: one log line, as Load). For the callers
  // to whom an unreadable value is no value at all, not a zero.
  static std::optional<std::int32_t> LoadInt(const std::string& i_key, const SaveSettings& i_settings);
  static std::optional<float> LoadFloat(const std::string& i_key, const SaveSettings& i_settings);

  // No side effect on the disk beyond moving a damaged file aside: never creates a file.
  static bool KeyExists(const std::string& i_key, const SaveSettings& i_settings);
  static bool FileExists(const SaveSettings& i_settings);

  // Replaces the file by the backup copy taken from its last version that loaded cleanly.
  static bool RestoreBackup(const std::string& i_fileName);

  // Every key of a file with its stored value, in key order (scripted runs and tests).
  static std::vector<Entry> Entries(const SaveSettings& i_settings);
  // The same through a read-only connection of its own, for looking without touching: nothing
  // on the disk changes, whatever the file is. None (with one log line) when the file is not a
  // save file as it stands (foreign, damaged, or with a journal to play back); none without a
  // line when there is no such file.
  static std::optional<std::vector<Entry>> Inspect(const SaveSettings& i_settings);

  // Closes every open file (tests, and before the save folder changes).
  static void CloseAll();

  // All writes of one file made while the scope lives form one transaction: Commit makes them
  // durable together; a scope left without Commit, or with a failed write inside, changes
  // nothing. Scopes of the same file nest: only the outermost one commits.
  class Transaction {
   public:
    explicit Transaction(const SaveSettings& i_settings);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // True when every write of the scope reached the disk.
    bool Commit();

   private:
    std::string _path;
    bool _open = false;
    bool _done = false;
  };
};

}  // namespace wf
