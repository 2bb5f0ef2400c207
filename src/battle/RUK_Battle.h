#pragma once
// The battle controller, on "Main Camera": the board and its occupancy grid, the combatants in
// turn order, the turn flags, the hero's action mode and the target tile.
//
// Lifecycle:
//   created()  generateRandomPos, gameMaster from "Game_Master", setLanguage
//   start()    scenery, board and tiles, placeCharacters (ends with setCursor(0)), screenADJ,
//              updateInventory
//   frame()    hitTile, turnHelper, updateUIChar, in that order
//
// Sources: RUK_Battle.cpp (set-up and board), RUK_Battle_turns.cpp (turn order, action
// buttons, list queries), RUK_Battle_picking.cpp (touches and areas), RUK_Battle_hud.cpp
// (HUD refresh, texts, pause, exit), RUK_Battle_spells.cpp (casts, damage and combat numbers),
// RUK_Battle_actions.cpp (potions).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/rules/BattleView.h"
#include "battle/BattleJournal.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sound.h"
#include "state/Records.h"

namespace engine {
class Label;
}

class RUK_AI;
class RUK_GameMaster;
class RUK_HeroBoard;
class RUK_Level;
class RUK_UIBattle;

enum class BattleState : int32_t { Move = 0, Cast = 1, Item = 2 };

class RUK_Battle : public engine::Component {
public:
    int indexInventory = -1;
    engine::SoundSource* sourceMain = nullptr;
    std::string clicClip;
    std::string refuseClip;
    std::vector<std::string> cursor;
    BattleState battleState = BattleState::Move;
    engine::Camera* myCam = nullptr;
    std::vector<engine::Color> colorComabat;
    std::string textCombat;
    RUK_Level* levelManager = nullptr;
    RUK_UIBattle* uiBattle = nullptr;
    RUK_GameMaster* gameMaster = nullptr;
    float distance = 1;
    engine::Vec2 size{8, 7};
    engine::Vec3 posBoard{0, 0, 0};
    std::string tileObj;
    engine::Object* parentBoard = nullptr;
    std::vector<engine::Color> tileColor;
    bool isTurn = false;
    bool isPlayable = false;
    int indexTurn = -1;
    engine::Vec2 actualPosTarget{-1, -1};
    engine::Vec2 actualPosChar{-1, -1};
    std::vector<engine::Ref<RUK_HeroBoard>> charBoardTarget;
    std::vector<engine::Ref<RUK_HeroBoard>> charBoardList;
    std::vector<engine::Object*> posLevels;
    std::vector<bool> enableSpell{false, false, false};
    std::vector<engine::Color> enableSpellColor;
    bool isAction = false;
    std::vector<engine::Vec2> positionsEnemyDuplicate;
    std::vector<engine::Vec2> positionsEnemy;
    std::vector<engine::Vec2> positionsHero;
    std::vector<engine::Vec2> positionsMove;
    std::vector<engine::Object*> boardPositions;
    std::vector<std::vector<int32_t>> board;
    bool isCritical = false;
    float criticalChance = 0;
    float finalDamage = 0;
    float finalDamageAbsorbed = 0;
    float damageAbsorbed = 0;
    RUK_AI* aiHelper = nullptr;
    std::string textFlotatingObject;
    engine::Vec3 textFlotatingPos{0, 0, 0};
    // Who did what to whom, for the battle log.
    BattleJournal journal;

    void created() override;
    void start() override;
    void frame() override;

    // Set-up and board
    void generateRandomPos();
    void placeCharacters();
    void screenADJ();
    void clearBoard();
    int getTransformByVector2(engine::Vec2 pos) const;
    int getTransformByVector2(const std::vector<engine::Vec2>& pos, int index) const;

    // Turn order and actions
    void turnHelper();
    void setCursor(int index);
    void setMove();
    void setCast();
    void setItem();
    void PASS();
    void MOVE();
    float getDistanceToTimer(engine::Vec2 myPos, engine::Vec2 targetPos) const;
    int getPosCharPosById(int id) const;
    bool isEnemy(int id) const;
    bool isHero(int id) const;
    int getHerosDisponible() const;

    // Tile picking
    void hitTile();
    bool isAreaWalkeable() const;
    // The same move rule for any tile, for the HUD's guide to the move area.
    bool isAreaWalkeable(engine::Vec2 target) const;
    bool isSpellArea() const;
    void setTarget(engine::Vec2 target);
    bool IsPointerOverUIObject() const;

    // HUD
    void updateUIChar();
    void loadSpellCharSelected();
    void setLanguage();
    void showFlotatingText(const std::string& text, engine::Color color);
    // The same for the word `key`: shown in the language of the moment, even if it changes
    // while the text is up.
    void showFlotatingWord(const std::string& key, engine::Color color);
    void openPause();
    void closePause();
    engine::Sequence closePauseAnim();
    void exit();
    void retry();

