#include "engine/Random.h"

#include <algorithm>

namespace engine {

void Random::reseed(uint64_t seed) {
    m_seed = seed;
    m_gen.seed(seed);
    m_draws = 0;
    m_queued.clear();
}

void Random::restore(uint64_t seed, uint64_t draws) {
    reseed(seed);
    m_gen.discard(draws);
    m_draws = draws;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    if (!m_queued.empty()) {
        int v = m_queued.front();
        m_queued.pop_front();
        return std::clamp(v, min, maxExclusive - 1);
    }
    // Our own mapping rather than std::uniform_int_distribution, whose draws differ between
    // standard libraries: replays must match on every machine.
    uint64_t span = uint64_t(int64_t(maxExclusive) - min);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do x = next();
    while (x >= limit);
    return int(int64_t(min) + int64_t(x % span));
}

float Random::rangeFloat(float min, float max) {
    double u = double(next() >> 11) * (1.0 / double(1ull << 53));
    return float(min + (max - min) * u);
}

}  // namespace engine
