// Set-up and board of the battle: enemy start tiles, tiles, placement, camera fit, the board
// reset and the tile look-ups.
#include "battle/RUK_Battle.h"

#include <cassert>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Area.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Hero.h"

// Builds the key by which getTransformByVector2 finds a tile, so a tile must be named through here
// to be found again. No separator stands between the numbers: column 1, row 2 gives Tile_12.
std::string tileName(float column, float row) {
    return "Tile_" + engine::shortFloat(column) + engine::shortFloat(row);
}

std::string twoDecimals(float v) {
    // The default rounding mode sends halves to the even neighbour.
    double r = std::nearbyint(double(v) * 100.0) / 100.0;
    // A small negative such as -0.001 rounds to negative zero, which compares equal to 0 and is
    // replaced here by plain zero.
    if (r == 0) r = 0;  // no "-0"
    return fmt::format("{}", r);
}

// gameMaster stays null when no Game_Master object is found; start() asserts that it was set. The
// enemy start tiles are only coordinates here, so they can be drawn before any tile exists.
void RUK_Battle::created() {
    generateRandomPos();
    if (engine::Object* gm = world().findAny("Game_Master")) gameMaster = gm->get<RUK_GameMaster>();
    setLanguage();
}

// The order matters: the tiles are laid and their parent moved first, because placeCharacters
// finds start tiles in boardPositions and stands the combatants at the tiles' world positions.
void RUK_Battle::start() {
    assert(gameMaster && "the battle needs the game master");
    // A negative level index turns into a huge unsigned value, so the one bound check below
    // rejects it as well.
    size_t section = size_t(gameMaster->indexLevelBloque);
    if (section < posLevels.size() && posLevels[section])
        posLevels[section]->setLocalPosition({-25, -0.5f, -15});

    const int cols = std::max(0, int(size.x)), rows = std::max(0, int(size.y));
    // Indexed as board[column][row]. Zero marks an empty cell; placeCharacters writes the id of
    // the hero or enemy standing there.
    board.assign(size_t(cols), std::vector<int32_t>(size_t(rows), 0));
    // Columns form the outer loop, so a tile's place in boardPositions is column * rows + row:
    // with 7 rows, column 2, row 3 is at 17. tile() and view() both rely on this order.
    for (float c = 0; c < size.x; ++c) {
        for (float r = 0; r < size.y; ++r) {
            engine::Object& t = world().instantiate(tileObj, {c * distance, 0, r * distance},
                                                    engine::eulerToQuat({90, 0, 0}));
            t.name = tileName(c, r);
            t.setParent(parentBoard, engine::Object::Keep::World);
            boardPositions.push_back(&t);
        }
    }
    // The tiles were laid relative to the world origin; as children they now move along with the
    // board. This has to come before placeCharacters reads their positions.
    parentBoard->setPosition(posBoard);
    placeCharacters();
    screenADJ();
    updateInventory();
}

void RUK_Battle::frame() {
    hitTile();
    turnHelper();
    updateUIChar();
}

// Draws fifteen tiles, then copies them without repeats into positionsEnemy, keeping the order of
// drawing. Enemy slot k later starts on entry k, so no two enemies share a start tile.
void RUK_Battle::generateRandomPos() {
    for (int i = 0; i < 15; ++i) {
        int column = world().random.range(4, 8);
        int row = world().random.range(0, 7);
        positionsEnemyDuplicate.push_back({float(column), float(row)});
    }
    for (const auto& p : positionsEnemyDuplicate)
        if (std::find(positionsEnemy.begin(), positionsEnemy.end(), p) == positionsEnemy.end())
            positionsEnemy.push_back(p);
}

