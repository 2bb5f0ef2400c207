// The camera with the battle controller, the map sections' scenery, the board's parent and the
// guide to the move area over the board.
#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "battle/BoardFraming.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/rules/Area.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "scenes/battle/BattleBuild.h"
#include "state/RUK_GameMaster.h"

namespace scenes::battle {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// Shows a new player whose turn it is and where the hero may walk: the acting hero's panel is
// lit, and in Move mode a marker floats over every tile the hero may walk to. Over the tiles a
// second layer of marks tells the same by shape, not colour alone: a dot on each tile of the
// move area, corners on the picked tile, a cross on a refused one, a diamond on each tile a
// blow, a shield or a heal reaches in Cast mode. It also lays the map section's own tiles.
class TurnGuide : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Image*> panels;
    std::vector<engine::SpriteRenderer*> markers;  // one per tile, column by column
    std::vector<engine::SpriteRenderer*> marks;    // the same
    std::vector<std::string> sectionTiles;         // the tile picture of each map section
    int rows = 0;

    void start() override {
        RUK_UIBattle& ui = *battle->uiBattle;
        size_t section = size_t(battle->gameMaster->indexLevelBloque);
        if (section >= sectionTiles.size() || sectionTiles[section] == ui.tileNormal) return;
        const std::string old = ui.tileNormal;
        ui.tileNormal = sectionTiles[section];
        for (auto* t : battle->boardPositions)
            if (auto* sr = t->get<engine::SpriteRenderer>(); sr && sr->sprite == old)
                sr->sprite = ui.tileNormal;
    }

    void frame() override {
        const RUK_HeroBoard* c = battle->acting();
        for (size_t i = 0; i < panels.size(); ++i) {
            bool lit = c && c->isAlive && battle->isPlayable && size_t(battle->indexTurn) == i &&
                       !battle->levelManager->levelFinalized;
            panels[i]->color = lit ? Color{1, 0.86f, 0.45f, 1} : Color{0.55f, 0.55f, 0.62f, 1};
        }
        const bool heroActs = c && battle->isTurn && battle->isPlayable && !c->isMotion &&
                              c->isAlive && !battle->levelManager->levelFinalized;
        const bool show = heroActs && battle->battleState == BattleState::Move;
        const bool cast = heroActs && battle->battleState == BattleState::Cast;
        const RUK_UIBattle& ui = *battle->uiBattle;
        // The move area found from the hero's tile, one tile per move offset, each confirmed
        // by the rule: asking the rule about every tile cost most of an idle frame.
        m_walk.assign(markers.size(), false);
        if (show) {
            const auto& offsets = battle->positionsMove;
            for (size_t k = 0; k + 1 < offsets.size(); ++k) {
                const Vec2 t = c->myPos - offsets[k];
                if (t.x < 0 || t.y < 0 || t.y >= float(rows)) continue;
                const size_t i = size_t(int(t.x) * rows + int(t.y));
                if (i < m_walk.size() && tileAt(i) == t && battle->isAreaWalkeable(t))
                    m_walk[i] = true;
            }
        }
        static const std::string kNone, kRefused = "mark_refused", kPicked = "mark_picked",
                                        kMove = "mark_move", kReach = "mark_reach";
        for (size_t i = 0; i < markers.size(); ++i) {
            const Vec2 t = tileAt(i);
            const bool walk = m_walk[i];
            markers[i]->color.a = walk ? 0.55f : 0;
            const auto* look = tileLook(i);
            const bool picked =
                heroActs && look && look->sprite == ui.tileSelected && t != c->myPos;
            const std::string* sprite = &kNone;
            if (picked && battle->tileColor.size() > 1 && look->color == battle->tileColor[1])
                sprite = &kRefused;
            else if (picked)
                sprite = &kPicked;
            else if (walk)
                sprite = &kMove;
            else if (cast && t != c->myPos &&
                     rules::isSpellArea(battle->positionsMove, c->myPos, t))
                sprite = &kReach;
            if (marks[i]->sprite != *sprite) marks[i]->sprite = *sprite;
            marks[i]->color.a = sprite->empty() ? 0 : 0.9f;
        }
    }

private:
    std::vector<bool> m_walk;
    // Each tile's renderer, found once per tile object rather than every frame.
    std::vector<std::pair<const engine::Object*, const engine::SpriteRenderer*>> m_looks;

    Vec2 tileAt(size_t i) const { return {float(int(i) / rows), float(int(i) % rows)}; }

    const engine::SpriteRenderer* tileLook(size_t i) {
        const auto& tiles = battle->boardPositions;
        const engine::Object* o = i < tiles.size() ? tiles[i] : nullptr;
        if (m_looks.size() <= i) m_looks.resize(i + 1, {nullptr, nullptr});
        if (m_looks[i].first != o || (o && !m_looks[i].second))
            m_looks[i] = {o, o ? o->get<engine::SpriteRenderer>() : nullptr};
        return m_looks[i].second;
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
