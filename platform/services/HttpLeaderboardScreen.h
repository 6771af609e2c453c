// The online leaderboard over the game: three tabs (ALL, TODAY, THIS WEEK), each with the top
// ten, the player's own rank and the players around it, and a line saying when a board is still
// loading, cannot be reached or holds no score yet, so it is never blank. Left and Right (or a
// tap on a tab) switch the tab; Escape or CLOSE closes it.
#pragma once

#include "platform/Component.h"

namespace wf {

class GameObject;
class HttpGameServices;

class HttpLeaderboardScreen : public Component {
 public:
  static constexpr int kSortingOrder = 40;
  static constexpr const char* kTabNames[] = {"TabAll", "TabToday", "TabWeek"};
  static constexpr const char* kTabLabels[] = {"ALL", "TODAY", "THIS WEEK"};

  static GameObject* Build(HttpGameServices& io_services);
  void Awake() override;
  // Draws the shown tab's board as the services hold it now.
  void Fill();

  HttpGameServices* _services = nullptr;
};

}  // namespace wf
