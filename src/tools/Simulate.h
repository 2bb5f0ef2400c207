#pragma once
// The balance simulator behind `triad simulate`: seeded battles of the real battle scene,
// headless and undrawn, with the AutoPlayer on the heroes' side, and the figures per level.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "state/catalogue/Catalogue.h"
#include "tools/MenuPlayer.h"

class RUK_GameMaster;

namespace tools {

// The simulator plays the game's own frames of 1/60 s. Where nothing moves (no flight, walk or
// turn under way, no hero to play, every death and count settled) only a wait can change the
// state, so it steps at once to the frame of 1/60 s in which the next wait falls due: the
// rules see the same states at the same times as in frame-by-frame play.
inline constexpr float kSimStep = 1.0f / 60.0f;

// A battle in which no one's health has changed for this many turns is a stalemate (no side can
// reach the other): it ends there, unfinished.
inline constexpr int kStalemateTurns = 100;

struct BattleSetup {
    int level = 0;
    std::vector<int> party{1, 2, 3};
    uint64_t seed = 1;
    int heroLevel = 0;  // 0: the heroes as a new game has them
    // At heroLevel, the points a player would have had by then, spent this way.
    SkillPolicy skills = SkillPolicy::ArmourIntellect;
    // A new game's player shops before the battle by this policy (heroes excepted).
    ShopPolicy shop = ShopPolicy::Heroes;
    // The inventory to fight with; none: a new game's.
    std::optional<std::vector<int32_t>> inventory;
    bool skipQuietFrames =
        true;                 // false: every frame is stepped (to check that it changes nothing)
    double timeLimit = 1200;  // seconds of game time; a battle still going then is unfinished
};

struct BattleOutcome {
    bool finished = false;
    bool victory = false;
    int turns = 0;         // turns begun, heroes' and enemies'
    double time = 0;       // game seconds from the first frame to the outcome
    float healthLeft = 0;  // the party's health at the end over its maximum, 0 to 1
    int heroesLost = 0;
    int frames = 0;  // world steps taken
};

// A world of the simulator's battles: the game's scenes and a game master that starts as a new
// game's and keeps the progress from battle to battle, as the game's single instance does.
class SimWorld {
public:
    SimWorld(const Catalogue& catalogue, uint64_t seed);
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    RUK_GameMaster& gameMaster() { return *m_gm; }
    engine::World& world() { return m_world; }

    // Hands the level and the party over as the level select does, loads the battle and plays
    // it to its end with the AutoPlayer. Throws std::runtime_error when the level select would
    // refuse the level or the party.
    BattleOutcome play(int level, const std::vector<int>& party, bool skipQuietFrames = true,
                       double timeLimit = 1200);
    // After a won battle: the victory window's exit, which pays the reward (doubled when the
    // player watches the offered video). False, paying nothing, when the battle was not won.
    bool collect(bool watchVideo);

private:
    int m_flights = 0;  // outlives the world, whose projectiles count it down as they go
    engine::World m_world;
    RUK_GameMaster* m_gm = nullptr;
};

// One battle. Throws std::runtime_error when the level or the party is not in the catalogue.
BattleOutcome simulateBattle(const Catalogue& catalogue, const BattleSetup& setup);

// The seed of run `run` of level `level`: every battle has its own, so any split of the
// battles over workers gives the same figures.
uint64_t battleSeed(uint64_t seed, int level, int run);

// The Wilson score interval at 95% for `wins` out of `runs`.
struct Interval {
    double low = 0, high = 0;
};
Interval winInterval(int wins, int runs);

struct SimOptions {
    std::vector<int> levels;  // level indexes, in the order to report them
    std::vector<int> party{1, 2, 3};
    int runs = 100;
    uint64_t seed = 1;
    int jobs = 1;
    int heroLevel = 0;
    SkillPolicy skills = SkillPolicy::ArmourIntellect;
    ShopPolicy shop = ShopPolicy::Heroes;
    std::optional<std::vector<int32_t>> stock;  // filled by simulate: the shop policy's potions
    // Called in the parent process after each battle that ends, with the count done so far.
    std::function<void(int done, int total)> progress;
};

struct LevelFigures {
    int level = 0;
    int section = 0;
    LevelType type = LevelType::normal;
    int runs = 0;
    int wins = 0;
    int unfinished = 0;
    Interval interval;
    double winRate = 0, turns = 0, time = 0, healthLeft = 0, heroesLost = 0;  // means
    std::vector<std::string> flags;
};

struct SimReport {
    SimOptions options;
    std::vector<LevelFigures> levels;
};

// Runs options.runs battles of every level asked for. Throws std::runtime_error naming a bad
// level or hero, or a worker process that failed.
SimReport simulate(const Catalogue& catalogue, const SimOptions& options);

// The designed curve: within a map section each level is no easier than the one before it,
// and a boss level is harder than the levels on either side. A level is "easier" than another
// only when their 95% intervals do not overlap, so chance alone raises no flag; a boss is
// flagged unless it is shown harder than each neighbour the same way (not when neither was
// ever won: the party cannot tell them apart). Fills `flags`.
void flagCurve(std::vector<LevelFigures>& levels);

std::string reportText(const SimReport& report);
nlohmann::ordered_json reportJson(const SimReport& report);

const char* levelTypeName(LevelType type);

}  // namespace tools
