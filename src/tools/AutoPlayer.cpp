#include "tools/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/rules/Damage.h"
#include "engine/Camera.h"
#include "state/RUK_GameMaster.h"
#include "tools/BattleWorld.h"

namespace tools {

namespace {

using engine::Vec2;

float share(const rules::Combatant& c) {
    return c.maxHealth > 0 ? c.health / c.maxHealth : 0;
}

// Steps between two tiles for a walker that moves one tile in any of eight directions.
float steps(Vec2 a, Vec2 b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The move area: every offset but the last, which belongs to the spell area only.
size_t moveOffsets(const rules::BattleView& v) {
    return v.positionsMove().empty() ? 0 : v.positionsMove().size() - 1;
}

}  // namespace

int AutoPlayer::stepTowardsEnemies(const rules::BattleView& v, const rules::Combatant& C,
                                   const std::vector<const rules::Combatant*>& enemies) const {
    const rules::Board& board = v.board();
    const auto& offsets = v.positionsMove();
    const int cols = int(board.size()), rows = cols ? int(board[0].size()) : 0;
    auto inside = [&](Vec2 t) { return t.x >= 0 && t.y >= 0 && t.x < cols && t.y < rows; };
    auto free = [&](Vec2 t) {
        return inside(t) && (board[size_t(t.x)][size_t(t.y)] == 0 || t == C.myPos);
    };
    // Walk lengths from the tiles next to an enemy, outwards over free tiles.
    std::vector<int> dist(size_t(cols * rows), -1);
    auto at = [&](Vec2 t) -> int& { return dist[size_t(int(t.x) * rows + int(t.y))]; };
    std::vector<Vec2> queue;
    for (const auto* e : enemies)
        for (Vec2 o : offsets) {
            Vec2 t = e->myPos + o;
            if (free(t) && at(t) < 0) {
                at(t) = 0;
                queue.push_back(t);
            }
        }
    for (size_t q = 0; q < queue.size(); ++q)
        for (size_t k = 0; k < moveOffsets(v); ++k) {
            Vec2 t = queue[q] - offsets[k];
            if (free(t) && at(t) < 0) {
                at(t) = at(queue[q]) + 1;
                queue.push_back(t);
            }
        }
    int best = -1;
    if (inside(C.myPos) && at(C.myPos) > 0) {
        int most = at(C.myPos);
        for (size_t k = 0; k < moveOffsets(v); ++k) {
            Vec2 t = C.myPos - offsets[k];
            if (!v.walkable(C.myPos, t) || struck(Kind::Move, 0, t) || at(t) < 0) continue;
            if (at(t) < most) {
                most = at(t);
                best = int(k);
            }
        }
        if (best >= 0) return best;
    }
    if (inside(C.myPos) && at(C.myPos) == 0) return -1;  // already next to one
    // No walk leads there: at least close the distance.
    auto nearest = [&](Vec2 from) {
        std::pair<float, float> d{1e9f, 1e9f};
        for (const auto* e : enemies)
            d = std::min(d, {steps(from, e->myPos), engine::distance(from, e->myPos)});
        return d;
    };
    auto closest = nearest(C.myPos);
    for (size_t k = 0; k < moveOffsets(v); ++k) {
        Vec2 t = C.myPos - offsets[k];
        if (!v.walkable(C.myPos, t) || struck(Kind::Move, 0, t)) continue;
        if (auto d = nearest(t); d < closest) {
            closest = d;
            best = int(k);
        }
    }
    return best;
}

bool AutoPlayer::struck(Kind kind, int slot, Vec2 tile) const {
    return m_struck.count({int(kind), slot, tile.x, tile.y}) != 0;
}

void AutoPlayer::fail() {
    if (m_plan.kind != Kind::Pass)
        m_struck.insert({int(m_plan.kind), m_plan.slot, m_plan.tile.x, m_plan.tile.y});
    m_planned = false;
    m_done = false;
}

engine::Input AutoPlayer::next(engine::World& world) {
    engine::Input idle;
    idle.pointer = m_pointer;
    m_idle = true;
    RUK_Battle* b = findBattle(world);
    if (!b) return idle;
    if (b->isTurn && (!m_lastIsTurn || b->indexTurn != m_lastIndex)) {
        ++m_turns;
        m_planned = false;
        m_done = false;
        m_struck.clear();
    }
    m_lastIsTurn = b->isTurn;
    m_lastIndex = b->indexTurn;

    const RUK_HeroBoard* C = b->acting();
    const RUK_Level* level = b->levelManager;
    const bool ready = b->isTurn && b->isPlayable && C && C->type == HeroType::Hero &&
                       !C->isMotion && !C->isSpell && !(level && level->levelFinalized);
    if (!ready) return lift(idle);
    m_idle = false;
    // The plan's last input went out a frame ago and the hero could still act: refused.
    if (m_done) fail();
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (!m_planned) {
            plan(world);
            m_planned = true;
        }
        engine::Input in = perform(world);
        if (m_planned) return lift(in);  // a refused step strikes its option: plan again
    }
    // Every option was struck out: passing is never refused while the hero can act.
    m_plan = Plan{};
    m_planned = true;
    return lift(perform(world));
}

engine::Input AutoPlayer::lift(engine::Input in) {
    // A finger that touched in the last frame comes up in this one.
    if (m_fingerDown && !in.pointerDown) in.pointerUp = true;
    m_fingerDown = in.pointerDown;
    return in;
}

bool AutoPlayer::plan(engine::World& world) {
    RUK_Battle& b = *findBattle(world);
    const rules::BattleView v = b.view();
    const rules::Combatant& C = *v.at(b.indexTurn);
    const RUK_GameMaster& gm = *b.gameMaster;
    m_plan = Plan{};

    struct Spell {
        int slot;
        const RUK_Spell* spell;
        bool affordable;
    };
    std::vector<Spell> spells;
    int hi = gm.getPositionCharListByID(C.id);
    if (hi >= 0) {
        const auto& ids = gm.charList[size_t(hi)].spellID;
        for (size_t s = 0; s < ids.size() && s < 3; ++s) {
            int si = gm.getPositionSpellListByID(ids[s]);
            if (si < 0) continue;
            const RUK_Spell& sp = gm.spellList[size_t(si)];
            spells.push_back({int(s), &sp, rules::canPayFor(C.mana, sp.manaCost, C.level)});
        }
    }
    // Whether the battle would let the spell be cast at the combatant's tile.
    auto castable = [&](const Spell& s, const rules::Combatant& at) {
        return rules::isSpellCastable(s.spell->spellType, v.spellTarget(C.myPos, at.myPos));
    };
    std::vector<const rules::Combatant*> allies, enemies;
    for (const rules::Combatant& k : v.heroes())
        if (k.isAlive) allies.push_back(&k);
    for (const rules::Combatant& k : v.enemies())
        if (k.isAlive) enemies.push_back(&k);
    auto choose = [&](Kind kind, int slot, Vec2 tile) {
        if (struck(kind, slot, tile)) return false;
        m_plan.kind = kind;
        m_plan.slot = slot;
        m_plan.tile = tile;
        return true;
    };
    // The best affordable spell of a type by its value, or nullptr.
    auto best = [&](SpellType type) -> const Spell* {
        const Spell* out = nullptr;
        for (const Spell& s : spells)
            if (s.affordable && s.spell->spellType == type &&
                (!out || s.spell->value > out->spell->value))
                out = &s;
        return out;
    };

    // 1 and 2: heal, then shield, the most hurt ally in reach under half its health.
    std::vector<const rules::Combatant*> hurt;
    for (const auto* a : allies)
        if (v.inSpellArea(C.myPos, a->myPos) && share(*a) < 0.5f) hurt.push_back(a);
    std::stable_sort(hurt.begin(), hurt.end(),
                     [](auto* x, auto* y) { return share(*x) < share(*y); });
    if (const Spell* heal = best(SpellType::Heal))
        for (const auto* a : hurt)
            if (castable(*heal, *a) && choose(Kind::Heal, heal->slot, a->myPos)) return true;
    if (const Spell* shield = best(SpellType::Shield))
        for (const auto* a : hurt)
            if (a->shieldDamage <= 0 && castable(*shield, *a) &&
                choose(Kind::Shield, shield->slot, a->myPos))
                return true;

    auto potion = [&](ItemType type) {
        for (size_t i = 0; i < gm.inventory.size(); ++i) {
            int k = gm.inventory[i] > 0 ? gm.getPositionInventoryListByID(gm.inventory[i]) : -1;
            if (k >= 0 && gm.itemList[size_t(k)].itemType == type) return int(i);
        }
        return -1;
    };
    // 3: a health potion when low.
    if (share(C) < 0.3f)
        if (int slot = potion(ItemType::Health); slot >= 0 && choose(Kind::Potion, slot, {-1, -1}))
            return true;

    // 4: the weakest enemy that some affordable damage spell reaches, with the spell that does
    // the most to it.
    auto reaches = [&](const Spell& s, const rules::Combatant& e) {
        return s.affordable && castable(s, e);
    };
    std::vector<const rules::Combatant*> targets = enemies;
    std::stable_sort(targets.begin(), targets.end(),
                     [](auto* x, auto* y) { return x->health < y->health; });
    for (const auto* e : targets) {
        const Spell* pick = nullptr;
        float most = -1;
        for (const Spell& s : spells) {
            if (!reaches(s, *e) || struck(Kind::Attack, s.slot, e->myPos)) continue;
            float d = rules::expectedDamage(C.critical, C.hit, e->armor, float(C.level),
                                            s.spell->value, e->shieldDamage);
            if (d > most) {
                most = d;
                pick = &s;
            }
        }
        if (pick && choose(Kind::Attack, pick->slot, e->myPos)) return true;
    }

    // 5: a mana potion when a damage spell waits for mana.
    bool short_ = std::any_of(spells.begin(), spells.end(), [](const Spell& s) {
        return !s.affordable && (s.spell->spellType == SpellType::Throw ||
                                 s.spell->spellType == SpellType::Physical);
    });
    if (short_)
        if (int slot = potion(ItemType::Mana);
            slot >= 0 && choose(Kind::ManaPotion, slot, {-1, -1}))
            return true;

    // 6: a step along the shortest walk over free tiles to a tile from which an enemy is in
    // reach of a blow; with no such walk, a step that brings the nearest enemy closer.
    if (int t = stepTowardsEnemies(v, C, enemies); t >= 0) {
        Vec2 tile = C.myPos - v.positionsMove()[size_t(t)];
        if (choose(Kind::Move, 0, tile)) return true;
    }

    // 7.
    m_plan = Plan{};
    return true;
}

engine::Input AutoPlayer::tapTile(engine::World& world, Vec2 tile) {
    engine::Input in;
    in.pointer = m_pointer;
    engine::Object* o = world.find(tileName(tile.x, tile.y));
    engine::Camera* cam = world.mainCamera();
    if (!o || !cam) {
        fail();
        return in;
    }
    engine::Vec3 s = cam->worldToScreenPoint(o->position());
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= float(world.screenWidth) ||
        s.y >= float(world.screenHeight)) {
        fail();
        return in;
    }
    m_pointer = {s.x, s.y};
    in.pointer = m_pointer;
    in.pointerDown = true;
    in.pointerHeld = true;
    return in;
}

