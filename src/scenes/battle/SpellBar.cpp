// The cast frame: the acting hero's three spell buttons, each with its icon, name, mana cost
// and type.
#include <fmt/format.h>

#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

// The frames in ui.framesBattle must be built first, since the second one is used as the parent.
// Each list is appended to, so entry i belongs to the button that calls SPELL(i); a second call
// would add three more entries to each and leave the first three in place.
void buildSpellBar(Hud& h) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    engine::Object& castFrame = *ui.framesBattle[1];
    // Two lines: the help, or a held card's description.
    ui.textSpellInfo = &caption(w, "textSpellInfo", &castFrame,
                                {{0.5f, 1}, {0.5f, 1}, {0, -36}, {1040, 68}}, 28, kDim);
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -350, 0 and 350; with buttons 330 wide, that leaves 20 between
        // neighbours.
        float x = -350.0f + 350 * i;
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        auto& b = action(
            w, fmt::format("SPELL_{}", i), &castFrame, centred({x, -50}, {330, 280}),
            [b = &h.battle, i] { b->SPELL(i); }, "panel");
        engine::Object& o = b.object();
        ui.spellImageIcon.push_back(
            &image(w, fmt::format("spellImageIcon_{}", i), &o, centred({-105, 60}, {100, 100})));
        ui.spellTextName.push_back(&caption(w, fmt::format("spellTextName_{}", i), &o,
                                            centred({50, 80}, {210, 100}), 30, kText,
                                            engine::TextAnchor::MiddleLeft));
        ui.spellTextMana.push_back(&sized(w, fmt::format("spellTextMana_{}", i), &o,
                                          centred({50, 10}, {210, 50}), 18, {0.55f, 0.75f, 1, 1},
                                          engine::TextAnchor::MiddleLeft));
        ui.spellTextType.push_back(&caption(w, fmt::format("spellTextType_{}", i), &o,
                                            centred({0, -95}, {300, 60}), 26, kDim));
        // Labels lying over the button must not take the touch meant for it. back() is this pass's
        // label only because the three were just appended.
        for (auto* l : {ui.spellTextName.back(), ui.spellTextMana.back(), ui.spellTextType.back()})
            l->raycastTarget = false;
    }
}

}  // namespace scenes::battle
