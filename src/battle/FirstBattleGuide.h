#pragma once
// The guide through a new game's first battle: one short line and a pointer at a time, each
// step waiting for the player's own touch: pick a tile, move there; open the attack tab, pick
// an enemy, press a spell card; what the danger zone means; pass; then how the battle is won.
// It watches the battle and never acts in it: the rules and their timing are the battle's.
// Skip ends it at any step. It shows at level 0 of a new game (no victory paid yet: every hero
// at level 1 with no experience) until it has been shown once, or when the player asked to see it
// again (guideReplay in the player settings); once shown (finished, skipped, or its battle over or
// left) the settings remember it.
//
// Lifecycle:
//   start()  whether to show, from the level, the progress and the player settings
//   frame()  the step: its line, its pointer, whether the battle has done what it asks
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Battle;
class RUK_HeroBoard;

class FirstBattleGuide : public engine::Component {
public:
    enum class Step { PickTile, Move, AttackTab, PickEnemy, SpellCard, Danger, Pass, Done, Off };

    RUK_Battle* battle = nullptr;
    engine::Object* panel = nullptr;  // the plate with the line and the two buttons
    engine::Label* line = nullptr;
    engine::Object* pointer = nullptr;   // points down at what to touch; its pivot is its tip
    engine::Object* okButton = nullptr;  // "Got it", on the steps that only explain
    engine::Label* okText = nullptr;
    engine::Label* skipText = nullptr;
    // Where the plate stands: between the board and the tabs, or over the board while the
    // battle log takes that place.
    engine::Vec2 lowPosition{0, 0}, highPosition{0, 0};

    Step step = Step::Off;

    // Whether a battle at `level` shows the guide.
    static bool shows(int level, bool newGame, bool guideSeen, bool guideReplay);

    void start() override;
    void frame() override;
    ~FirstBattleGuide() override;

    void skip();   // the Skip button
    void gotIt();  // the "Got it" button of the steps that only explain

    const char* dumpSection() const override { return "guide"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    std::string m_dataFolder;
    bool m_shown = false;        // showing, or shown in this battle: remembered when it ends
    uint64_t m_journalMark = 0;  // the battle's journal when the step began
    engine::Vec2 m_pointedTile{-1, -1};
    std::string m_pointedName;  // the object pointed at: a button, a card, "Tile_" + c + r
    int m_passTurn = -1;        // the turn the Pass step is shown in

    void go(Step next);
    void finish();
    void remember();
    std::string word(const std::string& key) const;
    const RUK_HeroBoard* heroToPlay() const;
    // An entry of the journal's kind since the step began, by a hero when `byHero`.
    bool happenedSinceStep(int kind, bool byHero) const;
    // Pointer targets: a UI element by name, a tile, nothing.
    void pointAt(const engine::Object* element);
    void pointAtTile(engine::Vec2 tile);
    void pointNowhere();
    engine::Vec2 walkTile(const RUK_HeroBoard& hero) const;
    engine::Vec2 enemyTile(const RUK_HeroBoard& hero) const;
    int castableCard(const RUK_HeroBoard& hero) const;
    engine::Vec2 dangerTile() const;
};
