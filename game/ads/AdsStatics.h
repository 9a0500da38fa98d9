#pragma once

/// Sets every process-wide value of the ad layer back to its launch value: the configuration
/// holder and manager references, the reward and skip slots, the memory-tier flags. Belongs in
/// the game's one reset of its statics.
void resetAdsStatics();
