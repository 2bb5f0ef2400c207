#pragma once
// The builders of the battle scene "MAIN", one per window or panel, each named after the
// RUK_UIBattle fields it fills. BattleScene.cpp calls them in the scene's order: the order of
// creation is the order of frame handlers and of drawing among siblings.
#include "battle/RUK_Battle.h"
#include "battle/RUK_UIBattle.h"
#include "engine/Render.h"
#include "engine/World.h"
#include "state/catalogue/Catalogue.h"

namespace scenes::battle {

// The templates that the battle copies into its scene.
inline constexpr const char* kTilePrefab = "Battle_Tile";
// "Text_Info_Battle" is the menu's label; the battle's floating messages are a template of their
// own.
inline constexpr const char* kMessagePrefab = "Text_Message";
inline constexpr const char* kCombatTextPrefab = "Text_Combat";

// What a HUD builder works with: the settings, the holder it fills, the battle whose operations
// its buttons call, and the HUD's canvas.
struct Hud {
    engine::World& w;
    const Settings& s;
    RUK_UIBattle& ui;
    RUK_Battle& battle;
    engine::Object& canvas;
};

// Prefabs.cpp: the tile, one combatant and one effect per look, the two floating texts.
void registerPrefabs(engine::World& w, const Catalogue& c);

// Board.cpp: "Main Camera" with the battle controller, the sections' scenery, the board's
// parent, and the move-area guide over it (built after the HUD, whose hero panels it lights).
RUK_Battle& buildCamera(engine::World& w);
void buildScenery(engine::World& w, const Catalogue& c, RUK_Battle& battle);
engine::Object& buildBoard(engine::World& w);
// The camera that keeps the board as large as the band between the HUD's panels allows.
void buildBoardFraming(engine::World& w, RUK_Battle& battle);
void buildTurnGuide(engine::World& w, const Catalogue& c, RUK_Battle& battle,
                    engine::Object& board);
// A flat mark on the board's tile (col, row), `lift` above the ground, `size` of a tile's
// spacing; transparent until the guide or an aid colours it.
engine::SpriteRenderer& tileMark(engine::World& w, const std::string& name, engine::Object& parent,
                                 int col, int row, float distance, float lift, float size,
                                 engine::Color color, int order);

// Controllers.cpp: the AI and the level on their objects, and the battle's own settings.
RUK_AI& buildAI(engine::World& w, RUK_Battle& battle);
RUK_Level& buildLevel(engine::World& w, const Settings& s, RUK_Battle& battle);
void setUpBattle(RUK_Battle& battle, const Settings& s, RUK_UIBattle& ui, RUK_Level& level,
                 RUK_AI& ai, engine::Object& board);

// The HUD, top to bottom and then the windows over it.
RUK_UIBattle& buildHudCanvas(engine::World& w, const Settings& s, RUK_Battle& battle);
void buildHealthBars(Hud& h);    // BoardBars.cpp: a bar over each combatant, under the rest
void buildTopBar(Hud& h);        // TopBar.cpp: pause, textNameLevel, charTimerText, artifacts
void buildEnemyStats(Hud& h);    // EnemyStats.cpp: farmeStats
void buildActionBar(Hud& h);     // ActionBar.cpp: the four tabs and the selector under them
void buildActionFrames(Hud& h);  // ActionBar.cpp: framesBattle, the move frame's MOVE button
void buildSpellBar(Hud& h);      // SpellBar.cpp: the cast frame's three SPELL buttons
void buildInventory(Hud& h);     // Inventory.cpp: the item frame's slots and useItem
void buildHeroPanels(Hud& h);    // HeroPanels.cpp: charPanel_i, and the turn cursor
// TurnCues.cpp: the shade under the windows that take every touch (built before them), and the
// turn cues over the HUD with Escape for the pause window (built after them).
engine::Image& buildModalShade(Hud& h);
void buildTurnCues(Hud& h, engine::Image& shade);
// Aids.cpp: the aids the pause window switches on (forecast, danger zone, turn order, log,
// speed) and the spell cards' mana mark; after the cues and the windows.
void buildAids(Hud& h, RUK_AI& ai, engine::Object& board);
// GuideBuild.cpp: the first-battle guide, over the aids and under the windows.
void buildFirstBattleGuide(Hud& h);
void buildPausePanel(Hud& h);     // PausePanel.cpp: pauseFrame
void buildVictoryWindow(Hud& h);  // VictoryWindow.cpp: wonFrame
void buildDefeatWindow(Hud& h);   // DefeatWindow.cpp: failedFrame
void buildRewardWindow(Hud& h);   // RewardWindow.cpp: frameReward

}  // namespace scenes::battle
