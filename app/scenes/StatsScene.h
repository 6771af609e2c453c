// "Stats": the stats screen — the progress chart with its choices, the letter heatmap on the
// keyboard's layout, the slowest letters and most-missed words, the totals, the filter and the
// way back.
#pragma once

namespace wf {

void RegisterStatsScene();

}  // namespace wf
