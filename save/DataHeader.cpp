/*
 * Gates a save file's loads on its version key and stamps that key on saves, building the shared
 * settings record on first need.
 */
#include "save/DataHeader.h"

#include "platform/Log.h"

namespace wf {

DataHeader::DataHeader(std::string i_fileName, float i_fileVer) : _fileVer(i_fileVer), _fileName(std::move(i_fileName)) {}

void DataHeader::InitSetting() {
  if (_settings) return;
  _settings = std::make_unique<SaveSettings>();
  _settings->path = _fileName;
}

const SaveSettings& DataHeader::Use() {
  InitSetting();
  return *_settings;
}

bool DataHeader::LoadHeader() {
  InitSetting();
  if (!SaveStore::FileExists(*_settings)) {
    Debug::Log("Save File Exist : False");
    return false;
  }
  if (!SaveStore::KeyExists("fileVer", *_settings)) return false;
  // The stored version replaces the constructor's, so a later SaveHeader writes back the version
  // just read.
  _fileVer = SaveStore::Load("fileVer", 0.1f, *_settings);
  return true;
}

bool DataHeader::SaveHeader() {
  InitSetting();
  return SaveStore::Save("fileVer", _fileVer, *_settings);
}

void DataHeader::RestoreBackup() {
  // Works from the file name alone, so no settings record is needed.
  if (SaveStore::RestoreBackup(_fileName)) Debug::Log("Backup restored.");
  else Debug::Log("Backup could not be restored as no backup exists.");
}

}  // namespace wf