// Fills charBoardList, the turn order, with the heroes first and the enemies after them. A skipped
// slot adds no entry, so a place in this list can differ from the slot number in heroSelected or
// enemySelected.
void RUK_Battle::placeCharacters() {
    RUK_GameMaster& gm = *gameMaster;
    RUK_UIBattle& ui = *uiBattle;

    // The equipped artifacts: their pictures in the HUD, and the same bonuses for every hero of
    // the party (enemies get none).
    for (size_t j = 0; j < gm.artifacts.size() && j < ui.artifactImage.size(); ++j) {
        engine::Image* picture = ui.artifactImage[j];
        const int a = gm.artifacts[j];
        if (!picture) continue;
        // An artifact id below 1 means an empty slot, which shows the empty picture.
        if (a < 1) {
            picture->sprite = ui.empty;
            continue;
        }
        // A slot naming no item keeps its picture.
        if (int ii = gm.getPositionInventoryListByID(a); ii >= 0)
            picture->sprite = gm.itemList[size_t(ii)].itemIcon;
    }
    const rules::ArtifactBonus bonus = rules::artifactBonuses(gm.artifacts, gm.itemList);

    // Party slots beyond the number of hero start tiles are not placed. The start tile goes by
    // slot, so a skipped slot leaves its own tile free and does not shift the heroes after it.
    for (size_t i = 0; i < gm.heroSelected.size() && i < positionsHero.size(); ++i) {
        int h = gm.heroSelected[i];
        int ri = gm.getPositionCharListByID(h);
        // The level select and --battle let only catalogue heroes into the party, and the
        // loader keeps start tiles on the board; should either break, the slot stays empty
        // rather than a read past a list.
        if (ri < 0) {
            world().log.write(
                fmt::format("battle: party slot {} names hero {}, which is not in "
                            "the catalogue; the slot stays empty",
                            i, h));
            continue;
        }
        const RUK_Hero& R = gm.charList[size_t(ri)];
        // A hero with no progress record yet fights with its catalogue values.
        int si = gm.getPositionCharSavedListByID(h);
        const CharaterSave S = si >= 0 ? gm.charData[size_t(si)] : CharaterSave(R);

        int ti = getTransformByVector2(positionsHero, int(i));
        if (ti < 0) {
            world().log.write(
                fmt::format("battle: the start tile of party slot {} is off the "
                            "board; the slot stays empty",
                            i));
            continue;
        }
        engine::Object& body =
            world().instantiate(R.heroPlayable, boardPositions[size_t(ti)]->position(),
                                engine::eulerToQuat({0, 90, 0}));
        RUK_HeroBoard& C = *body.get<RUK_HeroBoard>();

        C.stamina = S.stamina;
        C.intellect = S.intellect;
        // Artifacts raise critical, hit and armor only. Health and mana below come from the hero's
        // own level, stamina and intellect.
        C.critical = bonus.critical + float(S.critical);
        C.hit = bonus.hit + float(S.hit);
        C.armor = bonus.armor + float(S.armor);
        C.level = S.level;
        C.myPos = positionsHero[i];
        C.id = R.id;
        C.type = R.heroType;
        C.health = float(rules::maxHealth(S.level, S.stamina));
        C.mana = float(rules::maxMana(S.level, S.intellect));

        // The HUD's panels go by the heroes placed: a slot left empty leaves no gap.
        const size_t panel = charBoardList.size();
        // The panel number was read before the hero joins charBoardList below; taken after the
        // push it would be one too high. It counts heroes alone because no enemy has been placed
        // yet.
        ui.charImageAvatar[panel]->sprite = R.heroIcon;
        ui.charTextAvatar[panel]->text =
            fmt::format("{} - <size=180>{} </size>", R.heroName, S.level);

        charBoardList.push_back(&C);
        if (int32_t* c = cell(C.myPos)) *c = h;
    }

    for (size_t k = 0; k < gm.enemySelected.size(); ++k) {
        int e = gm.enemySelected[k];
        // An id below 1 is an empty slot. The slot number still advances, so the start tile at
        // that place in positionsEnemy goes unused.
        if (e < 1) continue;
        int ei = gm.getPositionEnemyCharListByID(e);
        // The loader refuses a level that names an unknown enemy; this only keeps a broken
        // assumption from reading past the list.
        if (ei < 0) {
            world().log.write(
                fmt::format("battle: enemy slot {} names enemy {}, which is not in "
                            "the catalogue; the slot stays empty",
                            k, e));
            continue;
        }
        const RUK_Hero& E = gm.charEnemyList[size_t(ei)];

        // Fifteen draws nearly always give enough distinct tiles; when they do not, the next
        // free tile of the enemy area serves instead of reading past the list.
        while (positionsEnemy.size() <= k) {
            bool added = false;
            for (int c = 4; c < 8 && !added; ++c)
                for (int r = 0; r < 7 && !added; ++r) {
                    engine::Vec2 p{float(c), float(r)};
                    if (std::find(positionsEnemy.begin(), positionsEnemy.end(), p) ==
                        positionsEnemy.end()) {
                        positionsEnemy.push_back(p);
                        added = true;
                    }
                }
            if (!added) break;
        }
        if (k >= positionsEnemy.size()) break;

        int ti = getTransformByVector2(positionsEnemy, int(k));
        if (ti < 0) {
            world().log.write(
                fmt::format("battle: the start tile of enemy slot {} is off the "
                            "board; the slot stays empty",
                            k));
            continue;
        }
        engine::Object& body =
            world().instantiate(E.heroPlayable, boardPositions[size_t(ti)]->position(),
                                engine::eulerToQuat({0, -90, 0}));
        RUK_HeroBoard& C = *body.get<RUK_HeroBoard>();
        // Enemies take their values straight from the catalogue record. Stamina and intellect
        // serve only to work out health and mana and are not copied to the combatant.
        C.critical = float(E.critical);
        C.hit = float(E.hit);
        C.armor = float(E.armor);
        C.level = E.level;
        C.myPos = positionsEnemy[k];
        C.id = E.id;
        C.type = E.heroType;
        C.health = float(rules::maxHealth(E.level, E.stamina));
        C.mana = float(rules::maxMana(E.level, E.intellect));
        charBoardList.push_back(&C);
        if (int32_t* c = cell(C.myPos)) *c = e;
    }

    // The first turn needs somebody in the list, so an empty battle sets no cursor.
    if (!charBoardList.empty()) setCursor(0);
}

