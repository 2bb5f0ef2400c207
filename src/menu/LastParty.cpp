/*
 * Watches the loading panel and, on the frame it turns visible, stores the current party if it
 * differs from the remembered one. placements() works out from the remembered and the current
 * party which heroes can return and where; the button's state and the fill both use it, so the two
 * agree.
 */
#include "menu/LastParty.h"

#include <algorithm>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/PlayerSettings.h"
#include "state/RUK_GameMaster.h"

void LastParty::start() {
    std::vector<std::string> warnings;
    m_last = loadPlayerSettings(world().platform.dataFolder, &warnings).lastParty;
    for (const auto& w : warnings) world().log.write(w);
}

void LastParty::frame() {
    const bool loading = menu->uiMenu->frameLoading->activeSelf();
    // Acts on the change from hidden to shown, so one level start is noted once though the panel
    // stays up for many frames.
    if (loading && !m_loading) remember();
    m_loading = loading;
    // Out of sight until there is a party to put back; then pressable while it has a hero to
    // place.
    const bool any = !m_last.empty();
    if (button->object().activeSelf() != any) button->object().setActive(any);
    button->interactable = any && !placements().empty();
}

// Places heroes in a working copy, so a slot or hero used once is not offered again. With last
// party {4, 7, 9}, all bought, and party {0, 4, 0}, 4 is skipped, 7 finds its slot 1 taken and
// goes to 0, and 9 keeps slot 2: {0, 7}, {2, 9}.
std::vector<std::pair<int, int32_t>> LastParty::placements() const {
    const RUK_GameMaster& gm = *menu->gameMaster;
    std::vector<int32_t> party = gm.heroSelected;
    std::vector<std::pair<int, int32_t>> out;
    for (size_t s = 0; s < m_last.size() && s < party.size(); ++s) {
        const int32_t id = m_last[s];
        if (id <= 0 || std::find(party.begin(), party.end(), id) != party.end()) continue;
        const int k = gm.getPositionCharSavedListByID(id);
        if (k < 0 || !gm.charData[size_t(k)].buyed || gm.getPositionCharListByID(id) < 0) continue;
        size_t slot = s;
        if (party[slot] != 0) {
            auto free = std::find(party.begin(), party.end(), 0);
            if (free == party.end()) break;
            slot = size_t(free - party.begin());
        }
        party[slot] = id;
        out.push_back({int(slot), id});
    }
    return out;
}

void LastParty::fillLastParty() {
    const auto places = placements();
    if (places.empty()) return;
    // The hero the sheet showed last stays the one it shows.
    const int32_t shown = menu->indexCharSelected;
    for (auto [slot, id] : places) {
        menu->gameMaster->heroSelected[size_t(slot)] = id;
        menu->indexCharSelected = id;
        menu->startSequence(menu->particleAnimationInstantiateChar(slot));
    }
    menu->indexCharSelected = shown;
}

void LastParty::remember() {
    const std::vector<int32_t>& party = menu->gameMaster->heroSelected;
    if (party == m_last) return;
    m_last = party;
    std::vector<std::string> warnings;
    // Reads the settings afresh, so that saving changes lastParty and the other settings keep
    // their stored values.
    PlayerSettings s = loadPlayerSettings(world().platform.dataFolder, &warnings);
    s.lastParty = party;
    std::string error;
    if (!savePlayerSettings(world().platform.dataFolder, s, &error))
        world().log.write("The last party is not kept: " + error);
}
