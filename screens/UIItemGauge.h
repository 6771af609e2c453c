// Marks the item gauge of the top bar; the bar itself fills it.
#pragma once

#include "platform/Component.h"

namespace wf {

class UIItemGauge : public Component {};

}  // namespace wf
