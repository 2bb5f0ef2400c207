#pragma once
// The battle's aids, each switched in the pause window and remembered in the player's settings
// file (a new player starts with the forecast and the danger zone on): the damage forecast on
// the spell cards, the danger zone on the board, the turn order strip, the battle log (who did
// what to whom, from the battle's journal), and the battle speed. None changes a
// rule: the forecast and the danger zone ask the rules, and the speed only lets game time run
// faster per frame while the battle plays by itself. Also the spell cards' "not enough mana"
// mark, which is always shown.
//
// Lifecycle: start() takes the run's settings and writes the switches; frame() follows a
// change of the settings or the language, then paces the battle and shows each aid.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "state/PlayerSettings.h"

class RUK_AI;
class RUK_Battle;

class BattleAids : public engine::Component {
public:
    static constexpr int kLogLines = 4;  // the log's rows on screen

    RUK_Battle* battle = nullptr;
    RUK_AI* ai = nullptr;
    // The run's settings, shared with the settings window; `settings` is this battle's copy of
    // them, taken again whenever they change.
    PlayerOptions* options = nullptr;
    PlayerSettings settings;

    // Pause window switches
    std::vector<engine::Label*> switchLabels;  // forecast, danger, order, log, speed

    // Spell cards
    std::vector<engine::Label*> forecast;
    std::vector<engine::Object*> shortMana;
    std::vector<engine::Label*> shortManaText;

    // Board
    std::vector<engine::SpriteRenderer*> danger;  // one per tile, column by column
    int rows = 1;

    // Turn order strip
    engine::Object* strip = nullptr;
    std::vector<engine::Image*> stripFaces;
    std::vector<engine::Object*> stripStruck;
    engine::Image* stripMarker = nullptr;

    // Battle log
    engine::Object* logPanel = nullptr;
    std::vector<engine::Label*> logRows;
    std::deque<std::string> lines;
    int scroll = 0;  // lines up from the newest

    void start() override;
    ~BattleAids() override;
    void frame() override;

    // Switches
    void flip(bool PlayerSettings::*field);
    void nextSpeed();
    void scrollLog(int by);

private:
    engine::World* m_world = nullptr;
    int m_version = -1;
    int m_language = -1;
    uint64_t m_read = 0;  // journal entries already told
    std::string m_description;
    int m_helpSize = 28;
    std::vector<float> m_zoneKey;  // what the danger zone shown was found from
    bool m_zoneShown = false;

    std::string word(const std::string& key) const;
    std::string spellName(int32_t id) const;
    // A combatant's shown name by its id, which tells the side (heroes 1 to 99).
    std::string nameOf(int32_t id) const;
    void changed();
    void refreshSwitches();
    // While the player has nothing to decide (an enemy acts, a hero walks or casts, a spell
    // flies) game time runs battleSpeed times faster per frame; every timing stays the rules'.
    void pace();
    // A finger held on a spell card, or the mouse over it, shows what the spell does in the
    // cast frame's help line before the card is pressed; the help comes back after.
    void showDescription();
    void showForecast();
    void showDanger();
    void showStrip();
    void add(std::string line);
    // The battle's journal, told as lines: who did what to whom.
    void collectLog();
    void showLog();
};
