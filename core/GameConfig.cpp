#include "GameConfig.h"

#include <cmath>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunState.h"
#include "platform/Scene.h"

namespace wf {
namespace {

struct Cache {
  std::unique_ptr<GameConfig> config;
  int loads = 0;
  bool failed = false;
  int failedInScene = 0;  // the engine's scene-load count when the last read failed
};

// Which scene load the app is in; 0 with no engine running.
int SceneLoadNow() { return SceneManager::LoadCount(); }

// A new run reads the configuration again (a test may point the data folder elsewhere).
Cache& TheCache() {
  static Cache c = [] {
    RunState::Register("GameConfig", [] { TheCache() = Cache{}; });
    return Cache{};
  }();
  return c;
}

void LogBadValue(const char* i_key) { Debug::Log(std::string("GameConfig Bad Value : ") + i_key); }

// The value must also lie within [i_min, i_max]: sizes and speeds far outside what a board can
// use would hang or break the game (a row count of 2147483647 walks the restacking for ever).
void ReadFloat(const nlohmann::json& i_json, const char* i_key, float& io_value, float i_min, float i_max) {
  const auto it = i_json.find(i_key);
  if (it == i_json.end()) return;
  if (it->is_number()) {
    const float v = static_cast<float>(it->get<double>());
    if (std::isfinite(v) && v >= i_min && v <= i_max) {
      io_value = v;
      return;
    }
  }
  LogBadValue(i_key);
}

void ReadInt(const nlohmann::json& i_json, const char* i_key, std::int32_t& io_value, std::int32_t i_min, std::int32_t i_max) {
  const auto it = i_json.find(i_key);
  if (it == i_json.end()) return;
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(i_max) && static_cast<std::int64_t>(v) >= i_min) {
      io_value = static_cast<std::int32_t>(v);
      return;
    }
  } else if (it->is_number_integer()) {
    const auto v = it->get<std::int64_t>();
    if (v >= i_min && v <= i_max) {
      io_value = static_cast<std::int32_t>(v);
      return;
    }
  }
  LogBadValue(i_key);
}

// A picture list takes only strings, at most kMaxPictures of bounded length; any other entry
// refuses the whole list (a dropped entry would shift every later colour onto the wrong picture).
void ReadNames(const nlohmann::json& i_json, const char* i_key, std::vector<std::string>& io_value) {
  const auto it = i_json.find(i_key);
  if (it == i_json.end()) return;
  if (it->is_array()) {
    std::vector<std::string> names;
    bool ok = true;
    for (const auto& e : *it) {
      if (!e.is_string() || names.size() >= GameConfig::kMaxPictures ||
          e.get_ref<const std::string&>().size() > GameConfig::kMaxNameBytes) {
        ok = false;
        break;
      }
      names.push_back(e.get<std::string>());
    }
    if (ok) {
      io_value = std::move(names);
      return;
    }
  }
  LogBadValue(i_key);
}

}  // namespace

std::optional<GameConfig> GameConfig::FromJson(const nlohmann::json& i_json) {
  if (!i_json.is_object()) return std::nullopt;
  GameConfig c;
  ReadFloat(i_json, "_blockFallSpeed", c._blockFallSpeed, kMinFallSpeed, kMaxFallSpeed);
  ReadFloat(i_json, "_initTime", c._initTime, 0, kMaxSeconds);
  ReadInt(i_json, "_boradWidthMax", c._boradWidthMax, 1, kMaxBoardCells);
  ReadInt(i_json, "_boradHeightMax", c._boradHeightMax, 1, kMaxBoardCells);
  ReadNames(i_json, "_sprBlock", c._sprBlock);
  ReadFloat(i_json, "_itemBpnusTime", c._itemBpnusTime, 0, kMaxSeconds);
  ReadNames(i_json, "_sprItem", c._sprItem);
  ReadNames(i_json, "_sprSelect", c._sprSelect);
  return c;
}

GameConfig* GameConfig::Instance() {
  Cache& cache = TheCache();
  if (cache.config) return cache.config.get();
  // Every block asks for the configuration each frame: a file that failed is read again only
  // once the next scene loads, not thousands of times a minute.
  const int scene = SceneLoadNow();
  if (cache.failed && cache.failedInScene == scene) return nullptr;
  ++cache.loads;
  // Read and parse here rather than through Resources::LoadJson so that a failure is one line.
  std::optional<GameConfig> loaded;
  if (const auto file = Resources::Resolve(kResourceName, {".json"}))
    if (const auto text = Resources::ReadFile(*file, 1u << 20))
      loaded = FromJson(nlohmann::json::parse(*text, nullptr, false));  // a parse failure is not an object
  if (!loaded) {
    Debug::Log("GameConfig Load Failed");
    cache.failed = true;
    cache.failedInScene = scene;
    return nullptr;
  }
  cache.failed = false;
  cache.config = std::make_unique<GameConfig>(std::move(*loaded));
  return cache.config.get();
}

int GameConfig::LoadCount() { return TheCache().loads; }

}  // namespace wf
