#include "screens/UIItemGauge.h"