void RUK_Battle::screenADJ() {
    world().time.targetFrameRate = 300;
    // Integer division drops the fraction: a 1080 by 1920 screen gives 1, and 1080 by 2400 gives
    // 2. Only screens at least twice as tall as wide get the wider field of view and the nearer
    // camera. A width of zero counts as 0 instead of dividing by it.
    int q = world().screenWidth > 0 ? world().screenHeight / world().screenWidth : 0;
    engine::Camera* cam = uiBattle->myCam;
    float z = -12;
    if (q >= 2) {
        cam->fieldOfView = 75;
        z = -10.5f;
    }
    engine::Vec3 p = cam->object().position();
    cam->object().setPosition({p.x, p.y, z});
}

// The names are rebuilt when size differs from the one they were made for. A returned reference
// must not be kept: a rebuild replaces the stored names, and all off-board answers share one
// string that the next such call overwrites.
const std::string& RUK_Battle::tileNameAt(int c, int r) const {
    const int cols = std::max(0, int(size.x)), rows = std::max(0, int(size.y));
    if (m_tileNamesSize != size) {
        m_tileNamesSize = size;
        m_tileNames.clear();
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) m_tileNames.push_back(tileName(float(i), float(j)));
    }
    if (c < 0 || r < 0 || c >= cols || r >= rows) {
        m_offBoardName = tileName(float(c), float(r));
        return m_offBoardName;
    }
    return m_tileNames[size_t(c) * size_t(rows) + size_t(r)];
}

engine::Object* RUK_Battle::tile(int c, int r) const {
    // Tiles were laid column by column, so the position is known; the name check keeps a
    // reordered list from answering with the wrong tile.
    size_t i = size_t(c) * size_t(std::max(0, int(size.y))) + size_t(r);
    const std::string& n = tileNameAt(c, r);
    // The computed place can be in range and still wrong. With 7 rows, column 0, row 7 gives place
    // 7, which holds column 1, row 0; the names Tile_07 and Tile_10 differ, so the search below
    // runs, finds nothing and the result is nullptr.
    if (i < boardPositions.size() && boardPositions[i]->name == n) return boardPositions[i];
    int k = getTransformByVector2(engine::Vec2{float(c), float(r)});
    return k >= 0 ? boardPositions[size_t(k)] : nullptr;
}

// Resets the look of the tiles, the chosen target and the stats frame. The ids in board are left
// alone, so the combatants keep their cells.
void RUK_Battle::clearBoard() {
    for (int c = 0; c < int(size.x); ++c)
        for (int r = 0; r < int(size.y); ++r)
            if (engine::Object* t = tile(c, r))
                if (auto* sr = t->get<engine::SpriteRenderer>()) {
                    sr->sprite = uiBattle->tileNormal;
                    sr->color = tileColor[0];
                }
    // The pair -1, -1 lies off the board and stands for no target.
    actualPosTarget = {-1, -1};
    uiBattle->farmeStats->setActive(false);
}

// Compares names one by one and returns the place in boardPositions, or -1 when no tile matches.
// Callers must test for -1 before converting it to size_t.
int RUK_Battle::getTransformByVector2(engine::Vec2 pos) const {
    std::string n = tileName(pos.x, pos.y);
    for (size_t i = 0; i < boardPositions.size(); ++i)
        if (boardPositions[i]->name == n) return int(i);
    return -1;
}

// An index outside the list also gives -1, so one test covers both a missing entry and an
// off-board tile.
int RUK_Battle::getTransformByVector2(const std::vector<engine::Vec2>& pos, int index) const {
    if (index < 0 || size_t(index) >= pos.size()) return -1;
    return getTransformByVector2(pos[size_t(index)]);
}

