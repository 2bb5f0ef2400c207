// The roster in rarity order, its buttons and locks, the hero sheet's opening and closing,
// buying a hero, and the party of three with the heroes' models at their spawn points.
#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Progress.h"

// Builds the roster in charListHerosMaster, which first serves as a working list and is then
// refilled tier by tier. The tier lists are appended to and not cleared here, so a second call on
// the same menu would double the entries.
void RUK_Menu::sortCharByEpicity() {
    for (const auto& h : gameMaster->charList)
        if (h.heroType == HeroType::Hero) charListHerosMaster.push_back(h);
    // Common and Rare are picked from the whole catalogue, whatever the heroType; the Epic and
    // Legendary pass below reads the list already narrowed to HeroType::Hero.
    for (const auto& h : gameMaster->charList) {
        if (h.heroEpicity == HeroEpicity::Common) charListHerosCommon.push_back(h);
        if (h.heroEpicity == HeroEpicity::Rare) charListHerosRare.push_back(h);
    }
    for (const auto& h : charListHerosMaster) {
        if (h.heroEpicity == HeroEpicity::Epic) charListHerosEpic.push_back(h);
        if (h.heroEpicity == HeroEpicity::Legendary) charListHerosLegendary.push_back(h);
    }
    // The working list is emptied before the tiers are joined, otherwise its entries would appear
    // twice. Within a tier the heroes keep their catalogue order.
    charListHerosMaster.clear();
    for (const auto* list :
         {&charListHerosCommon, &charListHerosRare, &charListHerosEpic, &charListHerosLegendary})
        charListHerosMaster.insert(charListHerosMaster.end(), list->begin(), list->end());
}

// Fills one roster button per hero, stopping at the shorter of the roster and the trigger list.
// The avatar, frame and roll lists are read at the same index without a check of their own, so
// they must be at least as long as menuTriggerChar.
void RUK_Menu::loadCharToMenu() {
    RUK_UIMenu& ui = *uiMenu;
    for (size_t n = 0; n < charListHerosMaster.size() && n < ui.menuTriggerChar.size(); ++n) {
        const RUK_Hero& h = charListHerosMaster[n];
        ui.menuImageAvatar[n]->sprite = h.heroIcon;
        ui.menuImageFrame[n]->color = ui.epicityColor[size_t(h.heroEpicity)];
        ui.menuImageRoll[n]->sprite = ui.rollImages[size_t(h.heroRoll)];
        // n is the place in the sorted roster and p the place in the catalogue, which is what
        // openChar expects. With a Legendary hero at catalogue position 0 and a Common one at 1,
        // the Common hero comes first, and button 0 is named openChar_1.
        int p = gameMaster->getPositionCharListByID(h.id);
        engine::Object& button = *ui.menuTriggerChar[n];
        // The trigger takes the name of the operation it calls, as every button does.
        button.name = fmt::format("openChar_{}", p);
        auto* trigger = button.get<engine::PointerTrigger>();
        if (!trigger) trigger = &button.add<engine::PointerTrigger>();
        // p is captured by value because the handler runs long after this loop has ended.
        trigger->addPointerDown([this, p] { openChar(p); });
    }
    // Roster places the catalogue does not fill stay out of sight.
    for (size_t n = charListHerosMaster.size(); n < ui.menuTriggerChar.size(); ++n)
        ui.menuTriggerChar[n]->setActive(false);
}

// Hides the lock of each bought hero, matching records to roster buttons by id because the two
// lists are ordered differently. It never puts a lock back, so it can be run again after each
// purchase.
void RUK_Menu::loadLockedChar() {
    for (const auto& r : gameMaster->charData) {
        if (!r.buyed) continue;
        for (size_t m = 0; m < charListHerosMaster.size() && m < uiMenu->menuFrameLocked.size();
             ++m)
            if (charListHerosMaster[m].id == r.id) uiMenu->menuFrameLocked[m]->setActive(false);
    }
}

// Gives a place in the sorted roster, not in the catalogue; -1 means the hero is not on the
// roster, and callers must test for it.
int RUK_Menu::getPositionByID(int id) const {
    for (size_t i = 0; i < charListHerosMaster.size(); ++i)
        if (charListHerosMaster[i].id == id) return int(i);
    return -1;
}

