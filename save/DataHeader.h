// The header of every save file: its name, its version (the key "fileVer") and the settings
// record every store call for the file takes. A file counts as present only when it exists
// and holds "fileVer".
#pragma once

#include <memory>
#include <string>

#include "platform/SaveStore.h"

namespace wf {

class DataHeader {
 public:
  explicit DataHeader(std::string i_fileName, float i_fileVer = 0.1f);

  bool LoadHeader();
  // Writes "fileVer"; false when the write failed.
  bool SaveHeader();
  void RestoreBackup();

  float FileVersion() const { return _fileVer; }
  const SaveSettings* Settings() const { return _settings.get(); }
  const std::string& FileName() const { return _fileName; }
  // The settings record, created on first use.
  const SaveSettings& Use();

 private:
  void InitSetting();
  std::unique_ptr<SaveSettings> _settings;
  float _fileVer = 0.1f;
  std::string _fileName;
};

}  // namespace wf
