// The game's tuning: block fall speed, the first level's time, the board's largest size, the
// block, item and selection pictures. Read once from the JSON resource "GameConfig"; the keys are
// the field names. A missing key keeps the default below; a key of the wrong type or outside its
// range below is logged and keeps the default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace wf {

class GameConfig {
 public:
  static constexpr const char* kResourceName = "GameConfig";

  GameConfig() = default;

  // The ranges a read value must lie in. A board has at most a few dozen cells on a side; a
  // fall speed of 0 would leave blocks hanging, a huge one skips cells.
  static constexpr float kMinFallSpeed = 0.01f;
  static constexpr float kMaxFallSpeed = 10000;       // world units per second squared
  static constexpr float kMaxSeconds = 3600;          // the countdown, the time-bonus item
  static constexpr std::int32_t kMaxBoardCells = 64;  // on one side
  static constexpr std::size_t kMaxPictures = 64;     // in one picture list
  static constexpr std::size_t kMaxNameBytes = 256;   // one picture name

  // The configuration, loaded on first use and kept. When the resource is missing or is not a
  // JSON object: one line "GameConfig Load Failed", none, and it is read again at the first call
  // after the next scene load (not before: blocks ask for it every frame). A new run forgets it.
  static GameConfig* Instance();
  // How many times Instance() has read the resource in this run.
  static int LoadCount();

  // A configuration from a parsed JSON object; none when it is not an object (not logged here).
  static std::optional<GameConfig> FromJson(const nlohmann::json& i_json);

  float blockFallSpeed() const { return _blockFallSpeed; }
  float initTime() const { return _initTime; }
  std::int32_t boradWidthMax() const { return _boradWidthMax; }
  std::int32_t boradHeightMax() const { return _boradHeightMax; }
  const std::vector<std::string>& sprBlock() const { return _sprBlock; }
  float itemBpnusTime() const { return _itemBpnusTime; }
  const std::vector<std::string>& sprItem() const { return _sprItem; }
  const std::vector<std::string>& sprSelect() const { return _sprSelect; }

 private:
  float _blockFallSpeed = 10;           // world units per second squared
  float _initTime = 4;                  // seconds
  std::int32_t _boradWidthMax = 7;      // cells
  std::int32_t _boradHeightMax = 6;     // cells
  std::vector<std::string> _sprBlock;   // one picture per block colour
  float _itemBpnusTime = 10;            // seconds the time-bonus item adds
  std::vector<std::string> _sprItem;    // the item pictures
  std::vector<std::string> _sprSelect;  // one selection picture per block colour
};

}  // namespace wf
