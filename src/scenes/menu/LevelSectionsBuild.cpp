// The level window's sections as the player reads them (LevelSections): the range of levels
// under each section button, the ring round the levels of the section shown, and the level
// buttons answered through it so that a locked one says why.
#include <fmt/format.h>

#include "menu/LevelSections.h"
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

void buildLevelSections(MenuBuild& b, Object& container, Object& panel) {
    engine::World& w = b.w;
    RUK_Menu& m = b.menu;
    auto& sections = panel.add<LevelSections>();
    sections.menu = &m;
    auto& ring =
        image(w, "levelSectionRing", &container, centred({0, 0}, {100, 100}), "frame_legendary");
    ring.raycastTarget = false;
    sections.ring = &ring.object();
    for (size_t i = 0; i < b.c.levelsData.size(); ++i) {
        Object* o = w.findAny(fmt::format("playGameLevel_{}", i));
        auto* btn = o ? o->get<engine::Button>() : nullptr;
        if (!btn) continue;
        const int level = int(i);
        btn->onClick = {[&sections, level] { sections.pressLevel(level); }};
        sections.levelButtons.push_back(o);
    }
    for (size_t i = 0; i < b.c.levelInfo.size(); ++i) {
        const float x = float(b.c.levelInfo[i].pos);
        sections.ranges.push_back(&b.text(fmt::format("levelPosition_levels_{}", i), &panel,
                                          centred({x, -660}, {250, 50}), 30, MenuBuild::kDim));
    }
}

}  // namespace scenes::menu
