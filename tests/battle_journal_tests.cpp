// The battle journal's lines [battle]: each kind of entry told with its actor, target, spell
// and amount in the words' own order; a critical or a shield's share said after the hit; the
// journal keeps its last entries and numbers them from the battle's start.
#include <gtest/gtest.h>

#include <map>

#include "battle/BattleJournal.h"

namespace {

// Builds the lookups describe() needs, in the positional order word, combatant, spell, item. The
// fallbacks matter to the cases below: a combatant id other than 1 or 2, such as 101, reads
// "Goblin", and a spell id other than 7 reads "Mend".
JournalNames names() {
    // Static because the returned lambda reads the map after this function has ended, with no
    // capture. The log_shield line puts the spell first, so a teller that assumed actor, target,
    // spell order would fail.
    static const std::map<std::string, std::string> words = {
        {"B22", "Turn of"},
        {"B23", "moves to"},
        {"log_hit", "{actor} hits {target} for {amount} with {spell}"},
        {"log_hit_plain", "{actor} hits {target} for {amount}"},
        {"log_critical", "critical"},
        {"log_absorbed", "{absorbed} taken by the shield"},
        {"log_heal", "{actor} heals {target} for {amount} with {spell}"},
        {"log_shield", "{spell}: {target} shielded by {actor} ({amount})"},
        {"log_potion", "{actor} drinks {item}: +{amount}"},
        {"log_fall", "{actor} falls"},
    };
    // An unlisted key yields "empty" where at() would throw, so a missing word shows up in the
    // compared line.
    return {[](const std::string& k) { return words.count(k) ? words.at(k) : "empty"; },
            [](int32_t id) { return id == 1   ? "Bram"
                                    : id == 2 ? "Lyra"
                                              : "Goblin"; },
            [](int32_t id) { return id == 7 ? "Fireball" : "Mend"; },
            [](int32_t) { return std::string("Health Potion"); }};
}

}  // namespace

TEST(BattleJournal, EachEntryNamesWhoDidWhatToWhom) {
    using K = BattleEvent::Kind;
    // Fields an event leaves out keep their defaults: a Hit with no spell is expected in the plain
    // wording, without "with". When a hit is both critical and absorbed, only the shield's share
    // is told.
    struct Case {
        BattleEvent e;
        const char* line;
    } cases[] = {
        {{.kind = K::Hit, .actor = 1, .target = 101, .spell = 7, .amount = 12},
         "Bram hits Goblin for 12 with Fireball"},
        {{.kind = K::Hit, .actor = 1, .target = 101, .spell = 7, .amount = 24, .critical = true},
         "Bram hits Goblin for 24 with Fireball (critical)"},
        // The shield's share is told as the combat number tells it, cut to a whole number.
        {{.kind = K::Hit,
          .actor = 101,
          .target = 2,
          .spell = 7,
          .amount = 4,
          .absorbed = 20.7f,
          .critical = true},
         "Goblin hits Lyra for 4 with Fireball (20 taken by the shield)"},
        {{.kind = K::Hit, .actor = 101, .target = 1, .amount = 3}, "Goblin hits Bram for 3"},
        {{.kind = K::Heal, .actor = 2, .target = 1, .spell = 8, .amount = 22.5f},
         "Lyra heals Bram for 22.5 with Mend"},
        {{.kind = K::Shield, .actor = 2, .target = 2, .spell = 8, .amount = 30},
         "Mend: Lyra shielded by Lyra (30)"},
        {{.kind = K::Move, .actor = 1, .to = {3, 2}}, "Bram moves to (3, 2)"},
        {{.kind = K::Turn, .actor = 101}, "Turn of Goblin"},
        {{.kind = K::Potion, .actor = 1, .item = 5, .amount = 19},
         "Bram drinks Health Potion: +19"},
        {{.kind = K::Fall, .actor = 101}, "Goblin falls"},
        {{.kind = K::Message, .text = "No way"}, "No way"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(c.e, names()), c.line);
}

TEST(BattleJournal, KeepsTheLastEntriesNumberedFromTheStart) {
    BattleJournal j;
    // Five more than the journal holds, so entries "0" to "4" are pushed out.
    for (int i = 0; i < int(BattleJournal::kKept) + 5; ++i)
        j.add({.kind = BattleEvent::Kind::Message, .text = std::to_string(i)});
    // The total counts dropped entries too.
    EXPECT_EQ(j.total(), BattleJournal::kKept + 5);
    std::vector<std::string> read;
    // Asking from 0 reaches back before the oldest kept entry; reading then starts at that one,
    // "5".
    j.since(0, [&](const BattleEvent& e) { read.push_back(e.text); });
    ASSERT_EQ(read.size(), BattleJournal::kKept);
    EXPECT_EQ(read.front(), "5");
    read.clear();
    // Positions count from the battle's start, not within the kept entries: 205 added, so 203
    // gives the last two. The literals below hold only while kKept is 200.
    j.since(j.total() - 2, [&](const BattleEvent& e) { read.push_back(e.text); });
    EXPECT_EQ(read, (std::vector<std::string>{"203", "204"}));
}
