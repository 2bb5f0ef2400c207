/*
 * Plays battles without a screen, many per level if asked, and turns their outcomes into win
 * rates, averages and warnings about the difficulty curve. simulate checks the options and works
 * out the potion stock, then simulateWith plays one battle per level and run, in this process or
 * in workers, and gathers the figures. Each of those battles goes through simulateBattle, which
 * builds a SimWorld of its own, so the battles share no game state and their order does not
 * matter. flagCurve then compares the finished figures, and reportText and reportJson print the
 * same report in two forms.
 */
#include "tools/Simulate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_SpellBoard.h"
#include "battle/rules/Outcome.h"
#include "engine/NavAgent.h"
#include "scenes/BattleScene.h"
#include "state/RUK_GameMaster.h"
#include "state/Services.h"
#include "tools/AutoPlayer.h"
#include "tools/BattleWorld.h"
#include "tools/MenuPlayer.h"
#include "tools/Workers.h"

namespace tools {

// There is no default case, so a compiler that checks enum switches can point out a new level
// type; "?" answers for a value outside the enum. Both reports use these names.
const char* levelTypeName(LevelType type) {
    switch (type) {
        case LevelType::normal:
            return "normal";
        case LevelType::miniBoss:
            return "miniBoss";
        case LevelType::boss:
            return "boss";
    }
    return "?";
}

namespace {

// Counts the spells in flight: one lives on each projectile from its making to its end.
class Flight : public engine::Component {
public:
    // The count goes up and down with the component's life, so a projectile removed for whatever
    // reason is counted out. The integer is held by reference and must outlive the components.
    explicit Flight(int& count) : m_count(count) { ++m_count; }
    ~Flight() override { --m_count; }

private:
    int& m_count;
};

// Every template that flies gets a Flight, so the simulator knows without looking at every
// component whether a spell is on its way.
void countFlights(engine::World& world, const Catalogue& catalogue, int& count) {
    for (const auto& [name, look] : catalogue.prefabs) {
        if (look.kind != PrefabLook::Kind::projectile) continue;
        // The builder is fetched before the name is registered again and is copied into the new
        // one, which calls it and then adds the Flight. Names with no builder yet are passed over,
        // so this has to run after the templates are registered.
        engine::World::PrefabBuilder build = world.prefabBuilder(name);
        if (!build) continue;
        world.registerPrefab(name, [build, &count](engine::World& w) -> engine::Object& {
            engine::Object& o = build(w);
            o.add<Flight>(count);
            return o;
        });
    }
}

// Nothing that frame handlers move or settle is under way, so a longer frame would leave the
// rules' state as a run of 1/60 s frames would.
bool quiet(const RUK_Battle& battle, const RUK_Level& level, int flights) {
    // The first gate: it must be the player's turn, in an undecided level, with no projectile in
    // the air.
    if (!battle.isTurn || level.levelFinalized || flights > 0) return false;
    int heroes = 0, enemies = 0;
    for (const RUK_HeroBoard* c : battle.charBoardList) {
        if (!c) continue;  // taken out of the battle
        if (c->myNav && c->myNav->walking()) return false;
        if (c->isMove || c->velocity != 0) return false;
        // Health and the alive flag disagree for as long as a death has not been dealt with. That
        // is left to normal frames, as are values above their maximum.
        if (c->isAlive != (c->health > 0)) return false;
        if (c->health > c->maxHealth || c->mana > c->maxMana) return false;
        // Turning towards its target: the rotation carries the point a spell leaves from.
        if (c->isAlive && c->isSpell && c->target) return false;
        // A shield that is used up but still present is waiting to be taken away.
        if (c->shieldDamage <= 0 && c->shield && !c->isShield) return false;
        if (c->isAlive) ++(c->type == HeroType::Hero ? heroes : enemies);
    }
    // The level keeps its own counters. If they differ from the heads counted here, some change
    // has not reached the level yet.
    if (heroes != level.heroAliveCounter || enemies != level.enemyAliveCounter) return false;
    // The level decides on these counts in its next frame.
    return rules::levelOutcome(heroes, enemies, level.levelFinalized) == rules::Outcome::Undecided;
}

}  // namespace

// The generator is seeded before the game master starts, so whatever is drawn during the start
// already depends on the seed. The flights are hooked in last, once the templates exist.
SimWorld::SimWorld(const Catalogue& catalogue, uint64_t seed) {
    m_world.log.setEcho(false);
    m_world.random.reseed(seed);
    m_gm = &startGameMaster(m_world, catalogue, kSimStep, Files::Untouched);
    countFlights(m_world, catalogue, m_flights);
}

// Steps the world with AutoPlayer's input until the level is decided, the time limit is reached or
// kStalemateTurns turns pass without a change in health. Throws when the level or party is
// refused. The game master stays as it is between calls, so several battles can follow one another
// in one SimWorld.
BattleOutcome SimWorld::play(int levelIndex, const std::vector<int>& party, bool skipQuietFrames,
                             double timeLimit) {
    std::string error = scenes::prepareBattle(m_world, levelIndex, party);
    if (!error.empty()) throw std::runtime_error(error);
    m_world.loadSceneNow("MAIN");

    const float frame = kSimStep;
    RUK_Battle* battle = findBattle(m_world);
    RUK_Level* level = battle->levelManager;
    AutoPlayer player;
    BattleOutcome out;
    const double start = m_world.time.time;
    // One number over all combatants is enough to notice progress, as only a change in the sum
    // matters and not its size.
    auto healthSum = [&] {
        float sum = 0;
        const rules::BattleView v = battle->view();
        for (const rules::Combatant& c : v.combatants()) sum += c.health;
        return sum;
    };
    float lastHealth = healthSum();
    int lastChange = 0;
    while (!level->levelFinalized && m_world.time.time - start < timeLimit &&
           player.turns() - lastChange < kStalemateTurns) {
        // The player is asked first, because idle() must speak of this frame: a frame with
        // something to press keeps its normal length.
        engine::Input in = player.next(m_world);
        float dt = frame;
        if (skipQuietFrames && player.idle() && quiet(*battle, *level, m_flights)) {
            // The frame, counted from now, in which the next wait falls due (with the
            // engine's tolerance), as frame-by-frame play would reach it.
            double due = m_world.nextTimedEvent() - m_world.time.time - 1e-6;
            // With frames of 1/60 s and a wait due in 0.5 s, this is 0.499999 * 60 = 29.99994,
            // rounded up to 30 frames. Without the small tolerance a rounding error could make it
            // 31.
            double frames = std::ceil(due / double(frame));
            // At least one frame, so that time moves on even when the event is already due; at
            // most 600, so that a far-off event cannot make one enormous step.
            frames = std::clamp(frames, 1.0, 600.0);
            dt = float(frames * double(frame));
        }
        m_world.step(in, dt);
        // Counts steps, so a stretch skipped in one go adds 1. The battle's length is taken from
        // the world's clock instead.
        ++out.frames;
        // A blow or a healing restarts the stalemate count, which is kept in turns and not in
        // seconds.
        if (float h = healthSum(); h != lastHealth) {
            lastHealth = h;
            lastChange = player.turns();
        }
    }

    out.finished = level->levelFinalized;
    nlohmann::json fields;
    level->dumpFields(fields);
    // A battle stopped by the time limit or a stalemate is never a victory, whatever the field
    // says.
    out.victory = out.finished && fields.value("victory", false);
    out.turns = player.turns();
    out.time = m_world.time.time - start;
    float health = 0, most = 0;
    const rules::BattleView v = battle->view();
    for (const rules::Combatant& c : v.heroes()) {
        // Health below zero counts as zero, so a heavy final blow does not eat into the others'
        // share. Heroes with 50, -20 and 100 of 100 each give 150 / 300 = 0.5.
        health += std::max(0.0f, c.health);
        most += c.maxHealth;
        if (!c.isAlive) ++out.heroesLost;
    }
    out.healthLeft = most > 0 ? health / most : 0;
    return out;
}

// Pays out a won battle into the game master, and returns false without touching it when there is
// no victory. To be called after play, while the battle's scene is still loaded.
bool SimWorld::collect(bool watchVideo) {
    RUK_Battle* battle = findBattle(m_world);
    if (!battle || !battle->levelManager) return false;
    RUK_Level& level = *battle->levelManager;
    nlohmann::json fields;
    level.dumpFields(fields);
    if (!fields.value("victory", false)) return false;
    // A player who watches the offered video: the network is taken to have one ready.
    if (watchVideo) {
        if (auto* ads = m_world.findComponent<AdsController>()) ads->adIsReady = true;
        // Comes before addRewards, which is handed multiplierReward as it stands at that moment.
        level.yesAddReward();
    }
    // What the victory window's exit pays, without loading the menu scene after it.
    level.addRewards(level.multiplierReward);
    // The party is emptied, so the next battle or menu visit starts with no hero selected.
    for (int32_t& h : m_gm->heroSelected) h = 0;
    return true;
}

BattleOutcome simulateBattle(const Catalogue& catalogue, const BattleSetup& setup) {
    SimWorld sim(catalogue, setup.seed);
    RUK_GameMaster& gm = sim.gameMaster();
    // Only the heroes of the party are raised. charData and charList are read at the same index,
    // so the two lists must keep the same order.
    if (setup.heroLevel > 0)
        for (size_t i = 0; i < gm.charData.size() && i < gm.charList.size(); ++i) {
            CharaterSave& c = gm.charData[i];
            if (std::find(setup.party.begin(), setup.party.end(), c.id) != setup.party.end())
                raiseHero(c, gm.charList[i], setup.heroLevel, setup.skills, setup.seed);
        }
    if (setup.heroLevel <= 0) {
        // A new game's player goes through the menu first: its points and its shopping (no
        // hero: the party is given).
        std::mt19937_64 random(setup.seed);
        // std::min caps the policy at Artifacts, which leaves out hero purchases only as long as
        // those policies come later in the enum.
        visitMenu(gm, setup.skills, std::min(setup.shop, ShopPolicy::Artifacts), random);
    }
    // A given inventory has the last word: it replaces whatever the menu visit bought. Slots it
    // does not reach stay 0, and items beyond the last slot are dropped.
    if (setup.inventory) {
        std::fill(gm.inventory.begin(), gm.inventory.end(), 0);
        for (size_t i = 0; i < setup.inventory->size() && i < gm.inventory.size(); ++i)
            gm.inventory[i] = (*setup.inventory)[i];
    }
    return sim.play(setup.level, setup.party, setup.skipQuietFrames, setup.timeLimit);
}

// The seed depends on these three numbers alone, so a battle can be repeated by itself and does
// not change with the number of workers.
uint64_t battleSeed(uint64_t seed, int level, int run) {
    // splitmix64 over the three numbers: neighbouring runs get unrelated seeds.
    auto mix = [](uint64_t z) {
        z += 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
    // Each number goes in after a full mix of the ones before it, so level 1, run 2 and level 2,
    // run 1 do not meet in the same seed. The casts go through 32 bits to keep a negative number
    // from filling the upper half.
    return mix(mix(mix(seed) ^ uint64_t(uint32_t(level))) ^ uint64_t(uint32_t(run)));
}

// The Wilson score interval, which stays sensible for few runs and for rates near 0 or 1. For 8
// wins in 10 runs it gives about 0.49 to 0.94. With no runs at all the answer is the whole range.
Interval winInterval(int wins, int runs) {
    if (runs <= 0) return {0, 1};
    const double z = 1.959963984540054, n = runs, p = wins / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // At the ends the bound is the end itself, not a rounding away from it.
    return {wins == 0 ? 0.0 : std::max(0.0, centre - half),
            wins == runs ? 1.0 : std::min(1.0, centre + half)};
}

namespace {

// One battle to play. The slot is kept, not the level number, so a level listed twice in the
// options gets two separate rows.
struct Task {
    int levelSlot;  // position in options.levels
    int run;
};

BattleSetup setupOf(const SimOptions& o, int level, int run) {
    BattleSetup s;
    s.level = level;
    s.party = o.party;
    s.seed = battleSeed(o.seed, level, run);
    s.heroLevel = o.heroLevel;
    s.skills = o.skills;
    s.shop = o.shop;
    // Heroes of a later level have bought their potions by then.
    if (o.heroLevel > 0) s.inventory = o.stock;
    return s;
}

}  // namespace

namespace {
SimReport simulateWith(const Catalogue& catalogue, const SimOptions& o);
}  // namespace

SimReport simulate(const Catalogue& catalogue, const SimOptions& o) {
    if (o.runs < 1) throw std::runtime_error("simulate: --runs must be at least 1");
    if (o.jobs < 1) throw std::runtime_error("simulate: --jobs must be at least 1");
    // Checked here because simulateWith uses the numbers as indices into levelsData without asking
    // again.
    for (int level : o.levels)
        if (level < 0 || size_t(level) >= catalogue.levelsData.size())
            throw std::runtime_error(fmt::format("level {} does not exist: levels are 0 to {}",
                                                 level, int(catalogue.levelsData.size()) - 1));
    if (o.heroLevel > int(catalogue.settings.gameMaster.maxLevel))
        throw std::runtime_error(
            fmt::format("simulate: --hero-level {} is over the heroes' cap: "
                        "levels are 1 to {}",
                        o.heroLevel, int(catalogue.settings.gameMaster.maxLevel)));
    // The caller's options are const, so the stock goes into a copy, worked out once for all
    // battles. A stock the caller had set is replaced.
    SimOptions withStock = o;
    withStock.stock = potionStock(catalogue.itemList, o.shop);
    return simulateWith(catalogue, withStock);
}

namespace {

SimReport simulateWith(const Catalogue& catalogue, const SimOptions& o) {
    // The party is checked once, by the battle's own rules, before any worker starts.
    {
        BattleSetup probe = setupOf(o, o.levels.empty() ? 0 : o.levels[0], 0);
        // With a limit of 0 the battle is prepared and loaded but its loop never runs, so a
        // refused party throws at once and costs no play.
        probe.timeLimit = 0;
        if (!o.levels.empty()) simulateBattle(catalogue, probe);
    }

    std::vector<Task> tasks;
    for (size_t l = 0; l < o.levels.size(); ++l)
        for (int r = 0; r < o.runs; ++r) tasks.push_back({int(l), r});
    // Sized in advance, so each outcome is stored at its task's index and the report is the same
    // in whatever order the battles end.
    std::vector<BattleOutcome> results(tasks.size());
    if (o.jobs == 1 || tasks.size() < 2) {
        for (size_t i = 0; i < tasks.size(); ++i) {
            results[i] = simulateBattle(
                catalogue, setupOf(o, o.levels[size_t(tasks[i].levelSlot)], tasks[i].run));
            if (o.progress) o.progress(int(i) + 1, int(tasks.size()));
        }
    } else {
        // The outcome is plain data: its bytes go over the pipe as they are.
        runInWorkers(
            o.jobs, tasks.size(),
            [&](size_t i) {
                // This copy works only while BattleOutcome holds plain values. A string or vector
                // member would send a pointer that means nothing in another process.
                const BattleOutcome r = simulateBattle(
                    catalogue, setupOf(o, o.levels[size_t(tasks[i].levelSlot)], tasks[i].run));
                return std::string(reinterpret_cast<const char*>(&r), sizeof r);
            },
            [&, done = 0](size_t i, const std::string& bytes) mutable {
                if (bytes.size() != sizeof(BattleOutcome))
                    throw std::runtime_error("a battle's outcome came back cut short");
                std::memcpy(&results[i], bytes.data(), sizeof(BattleOutcome));
                if (o.progress) o.progress(++done, int(tasks.size()));
            },
            "battles");
    }

    SimReport report;
    report.options = o;
    // The report can outlive the call, so it does not keep the caller's callback.
    report.options.progress = nullptr;
    const size_t sections = catalogue.levelInfo.size(), levels = catalogue.levelsData.size();
    for (size_t l = 0; l < o.levels.size(); ++l) {
        LevelFigures f;
        f.level = o.levels[l];
        // Levels are spread evenly over the map sections, as the battle launch does.
        f.section = sections ? int(std::min(sections - 1, size_t(f.level) * sections / levels)) : 0;
        f.type = catalogue.levelsData[size_t(f.level)].type;
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (tasks[i].levelSlot != int(l)) continue;
            const BattleOutcome& r = results[i];
            ++f.runs;
            f.wins += r.victory;
            // An unfinished battle counts as a run without a win, and its turns and time still
            // enter the averages.
            f.unfinished += !r.finished;
            f.turns += r.turns;
            f.time += r.time;
            f.healthLeft += r.healthLeft;
            f.heroesLost += r.heroesLost;
        }
        // Up to here the fields hold sums. Wins, runs and unfinished stay counts; the rest become
        // averages per battle.
        if (f.runs > 0) {
            f.winRate = double(f.wins) / f.runs;
            f.turns /= f.runs;
            f.time /= f.runs;
            f.healthLeft /= f.runs;
            f.heroesLost /= f.runs;
        }
        f.interval = winInterval(f.wins, f.runs);
        report.levels.push_back(f);
    }
    // Runs after the loop, because a level is compared with the one after it as well as the one
    // before.
    flagCurve(report.levels);
    return report;
}

}  // namespace

// Adds to each level's flags the places where the measured win rates go against the intended
// difficulty. Neighbours are found by level number, so the order of the list is free, and a
// neighbour that was not simulated is simply not compared. Flags are appended, so a second call
// would repeat them.
void flagCurve(std::vector<LevelFigures>& levels) {
    auto find = [&](int level) -> LevelFigures* {
        for (auto& f : levels)
            if (f.level == level) return &f;
        return nullptr;
    };
    // a is easier than b beyond chance: a's interval lies wholly above b's.
    auto easier = [](const LevelFigures& a, const LevelFigures& b) {
        // 60 to 80% lies wholly above 30 to 55%, as 60 > 55, so it counts as easier. 50 to 80%
        // overlaps it and does not.
        return a.interval.low > b.interval.high;
    };
    auto pct = [](double v) { return fmt::format("{:.1f}%", 100 * v); };
    for (auto& f : levels) {
        LevelFigures* before = find(f.level - 1);
        // The section must be the same, so the first level of a section may be easier than the
        // last of the one before.
        if (before && before->section == f.section && easier(f, *before))
            f.flags.push_back(
                fmt::format("easier than level {} before it in its section: wins {} against {}",
                            before->level, pct(f.winRate), pct(before->winRate)));
        if (f.type != LevelType::boss) continue;
        for (int n : {f.level - 1, f.level + 1}) {
            LevelFigures* near = find(n);
            // Where neither level was ever won, this party cannot tell them apart.
            if (near && near->wins == 0 && f.wins == 0) continue;
            // The burden is the other way round here: a boss is flagged unless its neighbour is
            // shown to be easier. Overlapping intervals are enough for a flag, so a small number
            // of runs tends to produce more of them.
            if (near && !easier(*near, f))
                f.flags.push_back(
                    fmt::format("boss not shown harder than level {}: wins {} against {}",
                                near->level, pct(f.winRate), pct(near->winRate)));
        }
    }
}

std::string reportText(const SimReport& r) {
    const SimOptions& o = r.options;
    std::string party;
    for (size_t i = 0; i < o.party.size(); ++i)
        party += (i ? "," : "") + std::to_string(o.party[i]);
    std::string out = fmt::format("{} battles per level, party {}, seed {}, heroes at {}\n\n",
                                  o.runs, party, o.seed,
                                  o.heroLevel > 0 ? fmt::format("level {}", o.heroLevel)
                                                  : std::string("a new game's levels"));
    // The widths here must match those of the row format below. Where a row prints a percent sign
    // after the number, the number is one narrower: 8 in the heading is 7 and the sign.
    out += fmt::format("{:>5}  {:>7}  {:<8}  {:>8}  {:<15}  {:>6}  {:>8}  {:>11}  {:>11}\n",
                       "level", "section", "type", "win rate", "95% interval", "turns", "time (s)",
                       "health left", "heroes lost");
    int flagged = 0;
    for (const auto& f : r.levels) {
        std::string interval =
            fmt::format("{:.1f} to {:.1f}%", 100 * f.interval.low, 100 * f.interval.high);
        out += fmt::format(
            "{:>5}  {:>7}  {:<8}  {:>7.1f}%  {:<15}  {:>6.1f}  {:>8.1f}  {:>10.0f}%  {:>11.2f}",
            f.level, f.section, levelTypeName(f.type), 100 * f.winRate, interval, f.turns, f.time,
            100 * f.healthLeft, f.heroesLost);
        if (f.unfinished) out += fmt::format("  ({} unfinished)", f.unfinished);
        if (!f.flags.empty()) out += "  *";
        out += "\n";
        // Counts levels, not flags: a boss flagged against both neighbours adds 1.
        flagged += !f.flags.empty();
    }
    if (flagged == 0) {
        out += "\nNo level breaks the designed curve.\n";
    } else {
        // The endings agree with the number: "1 level breaks", "3 levels break".
        out += fmt::format("\n{} level{} break{} the designed curve:\n", flagged,
                           flagged == 1 ? "" : "s", flagged == 1 ? "s" : "");
        for (const auto& f : r.levels)
            for (const auto& text : f.flags) out += fmt::format("  level {}: {}\n", f.level, text);
    }
    return out;
}

// Rates, the interval and health are written as fractions from 0 to 1, where the text report shows
// percentages. The ordered type keeps the keys in the order written here. A heroLevel of 0 or less
// stands for a new game's levels.
nlohmann::ordered_json reportJson(const SimReport& r) {
    const SimOptions& o = r.options;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& f : r.levels)
        levels.push_back({{"level", f.level},
                          {"section", f.section},
                          {"type", levelTypeName(f.type)},
                          {"runs", f.runs},
                          {"wins", f.wins},
                          {"unfinished", f.unfinished},
                          {"winRate", f.winRate},
                          {"interval", {f.interval.low, f.interval.high}},
                          {"turns", f.turns},
                          {"time", f.time},
                          {"healthLeft", f.healthLeft},
                          {"heroesLost", f.heroesLost},
                          {"flags", f.flags}});
    return {{"runs", o.runs},
            {"seed", o.seed},
            {"party", o.party},
            {"heroLevel", o.heroLevel},
            {"levels", levels}};
}

}  // namespace tools
