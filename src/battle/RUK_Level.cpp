#include "battle/RUK_Level.h"

// FIXME: paying a victory (coins, experience, level-ups, unlock, loot, save) is still missing.
// Until win detection exists no battle is won, so paying nothing is what every exit earns.
void RUK_Level::addRewards(int) {}
