// The battle scene's assembly: the builders of its parts, called in the scene's order.
#include "scenes/BattleScene.h"

#include "battle/RUK_AI.h"
#include "battle/RUK_Level.h"
#include "scenes/UiBuild.h"
#include "scenes/Wiring.h"
#include "scenes/battle/BattleBuild.h"
#include "scenes/menu/SettingsBuild.h"
#include "state/RUK_GameMaster.h"

namespace scenes {

namespace {

void buildBattle(engine::World& w, const Catalogue& c) {
    using namespace battle;
    const Settings& s = c.settings;
    RUK_Battle& b = buildCamera(w);
    buildScenery(w, c, b);
    engine::Object& board = buildBoard(w);
    RUK_AI& ai = buildAI(w, b);
    RUK_Level& level = buildLevel(w, s, b);

    RUK_UIBattle& ui = buildHudCanvas(w, s, b);
    Hud h{w, s, ui, b, *ui.canvasHUD};
    buildHealthBars(h);
    buildTopBar(h);
    buildEnemyStats(h);
    buildActionBar(h);
    buildActionFrames(h);
    buildSpellBar(h);
    buildInventory(h);
    buildHeroPanels(h);
    // The windows that must be answered, on a canvas of their own over the HUD and its messages.
    Hud hw{w, s, ui, b, canvas(w, "canvasWindows", 1)};
    engine::Image& shade = buildModalShade(hw);
    buildPausePanel(hw);
    buildVictoryWindow(hw);
    buildDefeatWindow(hw);
    buildRewardWindow(hw);
    buildTurnCues(h, shade);
    buildAids(h, ai, board);
    buildFirstBattleGuide(h);

    buildTurnGuide(w, c, b, board);
    setUpBattle(b, s, ui, level, ai, board);
    buildBoardFraming(w, b);
    // Over the pause window that opens it. A language chosen here is the save's choice, as the
    // menu's language window makes it, and the battle's captions follow.
    buildSettingsWindow(w, hw.canvas, {b.sourceMain, b.clicClip, [&b](int language) {
                                           RUK_GameMaster& gm = *b.gameMaster;
                                           gm.languageSelection = language;
                                           gm.language = static_cast<Language>(language);
                                           gm.languageSaved = true;
                                           gm.Guardar();
                                           b.setLanguage();
                                       }});

    checkWiring("RUK_Battle", b, &w);
    checkWiring("RUK_AI", ai);
    checkWiring("RUK_Level", level);
    checkWiring("RUK_UIBattle", ui);
}

}  // namespace

void registerBattleScene(engine::World& world, const Catalogue& catalogue) {
    const Catalogue* c = &catalogue;
    battle::registerPrefabs(world, catalogue);
    world.registerScene("MAIN", [c](engine::World& w) { buildBattle(w, *c); });
}

}  // namespace scenes
