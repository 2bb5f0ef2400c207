#pragma once
// The player's coins: what a reward, a bonus or a saved purse adds up to. A purse saturates at
// the type's maximum rather than wrapping round to a debt, and is never below nothing.
#include <cstdint>

namespace rules {

// `coins` plus `amount`, kept within 0 and the largest 32-bit count.
int32_t addCoins(int32_t coins, int64_t amount);

}  // namespace rules
