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
    // Raw numbers drawn since the last reseed: with the seed, the generator's whole state, so
    // a replay can start a battle from the very draw the recorded one started from.
    uint64_t draws() const { return m_draws; }
    void restore(uint64_t seed, uint64_t draws);

private:
    uint64_t next() {
        ++m_draws;
        return m_gen();
    }
    std::mt19937_64 m_gen;
    uint64_t m_seed = 1;
    uint64_t m_draws = 0;
    std::deque<int> m_queued;
};

}  // namespace engine
