// Turn order, the turn cursor, the hero's action buttons and the queries on the combatant list.
#include <algorithm>

#include "battle/RUK_AI.h"
#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "engine/Render.h"
#include "engine/World.h"

namespace {

// Just over the combatant's head. The steep battle camera puts what stands a row or two behind a
// combatant where a cursor four units up would be, so it goes by the model's own height.
float cursorHeight(const RUK_HeroBoard& c) {
    // A billboard 1.8 high gives 2.0; a combatant without one counts as 2.2 high and gives 2.4.
    const auto* b = c.object().get<engine::Billboard>();
    return (b ? b->height : 2.2f) + 0.2f;
}

// Shows one battle frame and hides the others: 0 for moving, 1 for casting, 2 for items. -1
// matches no frame and so hides them all, as in an enemy's turn.
void showOnly(RUK_UIBattle* ui, int shown) {
    for (size_t i = 0; i < ui->framesBattle.size(); ++i)
        ui->framesBattle[i]->setActive(int(i) == shown);
}

}  // namespace

void RUK_Battle::turnHelper() {
    if (charBoardList.empty()) return;
    const int last = int(charBoardList.size()) - 1;
    // A combatant taken out of the battle during its own turn cannot end it: its timers went
    // with it. The turn ends here, and the next one goes to whoever is still on the board.
    if (isTurn && !acting()) isTurn = false;
    if (!isTurn) {
        // The start value of indexTurn is a scene setting and need not be a list position;
        // whatever it is, the advance lands on one.
        indexTurn = indexTurn + 1;
        if (indexTurn > last || indexTurn < 0) indexTurn = 0;
        for (size_t n = 0; n < charBoardList.size(); ++n) {
            if (const RUK_HeroBoard* c = combatant(indexTurn); c && c->isAlive) break;
            indexTurn = indexTurn + 1 > last ? 0 : indexTurn + 1;
        }
        // With every combatant dead the one reached still takes the turn, as it always has;
        // with every one taken out there is nobody to give it to.
        if (!acting()) return;
        RUK_HeroBoard& C = *acting();
        journal.add({.kind = BattleEvent::Kind::Turn, .actor = C.id});
        if (C.type == HeroType::Hero) {
            isPlayable = true;
            clearBoard();
            showOnly(uiBattle, 0);
            uiBattle->farmeStats->setActive(false);
            battleState = BattleState::Move;
            uiBattle->imageAnimatorSelectorMotion->crossFade("MOVE", 0.3f);
            uiBattle->buttonWalk->interactable = true;
            actualPosChar = C.myPos;
            isTurn = true;
            charBoardTarget.clear();
            tintSpellIcons(enableSpellColor[1]);
        } else {
            uiBattle->imageAnimatorSelectorMotion->crossFade("OUT", 0);
            isTurn = true;
            isPlayable = false;
            clearBoard();
            showOnly(uiBattle, -1);
            uiBattle->farmeStats->setActive(true);
            aiHelper->Action(C.id, indexTurn);
        }
    }
    if (RUK_HeroBoard* C = acting()) {
        setTarget(C->myPos);
        setCursor(indexTurn);
    }
}

void RUK_Battle::setCursor(int index) {
    const RUK_HeroBoard* shown = combatant(index);
    if (!shown) return;
    engine::Image* img = uiBattle->imageCursorSelector;
    const RUK_HeroBoard& C = *shown;
    auto picture = [&](size_t i) { img->sprite = cursor[i]; };
    engine::Vec3 anchor = C.object().position();
    const bool enemy = C.type == HeroType::Enemy;
    if (enemy) {
        picture(0);
        img->object().setLocalEulerAngles({0, 0, -200});
        anchor += engine::Vec3(-0.35f, cursorHeight(C), 0);
    } else {
        switch (battleState) {
            case BattleState::Move:
                picture(0);
                img->object().setLocalEulerAngles({0, 0, -200});
                break;
            case BattleState::Cast:
                picture(1);
                img->object().setLocalEulerAngles({360, 0, 360});
                break;
            case BattleState::Item:
                picture(3);
                img->object().setLocalEulerAngles({360, 0, 360});
                break;
        }
        anchor += engine::Vec3(0.35f, cursorHeight(C), 0);
    }
    // Turned about (Move, an enemy) the picture rises from its anchor; upright (Cast, Item) it
    // stands on it. Either way it sits above the head, never over whoever stands behind.
    const bool turned = enemy || battleState == BattleState::Move;
    img->object().rect.pivot = {0.5f, turned ? 1.0f : 0.0f};
    engine::Vec3 s = uiBattle->myCam->worldToScreenPoint(anchor);
    img->object().setScreenPosition({s.x, s.y});
}

