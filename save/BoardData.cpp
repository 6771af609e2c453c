#include "save/BoardData.h"

#include <algorithm>
#include <vector>

#include "board/Cell.h"
#include "board/CellManager.h"
#include "board/WordBlock.h"
#include "core/GameManager.h"
#include "core/InitManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "save/SaveKeys.h"

namespace wf {
namespace {
const std::vector<std::string> kBlockPrefixes = {"wx_", "wy_", "wc_", "wi_", "ws_"};

// No game runs longer than this, and no game gathers a gauge near the bound: values beyond them
// were never written by one.
constexpr float kTimeLimitMax = 24 * 60 * 60;
constexpr float kItemGaugeMax = 1e6f;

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
  const RecordData* records = InitManager::GetRecordData();
  if (records && SaveStore::KeyExists("records", s) && SaveStore::Load("records", std::int32_t{0}, s) < records->Count()) {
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
    if (!InRange(SaveStore::Load("wc_" + n, std::int32_t{0}, s), 0, static_cast<std::int32_t>(BlockColor::Brown))) return "wc_" + n;
    if (!InRange(SaveStore::Load("wi_" + n, std::int32_t{0}, s), 0, static_cast<std::int32_t>(ItemType::BoomColor))) return "wi_" + n;
  }
  return {};
}

bool BoardData::LoadInfo() {
  GameManager* game = GameManager::Instance();
  if (!game || !_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  const std::int32_t level = SaveStore::Load("level", std::int32_t{1}, s);
  // The game being resumed had the extra words of every level it passed; open them again, in
  // level order, before the stored level applies its own.
  if (const DataTableStore* data = InitManager::Data())
    for (std::int32_t lv = 1; lv < level && lv <= 20; ++lv)
      if (const LevelInfo* row = data->GetRow<LevelInfo>(lv); row && !row->openWord().empty()) game->LoadWordList(row->openWord());
  game->_curLevel = level;
  game->InitLevel();
  game->_gameTime = SaveStore::Load("time", 0.0f, s);
  game->_gameTimeMax = SaveStore::Load("timeMax", 0.0f, s);
  game->_score = SaveStore::Load("score", std::int32_t{0}, s);
  game->_totalChar = SaveStore::Load("totalchar", std::int32_t{0}, s);
  game->_combo = SaveStore::Load("combo", std::int32_t{0}, s);
  game->_comboSum = SaveStore::Load("combosum", std::int32_t{0}, s);
  game->_itemGauge = SaveStore::Load("itemgauge", 0.0f, s);
  return true;
}

bool BoardData::LoadBlock() {
  GameManager* game = GameManager::Instance();
  CellManager* board = CellManager::Instance();
  if (!_header.LoadHeader()) return false;
  const SaveSettings& s = _header.Use();
  const std::int32_t count = SaveStore::Load("count", std::int32_t{0}, s);
  if (count <= 0) return false;
  if (!game || !board) return false;
  const std::int32_t held = std::min(count, IndexedEntriesBound(s, kBlockPrefixes));
  std::vector<StoredBlock> blocks;
  for (std::int32_t i = 0; i < held; ++i) {
    auto b = LoadWordBlock(i);
    // Two entries for one cell: the first one stays.
    if (b && std::none_of(blocks.begin(), blocks.end(), [&](const StoredBlock& o) { return o.x == b->x && o.y == b->y; }))
      blocks.push_back(std::move(*b));
  }
  // Every word shows on one block at most. Each stored word is claimed before any block is made,
  // so a block that needs a free word cannot draw one that a later entry stores; a word already
  // claimed (or in use) gives the later entry a free word instead.
  std::vector<WordRef> claimed(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].word.empty()) continue;
    const auto it = std::find_if(game->_listWord.begin(), game->_listWord.end(),
                                 [&](const WordRef& w) { return w->_word == blocks[i].word; });
    if (it != game->_listWord.end() && !(*it)->_mark) {
      claimed[i] = *it;
      (*it)->_mark = true;
    }
  }
  game->_isRestoringBoard = true;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const StoredBlock& b = blocks[i];
    if (claimed[i]) claimed[i]->_mark = false;  // block creation marks it again
    WordBlock* block = game->CreateNewBlock(b.x, b.y, b.color, claimed[i] ? b.word : std::string());
    if (block) block->SetItem(b.item);
  }
  game->_isRestoringBoard = false;
  Debug::Log("Board Data is Loaded");
  return true;
}

