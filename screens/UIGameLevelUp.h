// The level-up banner: it shows when the level rises and takes itself away two seconds later.
#pragma once

#include "platform/Component.h"

namespace wf {

class UIGameLevelUp : public Component {
 public:
  void OnEnable() override;
};

}  // namespace wf
