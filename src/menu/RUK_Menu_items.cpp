// What the start-up and the frame need of the inventory: the free-slot test and closing the
// item-won window.
#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

bool RUK_Menu::inventoryDisponible() const {
    for (int32_t id : gameMaster->inventory)
        if (id == 0) return true;
    return false;
}

void RUK_Menu::closeItem() {
    play(clicClip);
    startSequence(closeItemWonAnimator());
}

engine::Sequence RUK_Menu::closeItemWonAnimator() {
    uiMenu->animItemWon->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->frameItemWon->setActive(false);
}