std::optional<BoardData::StoredBlock> BoardData::LoadWordBlock(std::int32_t i_index) {
  const CellManager* board = CellManager::Instance();
  const SaveSettings& s = _header.Use();
  const std::string n = std::to_string(i_index);
  const std::int32_t x = SaveStore::Load("wx_" + n, std::int32_t{0}, s);
  const std::int32_t y = SaveStore::Load("wy_" + n, std::int32_t{0}, s);
  const std::int32_t color = SaveStore::Load("wc_" + n, std::int32_t{0}, s);
  const std::int32_t item = SaveStore::Load("wi_" + n, std::int32_t{0}, s);
  std::string word = SaveStore::LoadString("ws_" + n, "", s);
  const Cell* cell = board ? board->GetCell(x, y) : nullptr;
  if (!cell) {
    Debug::Log("Cell is Outside : " + std::to_string(x) + ", " + std::to_string(y));
    return std::nullopt;
  }
  if (cell->_isBlocked) {
    Debug::Log("Cell is Blocked");
    return std::nullopt;
  }
  // A live block there already (blocks of the game before are going) keeps its cell.
  if (const WordBlock* there = cell->_block.Get(); there && !there->gameObject()->IsDestroying()) return std::nullopt;
  StoredBlock b;
  b.x = x;
  b.y = y;
  b.color = color >= 0 && color <= 7 ? color : 0;
  b.item = item >= 0 && item <= 3 ? static_cast<ItemType>(item) : ItemType::None;
  b.word = std::move(word);
  return b;
}

bool BoardData::Save() {
  const GameManager* game = GameManager::Instance();
  if (!game) return false;
  const SaveSettings& s = _header.Use();
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("saved", true, s);
  SaveStore::Save("level", game->_curLevel, s);
  SaveStore::Save("time", game->_gameTime, s);
  SaveStore::Save("timeMax", game->_gameTimeMax, s);
  SaveStore::Save("score", game->_score, s);
  SaveStore::Save("totalchar", game->_totalChar, s);
  SaveStore::Save("combo", game->_combo, s);
  SaveStore::Save("combosum", game->_comboSum, s);
  SaveStore::Save("itemgauge", game->_itemGauge, s);
  if (const RecordData* records = InitManager::GetRecordData()) SaveStore::Save("records", records->Count(), s);
  // During a start countdown no block on the board belongs to this game (the frozen blocks of
  // the game before wait there for the fill); a resumed game's own blocks are still the file's
  // entries then, and stay.
  const CellManager* board = game->_cellManager.Get();
  const bool counting = board && board->_initTime > 0;
  const std::int32_t n = counting ? 0 : static_cast<std::int32_t>(game->_listBlock.size());
  if (n >= 1) {
    SaveStore::Save("count", n, s);
    for (std::int32_t i = 0; i < n; ++i) SaveWordBlock(i, game->_listBlock[static_cast<std::size_t>(i)].Get());
  }
  const bool ok = tx.Commit();
  if (ok) Debug::Log("Board Data is Saved");
  return ok;
}

void BoardData::SaveWordBlock(std::int32_t i_index, const WordBlock* i_block) {
  if (!i_block) return;
  const Cell* cell = i_block->_cell.Get();
  const SaveSettings& s = _header.Use();
  const std::string n = std::to_string(i_index);
  SaveStore::Save("wx_" + n, cell ? cell->_x : 0, s);
  SaveStore::Save("wy_" + n, cell ? cell->_y : 0, s);
  SaveStore::Save("wc_" + n, static_cast<std::int32_t>(i_block->_color), s);
  SaveStore::Save("wi_" + n, static_cast<std::int32_t>(i_block->_itemType), s);
  SaveStore::Save("ws_" + n, i_block->_word ? i_block->_word->_word : std::string(), s);
}

bool BoardData::Delete() {
  const SaveSettings& s = _header.Use();
  // The block entries go with the snapshot, so no later snapshot of another game (one saved
  // with an empty board) can bring them back.
  std::vector<std::string> blockKeys;
  for (const auto& e : SaveStore::Entries(s))
    if (e.key == "count" || IsIndexedKey(e.key, kBlockPrefixes)) blockKeys.push_back(e.key);
  SaveStore::Transaction tx(s);
  _header.SaveHeader();
  SaveStore::Save("saved", false, s);
  for (const auto& key : blockKeys) SaveStore::Remove(key, s);
  const bool ok = tx.Commit();
  Debug::Log(ok ? "Board Data is Deleted" : "Board Data Delete Failed");
  return ok;
}

}  // namespace wf
