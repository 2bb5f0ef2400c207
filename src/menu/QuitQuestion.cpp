/*
 * Shows and hides the quit window through its frame; yes hides it before handing the exit to
 * RUK_Menu.
 */
#include "menu/QuitQuestion.h"

#include "menu/RUK_Menu.h"

void QuitQuestion::open() {
    if (menu->sourceMenu) menu->sourceMenu->playOneShot(menu->clicClip);
    frame->setActive(true);
}

void QuitQuestion::yes() {
    frame->setActive(false);
    menu->exitApp();
}

void QuitQuestion::no() {
    if (menu->sourceMenu) menu->sourceMenu->playOneShot(menu->clicClip);
    frame->setActive(false);
}
