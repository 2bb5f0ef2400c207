#pragma once
// Shows a new player whose turn it is and where the hero may walk: the acting hero's panel is
// lit, and in Move mode a marker floats over every tile the hero may walk to. Over the tiles a
// second layer of marks tells the same by shape, not colour alone: a dot on each tile of the
// move area, corners on the picked tile, a cross on a refused one, a diamond on each tile a
// blow, a shield or a heal reaches in Cast mode. It also lays the map section's own tiles.
//
// Lifecycle: start() lays the section's tiles; frame() lights the panels and marks the tiles.
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"

class RUK_Battle;

class TurnGuide : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Image*> panels;
    std::vector<engine::SpriteRenderer*> markers;  // one per tile, column by column
    std::vector<engine::SpriteRenderer*> marks;    // the same
    std::vector<std::string> sectionTiles;         // the tile picture of each map section
    int rows = 0;

    void start() override;
    void frame() override;

private:
    std::vector<bool> m_walk;
    // Each tile's renderer, found once per tile object rather than every frame.
    std::vector<std::pair<const engine::Object*, const engine::SpriteRenderer*>> m_looks;

    engine::Vec2 tileAt(size_t i) const { return {float(int(i) / rows), float(int(i) % rows)}; }
    // Inline: asked for every tile in every frame.
    inline const engine::SpriteRenderer* tileLook(size_t i);
};
