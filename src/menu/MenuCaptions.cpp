/*
 * Finds the Game_Master object anew each frame and rewrites the captions when its language differs
 * from the one last shown.
 */
#include "menu/MenuCaptions.h"

#include "engine/World.h"
#include "state/RUK_GameMaster.h"

void MenuCaptions::frame() {
    engine::Object* o = world().find("Game_Master");
    auto* gm = o ? o->get<RUK_GameMaster>() : nullptr;
    if (!gm || int(gm->language) == m_shown) return;
    m_shown = int(gm->language);
    for (auto& [label, key] : captions) label->text = gm->getWord(key);
}
