#include "state/rules/Coins.h"

#include <algorithm>
#include <limits>

namespace rules {

int32_t addCoins(int32_t coins, int64_t amount) {
    // Both fit in 64 bits with room to spare, so the sum itself cannot overflow.
    const int64_t sum = int64_t(coins) + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
    return int32_t(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace rules
