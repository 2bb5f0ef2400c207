// The camera with the battle controller, the map sections' scenery, the board's parent and the
// guide to the move area over the board.
#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "battle/BoardFraming.h"
#include "battle/TurnGuide.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

using engine::Object;

RUK_Battle& buildCamera(engine::World& w) {
    Object& cam = w.create("Main Camera");
    auto& camera = cam.add<engine::Camera>();
    camera.fieldOfView = 70;
    camera.background = {0.07f, 0.08f, 0.1f, 1};
    // Steep enough that the cursor, four units above a model, floats just over its head.
    cam.setPosition({0, 15, -12});
    cam.setEulerAngles({60, 0, 0});
    cam.add<engine::SoundSource>();
    return cam.add<RUK_Battle>();
}

// One ground per map section, parked out of sight; the battle brings the section's own under
// the board.
void buildScenery(engine::World& w, const Catalogue& c, RUK_Battle& battle) {
    Object& scenery = w.create("Scenery");
    scenery.setPosition({25, 0, 15});
    for (size_t i = 0; i < c.levelInfo.size(); ++i) {
        Object& o = w.create(fmt::format("posLevels_{}", i), &scenery);
        o.setLocalPosition({-25, -0.5f, 400.0f + 100 * float(i)});
        std::string anim = c.levelInfo[i].nameAnim;
        std::transform(anim.begin(), anim.end(), anim.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        // The section's landscape stands behind the board's far edge; a ground of its
        // colour runs from under the camera up to it.
        static const engine::Color grounds[] = {
            {0.22f, 0.36f, 0.18f, 1}, {0.2f, 0.2f, 0.24f, 1}, {0.36f, 0.26f, 0.2f, 1}};
        Object& ground = w.create("ground", &o);
        ground.setLocalPosition({0.6f, 0, -4});
        ground.setLocalEulerAngles({90, 0, 0});
        auto& sr = ground.add<engine::SpriteRenderer>();
        sr.size = {60, 22};
        sr.color = grounds[i % 3];
        sr.order = -10;
        Object& backdrop = w.create("backdrop", &o);
        backdrop.setLocalPosition({0.6f, 5.5f, 7});
        auto& bd = backdrop.add<engine::SpriteRenderer>();
        bd.sprite = "map_" + anim;
        bd.size = {24, 13.5f};
        bd.color = {0.75f, 0.75f, 0.8f, 1};
        bd.order = -11;
        battle.posLevels.push_back(&o);
    }
}

engine::Object& buildBoard(engine::World& w) {
    return w.create("Board");
}

engine::SpriteRenderer& tileMark(engine::World& w, const std::string& name, Object& parent, int col,
                                 int row, float distance, float lift, float size,
                                 engine::Color color, int order) {
    Object& m = w.create(name, &parent);
    m.setLocalPosition({col * distance, lift, row * distance});
    m.setLocalEulerAngles({90, 0, 0});
    auto& sr = m.add<engine::SpriteRenderer>();
    sr.size = {distance * size, distance * size};
    sr.color = color;
    sr.order = order;
    return sr;
}

void buildBoardFraming(engine::World& w, RUK_Battle& battle) {
    auto& framing = w.create("BoardFraming").add<BoardFraming>();
    framing.battle = &battle;
    framing.camera = battle.uiBattle->myCam;
    // Over the board: the top bar, the enemy's statistics (shown while one is the target) and
    // the turn order strip (an aid); under it the action tabs, the battle log (an aid) and the
    // first-battle guide's plate (up for the whole guided part of a battle).
    framing.above = {
        {w.findAny("topBar")}, {w.findAny("farmeStats")}, {w.findAny("turnOrderStrip"), true}};
    framing.below = {
        {w.findAny("actionBar")}, {w.findAny("battleLog"), true}, {w.findAny("guidePanel"), true}};
}

// Move-area markers, one per tile, drawn just above the board.
void buildTurnGuide(engine::World& w, const Catalogue& c, RUK_Battle& battle, Object& board) {
    const Settings& s = c.settings;
    const int cols = int(s.battle.size.x), rows = int(s.battle.size.y);
    const float distance = s.battle.distance;
    Object& guideObj = w.create("TurnGuide");
    auto& guide = guideObj.add<TurnGuide>();
    guide.battle = &battle;
    guide.rows = rows;
    for (int i = 0; i < 3; ++i)
        guide.panels.push_back(w.findAny(fmt::format("charPanel_{}", i))->get<engine::Image>());
    Object& markers = w.create("moveMarkers", &board);
    for (int col = 0; col < cols; ++col)
        for (int row = 0; row < rows; ++row) {
            auto& sr = tileMark(w, fmt::format("moveMarker_{}{}", col, row), markers, col, row,
                                distance, 0.02f, 0.7f, {0.5f, 1, 0.6f, 0}, 5);
            sr.sprite = "tile_valid";
            guide.markers.push_back(&sr);
            guide.marks.push_back(&tileMark(w, fmt::format("tileMark_{}{}", col, row), markers, col,
                                            row, distance, 0.03f, 0.8f, {1, 1, 1, 0}, 6));
        }
    // A section's own tiles are "tile_" and its look's name, when the content has that picture.
    for (const LevelInfo& section : c.levelInfo) {
        std::string anim = section.nameAnim;
        std::transform(anim.begin(), anim.end(), anim.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        const std::string own = "tile_" + anim;
        guide.sectionTiles.push_back(
            std::filesystem::is_regular_file(c.dir + "/sprites/" + own + ".png")
                ? own
                : s.battle.tileNormal);
    }
}

}  // namespace scenes::battle
