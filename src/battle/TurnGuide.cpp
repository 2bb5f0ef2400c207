/*
 * Redraws the turn hints from the battle's state on each frame; only the tile renderer cache has
 * to last from one frame to the next. The set of walkable tiles is built first, then one pass over
 * the markers sets each marker's alpha and chooses one sprite for the mark at the same index.
 * Picked and refused tiles are recognised from the sprite and colour the tile already carries.
 * Marks must be at least as long as markers, and rows must be above 0 once there are markers,
 * since tileAt divides by it.
 */
#include "battle/TurnGuide.h"

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Area.h"
#include "state/RUK_GameMaster.h"

using engine::Color;
using engine::Vec2;

inline const engine::SpriteRenderer* TurnGuide::tileLook(size_t i) {
    const auto& tiles = battle->boardPositions;
    const engine::Object* o = i < tiles.size() ? tiles[i] : nullptr;
    if (m_looks.size() <= i) m_looks.resize(i + 1, {nullptr, nullptr});
    // A changed tile object or a renderer not found earlier triggers a new lookup, so a renderer
    // added late is still picked up. An index past the tiles yields null.
    if (m_looks[i].first != o || (o && !m_looks[i].second))
        m_looks[i] = {o, o ? o->get<engine::SpriteRenderer>() : nullptr};
    return m_looks[i].second;
}

void TurnGuide::start() {
    RUK_UIBattle& ui = *battle->uiBattle;
    size_t section = size_t(battle->gameMaster->indexLevelBloque);
    if (section >= sectionTiles.size() || sectionTiles[section] == ui.tileNormal) return;
    // The old name is kept because ui.tileNormal is overwritten before the loop compares against
    // it. Tiles showing another picture are left alone.
    const std::string old = ui.tileNormal;
    ui.tileNormal = sectionTiles[section];
    for (auto* t : battle->boardPositions)
        if (auto* sr = t->get<engine::SpriteRenderer>(); sr && sr->sprite == old)
            sr->sprite = ui.tileNormal;
}

void TurnGuide::frame() {
    const RUK_HeroBoard* c = battle->acting();
    for (size_t i = 0; i < panels.size(); ++i) {
        bool lit = c && c->isAlive && battle->isPlayable && size_t(battle->indexTurn) == i &&
                   !battle->levelManager->levelFinalized;
        panels[i]->color = lit ? Color{1, 0.86f, 0.45f, 1} : Color{0.55f, 0.55f, 0.62f, 1};
    }
    const bool heroActs = c && battle->isTurn && battle->isPlayable && !c->isMotion && c->isAlive &&
                          !battle->levelManager->levelFinalized;
    const bool show = heroActs && battle->battleState == BattleState::Move;
    const bool cast = heroActs && battle->battleState == BattleState::Cast;
    const RUK_UIBattle& ui = *battle->uiBattle;
    // The move area found from the hero's tile, one tile per move offset, each confirmed
    // by the rule: asking the rule about every tile cost most of an idle frame.
    m_walk.assign(markers.size(), false);
    if (show) {
        const auto& offsets = battle->positionsMove;
        for (size_t k = 0; k + 1 < offsets.size(); ++k) {
            // The rule holds when myPos = tile + offset, so subtracting gives the tile. The loop
            // stops before the last offset, which moves don't use.
            const Vec2 t = c->myPos - offsets[k];
            if (t.x < 0 || t.y < 0 || t.y >= float(rows)) continue;
            // With 5 rows, tile (2, 3) gives 2 * 5 + 3 = 13, and tileAt(13) gives (2, 3) back.
            // Without the row check above, (1, 5) would land on 10, the tile (2, 0).
            const size_t i = size_t(int(t.x) * rows + int(t.y));
            if (i < m_walk.size() && tileAt(i) == t && battle->isAreaWalkeable(t)) m_walk[i] = true;
        }
    }
    static const std::string kNone, kRefused = "mark_refused", kPicked = "mark_picked",
                                    kMove = "mark_move", kReach = "mark_reach";
    for (size_t i = 0; i < markers.size(); ++i) {
        const Vec2 t = tileAt(i);
        const bool walk = m_walk[i];
        markers[i]->color.a = walk ? 0.55f : 0;
        const auto* look = tileLook(i);
        const bool picked = heroActs && look && look->sprite == ui.tileSelected && t != c->myPos;
        const std::string* sprite = &kNone;
        // The order is the priority: a refused or picked tile keeps its mark even when it is also
        // walkable or in reach.
        if (picked && battle->tileColor.size() > 1 && look->color == battle->tileColor[1])
            sprite = &kRefused;
        else if (picked)
            sprite = &kPicked;
        else if (walk)
            sprite = &kMove;
        else if (cast && t != c->myPos && rules::isSpellArea(battle->positionsMove, c->myPos, t))
            sprite = &kReach;
        if (marks[i]->sprite != *sprite) marks[i]->sprite = *sprite;
        marks[i]->color.a = sprite->empty() ? 0 : 0.9f;
    }
}