    // Spells
    void SPELL(int index);
    void removeManaBySpell(int index);
    engine::Sequence spellDelayThrow(int index);
    engine::Sequence spellDelayPhysical(int index);
    engine::Sequence spellDelayShield(int index);
    engine::Sequence spellDelayHeal(int index);
    // The damage of a hit on charBoardTarget[0], whose shield it uses up; it fills the damage
    // fields that the next showDamageData reads.
    float getDamageToApply(float critical, float hit, float armor, float level, float baseDamage);
    void showDamageData(float damage, int color);
    // The same on a target held since the attack began: a sequence's wait or a spell's flight
    // may outlast the target list (a touch, or the next turn, empties it).
    float getDamageToApply(RUK_HeroBoard& target, float critical, float hit, float armor,
                           float level, float baseDamage);
    void showDamageData(const RUK_HeroBoard& over, float damage, int color);
    // Notes a hit about to be shown over `target`, with the damage fields showDamageData reads.
    void journalHit(int32_t actor, const RUK_HeroBoard& target, int32_t spell, float damage);
    // The acting hero's spell on button `index`, or nullptr.
    const RUK_Spell* casterSpell(int index) const;

    // Potions
    void updateInventory();
    void inventorySlector(int index);
    void cleanInventory();
    void useItem();
    void showPotionText(int value, int color);

    // The battle as its rules see it, as it stands now: the combatants still on the board with
    // their sides, their tiles and the board's cells. It reads the board and the offsets where
    // they are, so it is asked again after a change rather than kept.
    rules::BattleView view() const;
    // The combatant at a place in the turn order, nullptr when there is none or it was taken
    // out of the battle (its object destroyed).
    RUK_HeroBoard* combatant(int index) const;

    // The combatant whose turn it is, or nullptr while indexTurn is not a list position
    // (before the first turn, whose start value is a scene setting) or it was taken out.
    RUK_HeroBoard* acting() const;
    // The board cell at a tile, or nullptr off the board.
    const int32_t* cell(engine::Vec2 pos) const;
    int32_t* cell(engine::Vec2 pos);

    // The fields the scene wires, for its check once it is built (gameMaster is found later).
    template <class Check>
    void wiring(Check& c) const {
        c("sourceMain", sourceMain);
        c("clicClip", clicClip);
        c("cursor", cursor, 4);
        c("myCam", myCam);
        c("colorComabat", colorComabat, 4);
        c.prefab("textCombat", textCombat);
        c("levelManager", levelManager);
        c("uiBattle", uiBattle);
        c.prefab("tileObj", tileObj);
        c("parentBoard", parentBoard);
        c("tileColor", tileColor, 2);
        c("enableSpellColor", enableSpellColor, 2);
        c("aiHelper", aiHelper);
        c.prefab("textFlotatingObject", textFlotatingObject);
    }

    const char* dumpSection() const override { return "battle"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    engine::Object& flotatingText(const std::string& text, engine::Color color);
    // What a HUD panel's label was last given: the refresh runs every frame, but formats a
    // panel's text again only when its value, its maximum or the language changes.
    struct ShownValue {
        float value = 0, max = 0;
        int language = -1;  // none yet
        std::string text;
    };
    std::array<ShownValue, 3> m_shownHealth, m_shownMana;
    ShownValue m_shownStatsHealth;
    struct ShownName {
        int id = 0, language = -1;
        std::string text;
        engine::Color color;
    } m_shownStatsName;
    int shownLanguage() const;
    void showValue(engine::Label& label, const char* key, float value, float max,
                   ShownValue& shown);

    engine::Object* tile(int c, int r) const;
    // The tiles as the view gives them, found once the board is laid.
    mutable std::vector<rules::Tile> m_viewTiles;
    // tileName(c, r), formatted once per board size: a finger held on the board asks for
    // every tile's name each frame.
    const std::string& tileNameAt(int c, int r) const;
    mutable std::vector<std::string> m_tileNames;
    mutable engine::Vec2 m_tileNamesSize{-1, -1};
    mutable std::string m_offBoardName;
    void showStats(const RUK_HeroBoard& c);
    void tintSpellIcons(const engine::Color& color);
    std::string word(const std::string& key) const;
    // A combat number over a world point, under parentTextCombat; it lives 2 seconds.
    void combatText(const std::string& text, engine::Vec3 over, int color);
    void endLostCast(RUK_HeroBoard* caster);
};

// "Tile_" + column + row, the coordinates in their shortest decimal form.
std::string tileName(float column, float row);
// A value rounded to two decimals, halves to even, in its shortest decimal form: 37.456 -> 37.46.
std::string twoDecimals(float v);