// Two frames an action, as a quick player's fingers go: the mode's tab and the touch on the
// tile together, then the lifted finger with the action's button.
engine::Input AutoPlayer::perform(engine::World& world) {
    RUK_Battle& b = *findBattle(world);
    engine::Input idle;
    idle.pointer = m_pointer;
    auto click = [&](const std::string& name) {
        if (!world.click(name).empty()) fail();
        return m_planned;
    };
    // The touch first: when the tile cannot be touched, nothing has been queued.
    auto touch = [&](const char* mode) {
        engine::Input in = tapTile(world, m_plan.tile);
        if (m_planned && mode) click(mode);
        return in;
    };
    Plan& p = m_plan;
    switch (p.kind) {
        case Kind::Heal:
        case Kind::Shield:
        case Kind::Attack:
            if (p.phase++ == 0) return touch("setCast");
            if (size_t(p.slot) >= b.enableSpell.size() || !b.enableSpell[size_t(p.slot)] ||
                b.actualPosTarget != p.tile) {
                fail();
                return idle;
            }
            m_done = click(fmt::format("SPELL_{}", p.slot));
            return idle;
        case Kind::Move:
            if (p.phase++ == 0)
                return touch(b.battleState != BattleState::Move ? "setMove" : nullptr);
            if (b.actualPosTarget != p.tile || !b.isAreaWalkeable()) {
                fail();
                return idle;
            }
            m_done = click("MOVE");
            return idle;
        case Kind::Potion:
        case Kind::ManaPotion:
            if (p.phase++ == 0) {
                click("setItem");
                return idle;
            }
            // The slot chosen and the potion used in one frame, in that order.
            if (click(fmt::format("inventorySlector_{}", p.slot))) m_done = click("useItem");
            return idle;
        case Kind::Pass:
            m_done = click("PASS");
            return idle;
    }
    return idle;
}

}  // namespace tools