void RUK_Battle::setMove() {
    if (!isPlayable) {
        showFlotatingWord("Q3", engine::kWhite);
        return;
    }
    sourceMain->playOneShot(clicClip);
    charBoardTarget.clear();
    battleState = BattleState::Move;
    uiBattle->imageAnimatorSelectorMotion->crossFade("MOVE", 0.3f);
    showOnly(uiBattle, 0);
    clearBoard();
}

void RUK_Battle::setCast() {
    if (!isPlayable) {
        showFlotatingWord("Q3", engine::kWhite);
        return;
    }
    sourceMain->playOneShot(clicClip);
    charBoardTarget.clear();
    loadSpellCharSelected();
    battleState = BattleState::Cast;
    uiBattle->imageAnimatorSelectorMotion->crossFade("CAST", 0.3f);
    showOnly(uiBattle, 1);
    clearBoard();
}

void RUK_Battle::setItem() {
    updateInventory();
    if (!isPlayable) {
        showFlotatingWord("Q3", engine::kWhite);
        return;
    }
    sourceMain->playOneShot(clicClip);
    charBoardTarget.clear();
    battleState = BattleState::Item;
    uiBattle->imageAnimatorSelectorMotion->crossFade("ITEM", 0.3f);
    showOnly(uiBattle, 2);
    clearBoard();
}

void RUK_Battle::PASS() {
    RUK_HeroBoard* C = acting();
    if (!isPlayable || !C || C->isMotion || C->isSpell) {
        showFlotatingWord("Q3", engine::kWhite);
        return;
    }
    sourceMain->playOneShot(clicClip);
    isTurn = false;
}

void RUK_Battle::MOVE() {
    RUK_HeroBoard* C = acting();
    if (!isPlayable || !C || !isAreaWalkeable() || C->isMotion) {
        showFlotatingWord("Q10", engine::kWhite);
        return;
    }
    sourceMain->playOneShot(clicClip);
    C->moveTo(*boardPositions[size_t(getTransformByVector2(actualPosTarget))]);
    *cell(actualPosTarget) = C->id;
    if (int32_t* from = cell(actualPosChar)) *from = 0;
    startSequence(C->timerNextTurnMove(getDistanceToTimer(C->myPos, actualPosTarget)));
    C->myPos = actualPosTarget;
    C->isMotion = true;
    uiBattle->buttonWalk->interactable = false;
    journal.add({.kind = BattleEvent::Kind::Move, .actor = C->id, .to = C->myPos});
}

// One unit of time for three tiles: from (1,1) to (4,5) the distance is 5, which gives about 1.67.
float RUK_Battle::getDistanceToTimer(engine::Vec2 myPos, engine::Vec2 targetPos) const {
    return engine::distance(myPos, targetPos) / 3;
}

int RUK_Battle::getPosCharPosById(int id) const {
    const rules::BattleView v = view();
    for (const rules::Combatant& c : v.combatants())
        if (c.id == id) return c.index;
    return 0;
}

bool RUK_Battle::isEnemy(int id) const {
    return view().isEnemy(id);
}

bool RUK_Battle::isHero(int id) const {
    return view().isHero(id);
}

int RUK_Battle::getHerosDisponible() const {
    const rules::BattleView v = view();
    for (const rules::Combatant& c : v.combatants())
        if (c.isAlive) return c.index + 1;
    return 0;
}
