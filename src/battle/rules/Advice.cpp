/*
 * Chooses one piece of advice after a defeat and turns it into text. defeatAdvice gathers facts
 * from the party, the inventory and the equipped artifacts, then keeps only a word key and
 * numbers. defeatAdviceText looks the words up through the caller's function, so the choice itself
 * doesn't depend on the language.
 */
#include "battle/rules/Advice.h"

#include <algorithm>

namespace rules {

namespace {

const RUK_Item* itemOf(const std::vector<RUK_Item>& items, int32_t id) {
    for (const RUK_Item& it : items)
        if (it.id == id) return &it;
    return nullptr;
}

std::string fillIn(std::string text, const std::string& first, const std::string& second) {
    // Only the first occurrence of each mark is replaced; 3 is the length of "{0}" and "{1}". A
    // text without the mark stays as it is.
    for (auto [mark, value] : {std::pair{"{0}", first}, std::pair{"{1}", second}})
        if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

DefeatAdvice defeatAdvice(const std::vector<const CharaterSave*>& party, int32_t levelIndex,
                          int32_t recommended, const std::vector<int32_t>& inventory,
                          const std::vector<int32_t>& artifacts,
                          const std::vector<RUK_Item>& items) {
    DefeatAdvice a;
    a.recommended = recommended;
    int64_t levels = 0, heroes = 0;
    bool unspent = false;
    for (const CharaterSave* c : party) {
        if (!c) continue;
        levels += c->level;
        ++heroes;
        unspent = unspent || c->skills > 0;
    }
    // Levels 3, 4 and 4 give 11 / 3 = 3. A party without records counts as level 0 instead of
    // dividing by zero.
    a.partyLevel = heroes ? int32_t(levels / heroes) : 0;

    // An id of 0 in the artifact list stands for an empty slot.
    bool freeSlot = std::find(artifacts.begin(), artifacts.end(), 0) != artifacts.end();
    bool spareArtifact = false, potion = false;
    for (int32_t id : inventory) {
        const RUK_Item* it = id > 0 ? itemOf(items, id) : nullptr;
        if (!it) continue;
        // Compared by id, so a second copy of an equipped artifact doesn't count as spare.
        if (it->itemType == ItemType::Artifact &&
            std::find(artifacts.begin(), artifacts.end(), id) == artifacts.end())
            spareArtifact = true;
        if (it->itemType == ItemType::Health || it->itemType == ItemType::Mana) potion = true;
    }
    if (unspent) {
        a.key = "ADVICE_SKILLS";
    } else if (recommended > a.partyLevel && levelIndex > 0) {
        a.key = "ADVICE_REPLAY";
        // levelIndex counts from 0: index 3 is shown as level 4, so the level before it is 3.
        a.replayLevel = levelIndex;  // the level before, numbered from 1
    } else if (freeSlot && spareArtifact) {
        a.key = "ADVICE_ARTIFACT";
    } else if (!potion) {
        a.key = "ADVICE_POTIONS";
    } else {
        a.key = "ADVICE_ARMOUR";
    }
    return a;
}

std::string defeatAdviceText(const DefeatAdvice& a,
                             const std::function<std::string(const std::string&)>& word) {
    std::string out;
    if (a.recommended > 0)
        out = fillIn(word("DEFEAT_RECOMMENDED"), std::to_string(a.recommended),
                   std::to_string(a.partyLevel)) +
              "\n";
    // The replay level is passed for every key, and shows only where the text has a "{0}".
    return out + fillIn(word(a.key), std::to_string(a.replayLevel), "");
}

}  // namespace rules
