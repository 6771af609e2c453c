#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "core/GameConfig.h"
#include "fuzz/FuzzInputs.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/services/LocalGameServices.h"
#include "save/SocialManager.h"
#include "services/AdsOperatorMain.h"
#include "platform/headless/HeadlessBackend.h"

namespace fs = std::filesystem;

namespace wf {
namespace {

enum Broken {
  kConfigOutOfRange = 1 << 0,   // a configuration value outside the range the game can use
  kPicturesOverLimit = 1 << 1,  // a picture list longer, or a name longer, than allowed
  kNoLeaderboard = 1 << 2,      // the leaderboard identifier is empty
  kBoardNameUnfit = 1 << 3,     // the leaderboard screen would name the board with nothing or too much
};

// Both ends are allowed; NaN and infinities fail.
bool Within(float i_v, float i_min, float i_max) { return std::isfinite(i_v) && i_v >= i_min && i_v <= i_max; }

bool NamesFit(const std::vector<std::string>& i_names) {
  if (i_names.size() > GameConfig::kMaxPictures) return false;
  for (const std::string& n : i_names)
    if (n.size() > GameConfig::kMaxNameBytes) return false;
  return true;
}

}  // namespace

int FuzzJsonData(const std::uint8_t* i_data, std::size_t i_size) {
  Debug::SetEcho(false);
  const fs::path oldRoot = Resources::Root();
  const fs::path root = FuzzScratchFolder() / "settings";
  std::error_code ec;
  fs::create_directories(root, ec);
  for (const char* name : {"GameConfig.json", "AdsOperator.json", "GameServices.json"}) {
    std::ofstream out(root / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(i_data), static_cast<std::streamsize>(i_size));
  }
  // A new run on this data folder: it forgets what the last input left in the caches.
  EngineOptions o;
  o.dataDir = root;
  o.seed = 1;
  o.seedGiven = true;
  auto engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60), o);

  int broken = 0;
  if (const GameConfig* c = GameConfig::Instance()) {
    if (!Within(c->blockFallSpeed(), GameConfig::kMinFallSpeed, GameConfig::kMaxFallSpeed) ||
        !Within(c->initTime(), 0, GameConfig::kMaxSeconds) || !Within(c->itemBpnusTime(), 0, GameConfig::kMaxSeconds) ||
        c->boradWidthMax() < 1 || c->boradWidthMax() > GameConfig::kMaxBoardCells || c->boradHeightMax() < 1 ||
        c->boradHeightMax() > GameConfig::kMaxBoardCells)
      broken |= kConfigOutOfRange;
    if (!NamesFit(c->sprBlock()) || !NamesFit(c->sprItem()) || !NamesFit(c->sprSelect())) broken |= kPicturesOverLimit;
  }
  volatile std::size_t sink = 0;
  if (const AdsOperatorMain* ads = AdsOperatorMain::Instance())
    sink = sink + ads->_gameID.size() + ads->_admobID.size() + ads->_otherAdsID.size() + ads->_isTestMode;
  if (GPGSIds::leaderboard_score().empty()) broken |= kNoLeaderboard;
  const std::string boardName = LocalGameServices::BoardName(GPGSIds::leaderboard_score());
  if (boardName.empty() || boardName.size() > LocalGameServices::kMaxNameBytes) broken |= kBoardNameUnfit;

  engine.reset();
  Resources::SetRoot(oldRoot);
  Debug::Clear();
  return broken;
}

}  // namespace wf
