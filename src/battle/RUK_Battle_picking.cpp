// Tile picking: a touch becomes the target tile; the move and spell areas; the acting tile.
#include <algorithm>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Area.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace {

// Turns a press on the board into actualPosTarget and, in Cast mode, into charBoardTarget and the
// enableSpell flags. hitTile() casts a ray from the camera, finds the cell by the name of the
// object hit and paints it as valid or invalid. MOVE() and SPELL() later act on what was left
// here, so a touch by itself only selects. setTarget() separately marks the acting combatant's
// tile.
enum class Look { Valid, Invalid };

}  // namespace

void RUK_Battle::hitTile() {
    const engine::Input& in = world().input();
    // A held pointer counts too, so dragging across the board keeps moving the selection.
    if (!(in.pointerDown || in.pointerHeld)) return;
    RUK_HeroBoard* C = acting();
    if (!C || C->isMotion || !isPlayable || IsPointerOverUIObject()) return;
    engine::Camera* cam = world().mainCamera();
    if (!cam) return;
    auto hit = engine::raycast(world(), cam->screenPointToRay(in.pointer));
    if (!hit) return;

    auto look = [&](int c, int r, Look l) {
        engine::Object* t = tile(c, r);
        auto* sr = t ? t->get<engine::SpriteRenderer>() : nullptr;
        if (!sr) return;
        sr->sprite = uiBattle->tileSelected;
        sr->color = tileColor[l == Look::Valid ? 0 : 1];
    };
    auto showStatsFrame = [&](bool shown) { uiBattle->farmeStats->setActive(shown); };

    for (int c = 0; float(c) < size.x; ++c) {
        for (int r = 0; float(r) < size.y; ++r) {
            // The hit object is matched to its cell by name alone, so tile names must stay unique
            // and agree with tileNameAt(). If nothing matches, the earlier target stands.
            if (hit->object->name != tileNameAt(c, r)) continue;
            const engine::Vec2 here{float(c), float(r)};
            if (battleState == BattleState::Cast) charBoardTarget.clear();
            if (battleState == BattleState::Move) {
                clearBoard();
                // Set before the test below, because isAreaWalkeable() without arguments reads it.
                // An unreachable tile stays the target, which is why MOVE() tests again.
                actualPosTarget = here;
                look(c, r, Look::Valid);
                if (!isAreaWalkeable()) {
                    clearBoard();
                    look(c, r, Look::Invalid);
                }
            }
            if (battleState == BattleState::Cast) {
                clearBoard();
                actualPosTarget = here;
                const rules::BattleView v = view();
                const int32_t* vp = cell(here);
                int c0 = vp ? *vp : 0;
                // A cell holds the id of whoever stands there; anything below 1 is treated as
                // unoccupied.
                if (c0 >= 1 && v.isEnemy(c0)) {
                    look(c, r, Look::Valid);
                    showStatsFrame(true);
                } else if (c0 >= 1) {
                    look(c, r, Look::Valid);
                    showStatsFrame(false);
                } else {
                    look(c, r, Look::Invalid);
                    showStatsFrame(false);
                }
                // Targets are found by position, not by the id in the cell. Later code uses the
                // first entry, so list order decides if two share a tile.
                for (const rules::Combatant& k : v.combatants())
                    if (k.myPos == here) charBoardTarget.push_back(charBoardList[size_t(k.index)]);
                const rules::SpellTarget target = v.spellTarget(C->myPos, here);
                for (size_t i = 0; i < 3; ++i) {
                    const RUK_Spell* spell = casterSpell(int(i));
                    const bool castable = spell && rules::isSpellCastable(spell->spellType, target);
                    // SPELL() reads these flags at the press, so the icon colour and the answer to
                    // the button come from the same test.
                    if (i < enableSpell.size()) enableSpell[i] = castable;
                    uiBattle->spellImageIcon[i]->color = enableSpellColor[castable ? 0 : 1];
                }
            }
            // In Item mode the board does not matter while the potion frame is open.
        }
    }
}

bool RUK_Battle::isAreaWalkeable() const {
    return isAreaWalkeable(actualPosTarget);
}

// Tests any tile without touching actualPosTarget; with nobody acting the answer is no.
bool RUK_Battle::isAreaWalkeable(engine::Vec2 T) const {
    const RUK_HeroBoard* C = acting();
    return C && rules::isAreaWalkeable(board, positionsMove, C->myPos, T);
}

bool RUK_Battle::isSpellArea() const {
    const RUK_HeroBoard* C = acting();
    return C && rules::isSpellArea(positionsMove, C->myPos, actualPosTarget);
}

void RUK_Battle::setTarget(engine::Vec2 target) {
    // Every frame: the list itself, rather than a view built for one question. Marked once
    // whoever stands there; one taken out of the battle stands nowhere.
    const bool someone = std::any_of(charBoardList.begin(), charBoardList.end(), [&](auto& k) {
        const RUK_HeroBoard* c = k.get();
        return c && c->myPos == target;
    });
    if (!someone) return;
    int i = getTransformByVector2(target);
    if (i < 0) return;
    // Only the sprite changes here; the tile keeps its colour.
    if (auto* sr = boardPositions[size_t(i)]->get<engine::SpriteRenderer>())
        sr->sprite = uiBattle->tileSelected;
}

// Any UI element under the pointer counts, so pressing a button does not also pick the tile behind
// it.
bool RUK_Battle::IsPointerOverUIObject() const {
    return !world().uiUnderPoint(world().input().pointer).empty();
}