// Returns the record's buyed flag, so true means the selected hero is owned and false that it is
// still locked. An id with no record also gives false.
bool RUK_Menu::isHeroeLocked() const {
    for (const auto& r : gameMaster->charData)
        if (r.id == indexCharSelected) return r.buyed;
    return false;
}

void RUK_Menu::openChar(int index) {
    // The sheet shows charList and charData at the same position; a roster entry with no
    // progress record behind it opens nothing.
    if (index < 0 || size_t(index) >= gameMaster->charList.size() ||
        size_t(index) >= gameMaster->charData.size()) {
        world().log.write(fmt::format("openChar: no hero with progress at position {}.", index));
        return;
    }
    RUK_UIMenu& ui = *uiMenu;
    const RUK_Hero& h = gameMaster->charList[size_t(index)];
    play(clicClip);
    ui.frameHudRemove->setActive(false);
    ui.canvasStats->enabled = true;
    ui.statsImageIconChar->sprite = h.heroIcon;
    ui.statsTextNameChar->text = h.heroName;
    ui.statsImageShine->color = ui.epicityColor[size_t(h.heroEpicity)];
    for (size_t i = 0; i < 3 && i < ui.statsImageSpellChar.size(); ++i) {
        // -1 stands both for a hero with fewer than three spells and for a spell missing from the
        // list; either way the icon is cleared, so the previous hero's icon does not remain.
        int s = i < h.spellID.size() ? gameMaster->getPositionSpellListByID(h.spellID[i]) : -1;
        ui.statsImageSpellChar[i]->sprite = s < 0 ? "" : gameMaster->spellList[size_t(s)].spellIcon;
    }
    updateSkillsChar(index);
    // Two forms of the same selection: the position in the catalogue, used for prices and stats,
    // and the hero's id, used for records and the party. The id must be set before isHeroeLocked,
    // which reads it.
    indexCharButtonSelected = index;
    indexCharSelected = gameMaster->charData[size_t(index)].id;
    if (isHeroeLocked()) {
        ui.frameLocked->setActive(false);
    } else {
        ui.frameLocked->setActive(true);
        ui.statsTextLocked->text =
            fmt::format("{} {} {} <size=180><color=yellow> {} </color></size> {}.", word("N4"),
                        h.heroName, word("TXT_RECRUIT_WITH"), h.price, word("N5"));
        ui.statsImageShineLocked->color = ui.epicityColorStronght[size_t(h.heroEpicity)];
    }
    ui.statsAnimatorChar->crossFade("OPEN", 0);
}

void RUK_Menu::closeChar() {
    play(clicClip);
    startSequence(closeCharWindow());
}

engine::Sequence RUK_Menu::closeCharWindow() {
    uiMenu->canvasSpell->setActive(false);
    uiMenu->statsAnimatorChar->crossFade("CLOSE", 0);
    co_await engine::wait(0.22f);
    uiMenu->canvasStats->enabled = false;
}

// Buys the hero on the open sheet. The price is found by catalogue position, the record to change
// by id.
void RUK_Menu::buyChar() {
    if (indexCharButtonSelected < 0 ||
        size_t(indexCharButtonSelected) >= gameMaster->charList.size())
        return;
    const int32_t price = gameMaster->charList[size_t(indexCharButtonSelected)].price;
    if (gameMaster->coins < price) {
        play(clicClipDenegate);
        showFlotatingText(word("M8"), red, 1);
        return;
    }
    for (auto& r : gameMaster->charData) {
        // The id is compared first, so buyHero is tried only on the selected hero's record; if it
        // refuses, the loop moves on and nothing is refreshed or saved.
        if (r.id != indexCharSelected || !rules::buyHero(gameMaster->coins, price, r)) continue;
        uiMenu->frameLocked->setActive(false);
        loadLockedChar();
        play(coinsClip);
        updateSkillsMarker();
        gameMaster->Guardar();
        if (r.id == 11) report(9);
        allCharBuyed();
    }
}

// Returns at the first hero not bought, so report(10) is reached only at the last record with
// every one before it bought. With no records nothing is reported.
void RUK_Menu::allCharBuyed() {
    const auto& data = gameMaster->charData;
    for (size_t i = 0; i < data.size(); ++i) {
        if (!data[i].buyed) return;
        if (i + 1 == data.size()) report(10);
    }
}

