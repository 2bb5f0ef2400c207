// The battle's three controllers: the AI, the level (clock, outcome, rewards) and the battle
// itself, with their scene settings and their peers.
#include "battle/RUK_AI.h"
#include "battle/RUK_Level.h"
#include "engine/Camera.h"
#include "engine/Sound.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

// Only the link to the battle is set here. The battle's link back, aiHelper, is filled in by
// setUpBattle, which takes the reference returned here.
RUK_AI& buildAI(engine::World& w, RUK_Battle& battle) {
    auto& ai = w.create("AI").add<RUK_AI>();
    ai.battle = &battle;
    return ai;
}

// The sound source is added before the level component because the level keeps a pointer to it in
// sourceMusic. The level learns of the battle here, while the battle learns of the level only in
// setUpBattle.
RUK_Level& buildLevel(engine::World& w, const Settings& s, RUK_Battle& battle) {
    engine::Object& o = w.create("Level");
    const LevelSettings& ls = s.level;
    auto& music = o.add<engine::SoundSource>();
    music.clip = ls.music;
    music.loop = true;
    music.playOnStart = true;
    music.music = true;
    auto& level = o.add<RUK_Level>();
    level.battle = &battle;
    level.sourceMusic = &music;
    level.heroAliveCounter = ls.heroAliveCounter;
    level.enemyAliveCounter = ls.enemyAliveCounter;
    level.isChrono = ls.isChrono;
    level.winClip = ls.winClip;
    level.loseClip = ls.loseClip;
    level.crystalClip = ls.crystalClip;
    return level;
}

// Fills in the battle that buildCamera has already put on the camera. The UI, level, AI and board
// must exist by then, since the battle keeps their addresses rather than copies.
void setUpBattle(RUK_Battle& battle, const Settings& s, RUK_UIBattle& ui, RUK_Level& level,
                 RUK_AI& ai, engine::Object& board) {
    const BattleSettings& bs = s.battle;
    engine::Object& cam = battle.object();
    // The sound source and the camera are looked up on the battle's own object, where buildCamera
    // added all three components. Moving the battle to another object would break both lookups.
    battle.sourceMain = cam.get<engine::SoundSource>();
    battle.clicClip = bs.clicClip;
    // The battle's refusals sound like the menu's.
    battle.refuseClip = s.menu.clicClipDenegate;
    battle.cursor = bs.cursor;
    battle.myCam = cam.get<engine::Camera>();
    battle.colorComabat = bs.colorComabat;
    // This field, tileObj and textFlotatingObject take the same constants that registerPrefabs
    // registers templates under, so both sides must keep using the same ones.
    battle.textCombat = kCombatTextPrefab;
    battle.levelManager = &level;
    battle.uiBattle = &ui;
    battle.distance = bs.distance;
    battle.size = bs.size;
    battle.posBoard = bs.posBoard;
    battle.tileObj = kTilePrefab;
    battle.parentBoard = &board;
    battle.tileColor = bs.tileColor;
    battle.indexTurn = bs.indexTurn;
    battle.enableSpellColor = bs.enableSpellColor;
    battle.positionsHero = bs.positionsHero;
    battle.positionsMove = bs.positionsMove;
    battle.aiHelper = &ai;
    battle.textFlotatingObject = kMessagePrefab;
    battle.textFlotatingPos = {0, 260, 0};
}

}  // namespace scenes::battle
