#pragma once
// The defeat window's signpost: the level's recommended party level against the party's, and
// one line of advice, the first of these that applies:
//   1. a party hero has unspent skill points: spend them;
//   2. the party is below the recommended level (and an earlier level exists): replay the
//      level before this one for experience;
//   3. an artifact slot is empty while the inventory holds an artifact not equipped: equip it;
//   4. the inventory holds no potion: take potions into battle;
//   5. otherwise: raise armour.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/Records.h"

namespace rules {

struct DefeatAdvice {
    int32_t recommended = 0;  // 0: the level stores none, and the first line is left out
    int32_t partyLevel = 0;   // the party's mean level, rounded down
    std::string key;          // the advice's word key
    int32_t replayLevel = 0;  // for "ADVICE_REPLAY": the level to replay, as the window numbers
                              // levels (from 1)
};

DefeatAdvice defeatAdvice(const std::vector<const CharaterSave*>& party, int32_t levelIndex,
                          int32_t recommended, const std::vector<int32_t>& inventory,
                          const std::vector<int32_t>& artifacts,
                          const std::vector<RUK_Item>& items);

// The two lines as the window shows them, the words looked up by `word` and their "{0}" and
// "{1}" filled in.
std::string defeatAdviceText(const DefeatAdvice& advice,
                             const std::function<std::string(const std::string&)>& word);

}  // namespace rules
