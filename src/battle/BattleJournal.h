#pragma once
// What happened in the battle, one entry per action as it lands: who did what to whom. The
// battle log reads it; the rules never do.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

struct BattleEvent {
    enum class Kind { Turn, Move, Hit, Heal, Shield, Potion, Message, Fall };
    Kind kind = Kind::Message;
    int32_t actor = 0;   // the combatant that acts (0: none)
    int32_t target = 0;  // the combatant it acts on
    int32_t spell = 0;   // the spell used (0: none)
    int32_t item = 0;    // the potion drunk
    float amount = 0;    // health lost, health healed, shield capacity, potion's amount
    float absorbed = 0;  // of a hit: what the shield took
    bool critical = false;
    engine::Vec2 to{-1, -1};  // a move's tile
    std::string text;         // a message as it was shown
};

class BattleJournal {
public:
    static constexpr size_t kKept = 200;

    void add(BattleEvent e);
    // Entries written since the battle began; an entry's number is the count before it.
    uint64_t total() const { return m_total; }
    // Each entry numbered `from` or later that is still kept, oldest first.
    void since(uint64_t from, const std::function<void(const BattleEvent&)>& f) const;

private:
    std::deque<BattleEvent> m_events;
    uint64_t m_total = 0;
};

// How a log line names things: words by key, combatants, spells and items by id.
struct JournalNames {
    std::function<std::string(const std::string&)> word;
    std::function<std::string(int32_t)> combatant;
    std::function<std::string(int32_t)> spell;
    std::function<std::string(int32_t)> item;
};

// One log line: "Bram hits Goblin for 12 with Sword Strike", in the words' language.
std::string describe(const BattleEvent& e, const JournalNames& names);

// A word's text with each "{key}" replaced by its value: the words carry their own order of
// actor, target and amount, which differs by language.
std::string fillWord(std::string text,
                     const std::vector<std::pair<const char*, std::string>>& values);
