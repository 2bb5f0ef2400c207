// The camera with the battle controller, the map sections' scenery, the board's parent and the
// guide to the move area over the board.
#include <algorithm>

#include <fmt/format.h>

#include "battle/RUK_HeroBoard.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// Shows a new player whose turn it is and where the hero may walk: the acting hero's panel is
// lit, and in Move mode a marker floats over every tile the hero may walk to.
class TurnGuide : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Image*> panels;
    std::vector<engine::SpriteRenderer*> markers;  // one per tile, column by column
    int rows = 0;
    void frame() override {
        const RUK_HeroBoard* c = battle->acting();
        for (size_t i = 0; i < panels.size(); ++i) {
            bool lit = c && battle->isPlayable && size_t(battle->indexTurn) == i;
            panels[i]->color = lit ? Color{1, 0.86f, 0.45f, 1} : Color{0.55f, 0.55f, 0.62f, 1};
        }
        bool show = c && battle->isTurn && battle->isPlayable &&
                    battle->battleState == BattleState::Move && !c->isMotion;
        for (size_t i = 0; i < markers.size(); ++i) {
            Vec2 t{float(int(i) / rows), float(int(i) % rows)};
            markers[i]->color.a = show && battle->isAreaWalkeable(t) ? 0.55f : 0;
        }
    }
};

}  // namespace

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

// Move-area markers, one per tile, drawn just above the board.
void buildTurnGuide(engine::World& w, const Settings& s, RUK_Battle& battle, Object& board) {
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
            Object& m = w.create(fmt::format("moveMarker_{}{}", col, row), &markers);
            m.setLocalPosition({col * distance, 0.02f, row * distance});
            m.setLocalEulerAngles({90, 0, 0});
            auto& sr = m.add<engine::SpriteRenderer>();
            sr.sprite = "tile_valid";
            sr.size = {distance * 0.7f, distance * 0.7f};
            sr.color = {0.5f, 1, 0.6f, 0};
            sr.order = 5;
            guide.markers.push_back(&sr);
        }
}

}  // namespace scenes::battle
