#include "save/BoardData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "board/CellManager.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/Log.h"
#include "save/ReplayStore.h"
#include "save/SaveKeys.h"

namespace wf {
namespace {
const std::vector<std::string> kBlockPrefixes = {"wx_", "wy_", "wc_", "wi_", "ws_"};

// No game runs longer than this, and no game gathers a gauge near the bound: values beyond them
// were never written by one.
constexpr float kTimeLimitMax = 24 * 60 * 60;
constexpr float kItemGaugeMax = 1e6f;

std::string HashText(std::string_view i_bytes) {
  StateHasher h;
  h.Bytes(i_bytes.data(), i_bytes.size());
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.Value()));
  return text;
}

bool IsReplayFile(const std::string& i_name) {
  return i_name == BoardData::kReplayFiles[0] || i_name == BoardData::kReplayFiles[1];
}

// The highest level the level table has a row for (20 without a table).
std::int32_t LastLevel() {
  const DataTableStore* data = InitManager::Data();
  std::int32_t last = 0;
  if (data)
    for (const LevelInfo* row : data->GetRows<LevelInfo>()) last = std::max(last, row->Key());
  return last > 0 ? last : 20;
}
}  // namespace

BoardData::BoardData() : _header("board.dat", 0.1f) {}

bool BoardData::IsSaved() {
  if (!_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  if (!SaveStore::Load("saved", false, s)) return false;
  // Every game that ends adds a record; a snapshot taken before the last record was added belongs
  // to a game that has ended since (its clearing failed): it is never resumed, and is cleared now.
  // A count that cannot be read tells nothing either way, as a snapshot without one.
  const RecordData* records = InitManager::GetRecordData();
  if (const std::optional<std::int32_t> taken = records ? SaveStore::LoadInt("records", s) : std::nullopt;
      taken && *taken < records->Count()) {
    Debug::Log("Board Data is Stale");
    Delete();
    return false;
  }
  // A snapshot holding a value no game writes would give a game without a level row or one that
  // never ends: it is not resumed, and the file is set aside like any damaged file.
  if (const std::string key = DamagedKey(); !key.empty()) {
    SaveStore::SetAside(s, key + " out of range");
    return false;
  }
  return true;
}

std::string BoardData::DamagedKey() {
  const SaveSettings& s = _header.Use();
  if (!InRange(SaveStore::Load("level", std::int32_t{1}, s), 1, LastLevel())) return "level";
  const float limit = SaveStore::Load("timeMax", 0.0f, s);
  if (!InRange(limit, 0.0f, kTimeLimitMax)) return "timeMax";
  if (!InRange(SaveStore::Load("time", 0.0f, s), 0.0f, limit)) return "time";
  for (const char* key : {"score", "totalchar", "combo", "combosum"})
    if (SaveStore::Load(key, std::int32_t{0}, s) < 0) return key;
  if (!InRange(SaveStore::Load("itemgauge", 0.0f, s), 0.0f, kItemGaugeMax)) return "itemgauge";
  const std::int32_t held = std::min(SaveStore::Load("count", std::int32_t{0}, s), IndexedEntriesBound(s, kBlockPrefixes));
  for (std::int32_t i = 0; i < held; ++i) {
    const std::string n = std::to_string(i);
    if (!InRange(SaveStore::Load("wc_" + n, std::int32_t{0}, s), 0, static_cast<std::int32_t>(BlockColor::Brown)))
      return "wc_" + n;
    if (!InRange(SaveStore::Load("wi_" + n, std::int32_t{0}, s), 0, static_cast<std::int32_t>(ItemType::BoomColor)))
      return "wi_" + n;
  }
  return {};
}

bool BoardData::LoadInfo() {
  GameManager* game = GameManager::Instance();
  if (!game || !_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  GameSnapshot snapshot;
  snapshot.level = SaveStore::Load("level", std::int32_t{1}, s);
  // The level is set up before the values that replace what its set-up gives are read.
  game->ResumeLevel(snapshot.level);
  snapshot.time = SaveStore::Load("time", 0.0f, s);
  snapshot.timeMax = SaveStore::Load("timeMax", 0.0f, s);
  snapshot.score = SaveStore::Load("score", std::int32_t{0}, s);
  snapshot.totalChar = SaveStore::Load("totalchar", std::int32_t{0}, s);
  snapshot.combo = SaveStore::Load("combo", std::int32_t{0}, s);
  snapshot.comboSum = SaveStore::Load("combosum", std::int32_t{0}, s);
  snapshot.itemGauge = SaveStore::Load("itemgauge", 0.0f, s);
  // How the game was typed (absent from snapshots of before they were kept: counted from zero).
  // A count that is there but cannot be read is no zero: the game's counts are lost.
  TypingStats::Counts& typing = snapshot.typing;
  bool unreadable = false;
  const auto count = [&](const char* i_key) {
    if (const std::optional<std::int32_t> v = SaveStore::LoadInt(i_key, s)) return *v;
    unreadable = unreadable || SaveStore::KeyExists(i_key, s);
    return std::int32_t{0};
  };
  typing.lettersTyped = count("typedchar");
  typing.lettersAccepted = count("acceptchar");
  typing.wrongSubmits = count("misscount");
  typing.backspaces = count("backcount");
  if (const std::optional<float> v = SaveStore::LoadFloat("misstime", s)) typing.missTime = *v;
  else unreadable = unreadable || SaveStore::KeyExists("misstime", s);
  typing.sources = count("inputs");
  typing.lost = SaveStore::Load("typinglost", false, s);
  if (SaveStore::KeyExists("lettertime", s) && !TypingStats::LettersFromText(SaveStore::LoadString("lettertime", "", s), typing))
    Debug::Log("Board Data : lettertime unreadable, letter times counted from now");
  if (unreadable) {
    Debug::Log("Board Data : typing counts unreadable, counted from now");
    typing = TypingStats::Counts{};
    typing.lost = true;
  }
  game->ResumeInfo(snapshot);
  return true;
}

bool BoardData::LoadBlock() {
  GameManager* game = GameManager::Instance();
  if (!_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, s);
  if (count <= 0) return false;
  if (!game || !CellManager::Instance()) return false;  // no board to bring them back on
  const std::int32_t held = std::min(count, IndexedEntriesBound(s, kBlockPrefixes));
  // Each entry is weighed as it is read, so what the log says about it follows its reading.
  std::vector<GameSnapshot::Block> blocks;
  for (std::int32_t i = 0; i < held; ++i)
    if (GameSnapshot::Block b = LoadWordBlock(i); game->CanResumeBlock(b)) blocks.push_back(std::move(b));
  game->ResumeBlocks(blocks);
  Debug::Log("Board Data is Loaded");
  return true;
}

GameSnapshot::Block BoardData::LoadWordBlock(std::int32_t i_index) {
  const SaveSettings& s = _header.Use();
  const std::string n = std::to_string(i_index);
  GameSnapshot::Block b;
  b.x = SaveStore::Load("wx_" + n, std::int32_t{0}, s);
  b.y = SaveStore::Load("wy_" + n, std::int32_t{0}, s);
  const std::int32_t color = SaveStore::Load("wc_" + n, std::int32_t{0}, s);
  const std::int32_t item = SaveStore::Load("wi_" + n, std::int32_t{0}, s);
  b.word = SaveStore::LoadString("ws_" + n, "", s);
  b.color = color >= 0 && color <= 7 ? static_cast<BlockColor>(color) : BlockColor::None;
  b.item = item >= 0 && item <= 3 ? static_cast<ItemType>(item) : ItemType::None;
  return b;
}

bool BoardData::Save() {
  const GameManager* game = GameManager::Instance();
  if (!game) return false;
  const GameSnapshot snapshot = game->TakeSnapshot();
  const SaveSettings& s = _header.Use();
  const auto n = static_cast<std::int32_t>(snapshot.blocks.size());
  // A new game's snapshot taken in its start countdown has no blocks: it keeps none of those an
  // earlier file left either, or they would come back as this game's board, in colours its level
  // may not have. (A resumed game's own blocks, not back yet, stay as stored.)
  const std::vector<std::string> staleBlocks = n == 0 && !snapshot.blocksStored ? BlockKeys() : std::vector<std::string>{};
  // The replay so far goes to the file the stored snapshot does not name, before the snapshot
  // names it: a save cut short leaves the earlier snapshot with its own replay.
  std::string replayFile, replayHash;
  if (game->IsReplayKept()) {
    const std::string bytes = game->ReplaySoFar().Encode();
    const std::string named = SaveStore::LoadString("replayfile", "", s);
    const std::string name = named == kReplayFiles[0] ? kReplayFiles[1] : kReplayFiles[0];
    if (ReplayStore::WriteWhole(SaveStore::Folder() / name, bytes)) {
      replayFile = name;
      replayHash = HashText(bytes);
    }
  }
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("saved", true, s);
  SaveStore::Save("level", snapshot.level, s);
  SaveStore::Save("time", snapshot.time, s);
  SaveStore::Save("timeMax", snapshot.timeMax, s);
  SaveStore::Save("score", snapshot.score, s);
  SaveStore::Save("totalchar", snapshot.totalChar, s);
  SaveStore::Save("combo", snapshot.combo, s);
  SaveStore::Save("combosum", snapshot.comboSum, s);
  SaveStore::Save("itemgauge", snapshot.itemGauge, s);
  if (const RecordData* records = InitManager::GetRecordData()) SaveStore::Save("records", records->Count(), s);
  const TypingStats::Counts& typing = snapshot.typing;
  SaveStore::Save("typedchar", typing.lettersTyped, s);
  SaveStore::Save("acceptchar", typing.lettersAccepted, s);
  SaveStore::Save("misscount", typing.wrongSubmits, s);
  SaveStore::Save("backcount", typing.backspaces, s);
  SaveStore::Save("misstime", typing.missTime, s);
  SaveStore::Save("inputs", typing.sources, s);
  SaveStore::Save("lettertime", TypingStats::LettersToText(typing), s);
  SaveStore::Save("typinglost", typing.lost, s);
  SaveStore::Save("replayfile", replayFile, s);
  SaveStore::Save("replayhash", replayHash, s);
  for (const auto& key : staleBlocks) SaveStore::Remove(key, s);
  if (n >= 1) {
    SaveStore::Save("count", n, s);
    for (std::int32_t i = 0; i < n; ++i) {
      if (const auto& b = snapshot.blocks[static_cast<std::size_t>(i)]) SaveWordBlock(i, *b);
      // An entry whose block has gone reads as an empty one, never as what an earlier
      // snapshot stored there.
      else
        for (const std::string& prefix : kBlockPrefixes) SaveStore::Remove(prefix + std::to_string(i), s);
    }
  }
  const bool ok = tx.Commit();
  if (ok) Debug::Log("Board Data is Saved");
  return ok;
}

std::vector<std::string> BoardData::BlockKeys() {
  std::vector<std::string> keys;
  for (const auto& e : SaveStore::Entries(_header.Use()))
    if (e.key == "count" || IsIndexedKey(e.key, kBlockPrefixes)) keys.push_back(e.key);
  return keys;
}

void BoardData::SaveWordBlock(std::int32_t i_index, const GameSnapshot::Block& i_block) {
  const SaveSettings& s = _header.Use();
  const std::string n = std::to_string(i_index);
  SaveStore::Save("wx_" + n, i_block.x, s);
  SaveStore::Save("wy_" + n, i_block.y, s);
  SaveStore::Save("wc_" + n, static_cast<std::int32_t>(i_block.color), s);
  SaveStore::Save("wi_" + n, static_cast<std::int32_t>(i_block.item), s);
  SaveStore::Save("ws_" + n, i_block.word, s);
}

bool BoardData::Delete() {
  const SaveSettings& s = _header.Use();
  // The block entries go with the snapshot, so no later snapshot of another game can bring
  // them back.
  const std::vector<std::string> blockKeys = BlockKeys();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("saved", false, s);
  SaveStore::Save("replayfile", std::string(), s);
  SaveStore::Save("replayhash", std::string(), s);
  for (const auto& key : blockKeys) SaveStore::Remove(key, s);
  const bool ok = tx.Commit();
  Debug::Log(ok ? "Board Data is Deleted" : "Board Data Delete Failed");
  if (ok)
    for (const char* name : kReplayFiles) {
      std::error_code ec;
      std::filesystem::remove(SaveStore::Folder() / name, ec);
    }
  return ok;
}

std::optional<Replay> BoardData::LoadReplay() {
  if (!_header.LoadHeader()) return std::nullopt;
  const SaveSettings& s = _header.Use();
  const std::string name = SaveStore::LoadString("replayfile", "", s);
  if (name.empty()) return std::nullopt;
  const auto bytes = IsReplayFile(name) ? ReplayStore::ReadFile(SaveStore::Folder() / name, Replay::kMaxFileBytes) : std::nullopt;
  std::string why = "unreadable";
  std::optional<Replay> soFar;
  if (bytes && HashText(*bytes) != SaveStore::LoadString("replayhash", "", s)) why = "not the snapshot's";
  else if (bytes) soFar = Replay::Decode(*bytes, &why);
  if (!soFar) Debug::Log("Board Data : the replay so far is " + why);
  return soFar;
}

}  // namespace wf
