/*
 * Passes scores, games, achievements and sign-in requests to the active game services client,
 * which is looked up afresh on each call. Results come back through callbacks that mostly just
 * log, so the reporting methods tell their caller nothing about success. The one value kept here
 * is the leaderboard id, read from the settings on first use and cached until a new run resets it.
 */
#include "save/SocialManager.h"

#include <optional>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunState.h"
#include "platform/services/GameServices.h"
#include "save/ReplayStore.h"

namespace wf {

// The reference points into the cache, which a new run empties, so a caller that needs the id for
// longer must copy it.
const std::string& GPGSIds::leaderboard_score() {
  static std::optional<std::string> cached;
  if (!cached) {
    // A new run reads the setting again.
    RunState::Register("GPGSIds", [] { cached.reset(); });
    const auto settings = Resources::LoadJson("GameServices");
    // Each test guards the next: the value is read as text only once the key is known to be there
    // and to hold text. An empty text counts as no setting.
    if (settings && settings->is_object() && settings->contains("leaderboard_score") &&
        (*settings)["leaderboard_score"].is_string() && !(*settings)["leaderboard_score"].get<std::string>().empty()) {
      cached = (*settings)["leaderboard_score"].get<std::string>();
    } else {
      Debug::Log(std::string("GameServices : no leaderboard_score setting, using ") + kFallbackLeaderboard);
      cached = kFallbackLeaderboard;
    }
  }
  return *cached;
}

bool SocialManager::Init() {
  GameServicesClient& client = GameServicesClient::Active();
  client.SetDebugLogging(true);
  client.Activate();
  return true;
}

void SocialManager::ReportScore(std::int32_t i_score, const std::string& i_board) {
  GameServicesClient::Active().ReportScore(static_cast<std::int64_t>(i_score), i_board, [](bool i_success) {
    Debug::Log(i_success ? "Reported score successfully" : "Failed to report score");
  });
}

void SocialManager::ReportGame(std::int32_t i_score, const std::string& i_board, const std::string& i_mode,
                               const std::string& i_replay) {
  // A game without a replay passes an empty path, not the bare folder.
  const std::filesystem::path file = i_replay.empty() ? std::filesystem::path() : ReplayStore::Folder() / i_replay;
  GameServicesClient::Active().ReportGame(static_cast<std::int64_t>(i_score), i_board, i_mode, file, [](bool i_success) {
    Debug::Log(i_success ? "Reported score successfully" : "Failed to report score");
  });
}

void SocialManager::UnlockAchievement(const std::string& i_id) {
  // The id is captured by copy, since the caller's string may be gone when the callback runs.
  GameServicesClient::Active().UnlockAchievement(i_id, [i_id](bool i_success) {
    Debug::Log((i_success ? "Reported achievement successfully : " : "Failed to report achievement : ") + i_id);
  });
}

void SocialManager::AutoLogin(SignInDone i_done) {
  GameServicesClient& client = GameServicesClient::Active();
  // A player already signed in starts nothing here, and i_done is then not called.
  if (!client.IsSignedIn()) client.SignIn(std::move(i_done));
}

void SocialManager::SignIn(SignInDone i_done) {
  GameServicesClient& client = GameServicesClient::Active();
  // As in AutoLogin, i_done goes only to a sign-in started here; the difference is the log line.
  if (client.IsSignedIn()) Debug::Log("is authenticated");
  else client.SignIn(std::move(i_done));
}

void SocialManager::ShowLeaderboardUI() {
  GameServicesClient& client = GameServicesClient::Active();
  if (!client.IsSignedIn()) {
    Debug::Log("ShowLeaderboardUI - not authenticated");
    // The client is captured by reference, so it has to outlive the pending sign-in.
    client.SignIn([&client](bool i_success) {
      if (i_success) {
        client.ShowLeaderboard();
        Debug::Log("ShowLeaderboardUI - Reauthenticate - ShowLeaderboardUI");
      } else {
        Debug::Log("ShowLeaderboardUI - Reauthenticate - Fail");
      }
    });
  }
  Debug::Log("ShowLeaderboardUI - ShowLeaderboard");
  client.ShowLeaderboard();
}

}  // namespace wf