const int32_t* RUK_Battle::cell(engine::Vec2 pos) const {
    return rules::boardCell(board, pos);
}

int32_t* RUK_Battle::cell(engine::Vec2 pos) {
    return rules::boardCell(board, pos);
}

RUK_HeroBoard* RUK_Battle::combatant(int index) const {
    if (index < 0 || size_t(index) >= charBoardList.size()) return nullptr;
    return charBoardList[size_t(index)].get();
}

RUK_HeroBoard* RUK_Battle::acting() const {
    return combatant(indexTurn);
}

rules::BattleView RUK_Battle::view() const {
    // The tiles are gathered again only when their number changes. Their world positions are
    // stored too, so moving the board after the first call would leave old positions in the view;
    // start() moves it before placing anyone.
    if (m_viewTiles.size() != boardPositions.size()) {
        m_viewTiles.clear();
        // At least 1, because the row count divides below. With 7 rows, place 17 gives column 17 /
        // 7 = 2 and row 17 % 7 = 3.
        const int rows = std::max(1, int(size.y));
        // Tiles were laid column by column.
        for (size_t i = 0; i < boardPositions.size(); ++i)
            m_viewTiles.push_back(
                {{float(int(i) / rows), float(int(i) % rows)}, boardPositions[i]->position()});
    }
    std::vector<rules::Combatant> list;
    list.reserve(charBoardList.size());
    for (size_t i = 0; i < charBoardList.size(); ++i) {
        const RUK_HeroBoard* c = charBoardList[i].get();
        if (!c) continue;
        rules::Combatant k;
        // The index is the place in charBoardList, not in this shorter list: if entry 1 of three
        // was destroyed, the view holds indexes 0 and 2. A dead combatant whose object still
        // exists is included, with isAlive telling it apart.
        k.index = int32_t(i);
        k.id = c->id;
        k.type = c->type;
        k.isAlive = c->isAlive;
        k.myPos = c->myPos;
        k.world = c->object().position();
        k.health = c->health;
        k.maxHealth = c->maxHealth;
        k.mana = c->mana;
        k.maxMana = c->maxMana;
        k.critical = c->critical;
        k.hit = c->hit;
        k.armor = c->armor;
        k.shieldDamage = c->shieldDamage;
        k.level = c->level;
        list.push_back(k);
    }
    return rules::BattleView(board, size, positionsMove, m_viewTiles, std::move(list));
}

void RUK_Battle::dumpFields(nlohmann::json& out) const {
    auto v2 = [](engine::Vec2 v) { return nlohmann::json::array({v.x, v.y}); };
    auto list = [&](const std::vector<engine::Vec2>& l) {
        nlohmann::json a = nlohmann::json::array();
        for (auto& p : l) a.push_back(v2(p));
        return a;
    };
    // A destroyed combatant is written as 0 rather than dropped, so the places in the dump still
    // match indexTurn.
    auto ids = [](const auto& l) {
        nlohmann::json a = nlohmann::json::array();
        for (const RUK_HeroBoard* c : l) a.push_back(c ? c->id : 0);
        return a;
    };
    // The words must stay in the order of BattleState, whose value picks one; a new state needs a
    // word here and a larger divisor below.
    const char* states[] = {"Move", "Cast", "Item"};
    out["indexInventory"] = indexInventory;
    out["battleState"] = states[int(battleState) % 3];
    out["distance"] = distance;
    out["size"] = v2(size);
    out["isTurn"] = isTurn;
    out["isPlayable"] = isPlayable;
    out["indexTurn"] = indexTurn;
    out["actualPosTarget"] = v2(actualPosTarget);
    out["actualPosChar"] = v2(actualPosChar);
    out["charBoardTarget"] = ids(charBoardTarget);
    out["charBoardList"] = ids(charBoardList);
    out["enableSpell"] = enableSpell;
    out["isAction"] = isAction;
    out["positionsEnemyDuplicate"] = list(positionsEnemyDuplicate);
    out["positionsEnemy"] = list(positionsEnemy);
    out["positionsHero"] = list(positionsHero);
    out["positionsMove"] = list(positionsMove);
    out["board"] = board;
    out["isCritical"] = isCritical;
    out["criticalChance"] = criticalChance;
    out["finalDamage"] = finalDamage;
    out["finalDamageAbsorbed"] = finalDamageAbsorbed;
    out["damageAbsorbed"] = damageAbsorbed;
}
