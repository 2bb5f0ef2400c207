#include "battle/TurnCues.h"

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_UIBattle.h"

using engine::Object;

namespace {

constexpr engine::Color kFallen{0.32f, 0.32f, 0.34f, 1};

bool shown(const Object* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void TurnCues::frame() {
    const bool answering = shown(ui->wonFrame) || shown(ui->failedFrame) || shown(ui->frameReward);
    const bool modal = answering || shown(ui->pauseFrame);
    // The shade takes every touch while a window waits for an answer; the pause stops
    // nothing behind it.
    shade->enabled = modal;

    const RUK_HeroBoard* c = battle->acting();
    // Nobody acts any more once the battle is decided.
    const bool over = battle->levelManager->levelFinalized;
    const bool heroActs =
        c && battle->isPlayable && c->type == HeroType::Hero && c->isAlive && !over;
    for (auto* t : tabs) t->interactable = heroActs;
    enemyBanner->setActive(c && c->type == HeroType::Enemy && battle->isTurn && !modal && !over);
    for (size_t i = 0; i < turnTags.size(); ++i) {
        const bool acting = heroActs && size_t(battle->indexTurn) == i;
        turnTags[i]->setActive(acting);
    }
    for (size_t i = 0; i < fallenTags.size() && i < battle->charBoardList.size(); ++i) {
        // A hero taken out of the battle is as gone as a fallen one; a panel left without
        // a hero at set-up (the enemies follow the heroes placed) has nobody to mourn.
        const RUK_HeroBoard* h = battle->combatant(int(i));
        if (h && h->type != HeroType::Hero) continue;
        const bool dead = !h || !h->isAlive;
        fallenTags[i]->setActive(dead);
        if (i < ui->charImageAvatar.size())
            ui->charImageAvatar[i]->color = dead ? kFallen : engine::kWhite;
    }
}
