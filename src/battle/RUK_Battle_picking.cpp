// Tile picking: a touch becomes the target tile; the move and spell areas; the acting tile.
#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

namespace {

enum class Look { Valid, Invalid };

const RUK_Spell* heroSpell(const RUK_GameMaster* gm, int heroId, size_t slot) {
    if (!gm) return nullptr;
    int hi = gm->getPositionCharListByID(heroId);
    if (hi < 0 || slot >= gm->charList[size_t(hi)].spellID.size()) return nullptr;
    int si = gm->getPositionSpellListByID(gm->charList[size_t(hi)].spellID[slot]);
    return si < 0 ? nullptr : &gm->spellList[size_t(si)];
}

}  // namespace

void RUK_Battle::hitTile() {
    const engine::Input& in = world().input();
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
        if (uiBattle) sr->sprite = uiBattle->tileSelected;
        size_t tint = l == Look::Valid ? 0 : 1;
        if (tint < tileColor.size()) sr->color = tileColor[tint];
    };
    auto showStatsFrame = [&](bool shown) {
        if (uiBattle && uiBattle->farmeStats) uiBattle->farmeStats->setActive(shown);
    };

    for (int c = 0; float(c) < size.x; ++c) {
        for (int r = 0; float(r) < size.y; ++r) {
            if (hit->object->name != tileName(float(c), float(r))) continue;
            const engine::Vec2 here{float(c), float(r)};
            if (battleState == BattleState::Cast) charBoardTarget.clear();
            if (battleState == BattleState::Move) {
                clearBoard();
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
                const int32_t* vp = cell(here);
                int v = vp ? *vp : 0;
                if (v >= 1 && isEnemy(v)) {
                    look(c, r, Look::Valid);
                    showStatsFrame(true);
                } else if (v >= 1) {
                    look(c, r, Look::Valid);
                    showStatsFrame(false);
                } else {
                    look(c, r, Look::Invalid);
                    showStatsFrame(false);
                }
                for (auto* k : charBoardList)
                    if (k->myPos == here) charBoardTarget.push_back(k);
                const RUK_HeroBoard* t0 =
                    v >= 1 && !charBoardTarget.empty() ? charBoardTarget[0] : nullptr;
                const bool enemy = t0 && isEnemy(t0->id);
                const bool alive = t0 && t0->isAlive;
                for (size_t i = 0; i < 3; ++i) {
                    const RUK_Spell* spell = heroSpell(gameMaster, C->id, i);
                    bool castable = false;
                    if (spell && t0) {
                        switch (spell->spellType) {
                            case SpellType::Throw:
                                castable = enemy && alive;
                                break;
                            case SpellType::Physical:
                                castable = isSpellArea() && enemy && alive;
                                break;
                            case SpellType::Shield:
                            case SpellType::Heal:
                                castable = isSpellArea() && !enemy && alive;
                                break;
                        }
                    }
                    if (i < enableSpell.size()) enableSpell[i] = castable;
                    if (uiBattle && i < uiBattle->spellImageIcon.size() &&
                        enableSpellColor.size() > 1)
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

bool RUK_Battle::isAreaWalkeable(engine::Vec2 T) const {
    const RUK_HeroBoard* C = acting();
    if (!C || positionsMove.empty()) return false;
    if (T == engine::Vec2(-1, -1)) return false;
    const int32_t* v = cell(T);
    if (!v || *v != 0) return false;
    // The last offset belongs to the spell area only.
    for (size_t i = 0; i + 1 < positionsMove.size(); ++i)
        if (C->myPos == T + positionsMove[i]) return true;
    return false;
}

bool RUK_Battle::isSpellArea() const {
    const RUK_HeroBoard* C = acting();
    if (!C) return false;
    for (const auto& o : positionsMove)
        if (C->myPos == actualPosTarget + o) return true;
    return false;
}

void RUK_Battle::setTarget(engine::Vec2 target) {
    if (!uiBattle) return;
    for (auto* k : charBoardList) {
        if (k->myPos != target) continue;
        int i = getTransformByVector2(target);
        if (i < 0) continue;
        if (auto* sr = boardPositions[size_t(i)]->get<engine::SpriteRenderer>())
            sr->sprite = uiBattle->tileSelected;
    }
}

bool RUK_Battle::IsPointerOverUIObject() const {
    return !world().uiUnderPoint(world().input().pointer).empty();
}
