#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

// One seedable generator for every random choice, so a seed and an input script replay a game.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Uniform whole number in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Uniform float in [min, max].
    float rangeFloat(float min, float max);
    // Tests queue the values the next draws return (each still clamped into its range).
    void queue(std::initializer_list<int> values) { m_queued.insert(m_queued.end(), values); }
    uint64_t seed() const { return m_seed; }

private:
    std::mt19937_64 m_gen;
    uint64_t m_seed = 1;
    std::deque<int> m_queued;
};

}  // namespace engine