// Puts the selected hero in the first empty slot, where 0 means empty: a party of 5, 0, 0 given
// hero 8 becomes 5, 8, 0. With no empty slot the sheet simply stays open.
void RUK_Menu::addCharToList() {
    if (indexCharSelected < 0) return;
    int id = indexCharSelected;
    auto& party = gameMaster->heroSelected;
    if (!gameMaster->characterExistInList(id)) return;
    for (size_t s = 0; s < 3 && s < party.size(); ++s) {
        if (party[s] != 0) continue;
        party[s] = id;
        // Marks this filling of the slot, so an arrival still waiting from an earlier filling can
        // tell that it is out of date.
        ++m_slotChanges[s];
        closeChar();
        // Only the slot is passed on; the sequence reads the hero from indexCharSelected, which
        // must therefore still be set at this point.
        startSequence(particleAnimationInstantiateChar(int(s)));
        return;
    }
}

engine::Sequence RUK_Menu::particleAnimationInstantiateChar(int index) {
    size_t s = size_t(index);
    play(charSelectClip);
    if (s < appearsParticle.size()) appearsParticle[s]->play();
    // The id is copied and the selection cleared before the wait. The player may open another hero
    // meanwhile, and a repeated addCharToList stops at once on -1.
    int T = indexCharSelected;
    indexCharSelected = -1;
    // Example: the slot's count is 4 here. If the hero is removed during the wait the count
    // becomes 5, the comparison fails and no model is made.
    const uint32_t change = s < m_slotChanges.size() ? m_slotChanges[s] : 0;
    co_await engine::wait(0.5f);
    const RUK_Hero* h = catalogueHero(T);
    // Removed during the wait (and perhaps filled again, with an arrival of its own): no model.
    const bool arrived = s >= m_slotChanges.size() || m_slotChanges[s] == change;
    if (arrived && s < transformSpawn.size()) {
        if (h && world().hasPrefab(h->hero)) {
            engine::Object& spawn = *transformSpawn[s];
            engine::Object& model =
                world().instantiate(h->hero, spawn.position(), engine::eulerToQuat({0, 180, 0}));
            // removeCharToList finds the model as the first child of its spawn point, so without
            // this parent it could not be removed.
            model.setParent(&spawn);
        } else {
            world().log.write(fmt::format("Hero {} has no model to stand at party slot {}.", T, s));
        }
    }
    if (s < appearsParticle.size()) appearsParticle[s]->stop();
}

// Works as a toggle: while the prompt is showing, a press on any occupied slot closes it without
// changing indexRemove. Empty slots are ignored.
void RUK_Menu::selectCharToRemove(int index) {
    auto& party = gameMaster->heroSelected;
    if (index < 0 || size_t(index) >= party.size() || party[size_t(index)] <= 0) return;
    if (uiMenu->frameHudRemove->activeSelf()) {
        uiMenu->frameHudRemove->setActive(false);
        return;
    }
    uiMenu->frameHudRemove->setActive(true);
    indexRemove = index;
    const RUK_Hero* h = catalogueHero(party[size_t(index)]);
    // A slot whose hero the catalogue no longer has can still be emptied; the prompt names it
    // by its number.
    std::string name = h ? h->heroName : std::to_string(party[size_t(index)]);
    uiMenu->textCharRemove->text = word("J10") + " " + name + "?";
}

// Empties the slot picked by selectCharToRemove, then raises its change count so that a pending
// arrival gives up, and last destroys the model if one is already standing there.
void RUK_Menu::removeCharToList() {
    uiMenu->frameHudRemove->setActive(false);
    if (indexRemove < 0 || size_t(indexRemove) >= gameMaster->heroSelected.size()) return;
    gameMaster->heroSelected[size_t(indexRemove)] = 0;
    if (size_t(indexRemove) < m_slotChanges.size()) ++m_slotChanges[size_t(indexRemove)];
    if (size_t(indexRemove) < transformSpawn.size())
        if (engine::Object* model = transformSpawn[size_t(indexRemove)]->child(0))
            world().destroy(*model);
}
