/*
 * Previews the payment on copies of the heroes' saved records and writes it to the labels. frame()
 * calls rows() only when the multiplier differs from the last one shown, so the records aren't
 * copied on every frame. The saved records themselves are never changed here.
 */
#include "battle/VictoryExperience.h"

#include "battle/BattleJournal.h"
#include "battle/RUK_Battle.h"
#include "battle/RUK_Level.h"
#include "battle/rules/Outcome.h"
#include "state/RUK_GameMaster.h"

std::vector<VictoryExperience::Row> VictoryExperience::rows() const {
    const RUK_GameMaster& gm = *battle->gameMaster;
    const RUK_Level& level = *battle->levelManager;
    const int32_t maxLevel = int32_t(gm.maxLevel);
    // The cast comes first so that the whole product is computed in 64 bits. Multiplier 2, exp 150
    // and 3 living heroes give 900, and each row uses that full amount, not a share.
    const int64_t gained = int64_t(level.multiplierReward) * level.exp * level.heroAliveCounter;
    std::vector<Row> out;
    for (int32_t id : gm.heroSelected) {
        const CharaterSave* rec = nullptr;
        for (const auto& c : gm.charData)
            if (c.id == id) rec = &c;
        // A selected id without a record gets no row, so the later rows move up and a row's index
        // may differ from the party slot.
        if (!rec) continue;
        CharaterSave after = *rec;
        Row r{.id = id};
        r.maxed = rec->level >= maxLevel;
        rules::addExperience(after, gained, gm.levelsEXP, maxLevel);
        // Capped before the difference is taken: from level 9 with a maximum of 10, a result of 11
        // counts as one level gained.
        if (after.level >= maxLevel) after.level = maxLevel;
        r.exp = r.maxed ? 0 : gained;
        r.level = after.level;
        r.levels = after.level - rec->level;
        r.skills = after.skills - rec->skills;
        out.push_back(r);
    }
    return out;
}

void VictoryExperience::frame() {
    if (!window->activeInHierarchy() || !battle->gameMaster) {
        // Forgetting the multiplier makes the rows get built afresh the next time the window
        // opens.
        m_shownMultiplier = 0;
        return;
    }
    const int multiplier = battle->levelManager->multiplierReward;
    if (multiplier == m_shownMultiplier) return;
    m_shownMultiplier = multiplier;
    const RUK_GameMaster& gm = *battle->gameMaster;
    const std::vector<Row> rs = rows();
    for (size_t i = 0; i < gains.size(); ++i) {
        const Row* r = i < rs.size() ? &rs[i] : nullptr;
        std::string gain, up;
        if (r) {
            const int k = gm.getPositionCharListByID(r->id);
            const std::string name =
                k >= 0 ? gm.charList[size_t(k)].heroName : std::to_string(r->id);
            gain = fillWord(gm.getWord(r->maxed ? "won_hero_max" : "won_hero_exp"),
                            {{"hero", name}, {"exp", std::to_string(r->exp)}});
            if (r->levels > 0)
                up = fillWord(gm.getWord("won_level_up"), {{"level", std::to_string(r->level)},
                                                           {"points", std::to_string(r->skills)}});
        }
        // Labels beyond the last row, and heroes without a new level, get empty text, which clears
        // what stood there before.
        gains[i]->text = gain;
        if (i < levelUps.size()) levelUps[i]->text = up;
    }
}
