/*
 * Builds the roster from the hero catalogue and carries out purchases and party changes on the
 * data in RUK_GameMaster. sortCharByEpicity has to run first, because the buttons, the locks and
 * getPositionByID all use the order it leaves in charListHerosMaster. Positions in that list
 * differ from positions in the catalogue charList, and both differ from hero ids, so the methods
 * convert between them. A party slot holds a hero id or 0 when empty, and its model arrives half a
 * second later through a sequence that checks m_slotChanges.
 */
#include "menu/MenuRoster.h"

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"
#include "state/rules/Progress.h"

// Common and Rare heroes come from the whole catalogue, while Epic and Legendary ones come only
// from entries of type Hero. The master list serves as a working list first and is then rebuilt
// from the four rarity lists, each in catalogue order. Those lists are only appended to, so they
// must be empty at the call.
void MenuRoster::sortCharByEpicity() {
    for (const auto& h : menu.gameMaster->charList)
        if (h.heroType == HeroType::Hero) menu.charListHerosMaster.push_back(h);
    for (const auto& h : menu.gameMaster->charList) {
        if (h.heroEpicity == HeroEpicity::Common) menu.charListHerosCommon.push_back(h);
        if (h.heroEpicity == HeroEpicity::Rare) menu.charListHerosRare.push_back(h);
    }
    for (const auto& h : menu.charListHerosMaster) {
        if (h.heroEpicity == HeroEpicity::Epic) menu.charListHerosEpic.push_back(h);
        if (h.heroEpicity == HeroEpicity::Legendary) menu.charListHerosLegendary.push_back(h);
    }
    menu.charListHerosMaster.clear();
    for (const auto* list : {&menu.charListHerosCommon, &menu.charListHerosRare,
                             &menu.charListHerosEpic, &menu.charListHerosLegendary})
        menu.charListHerosMaster.insert(menu.charListHerosMaster.end(), list->begin(), list->end());
}

void MenuRoster::loadCharToMenu() {
    RUK_UIMenu& ui = *menu.uiMenu;
    // The loop stops at the shorter of roster and buttons. The avatar, frame and roll lists are
    // read at the same n, so they must be at least as long as the part of the button list in use.
    for (size_t n = 0; n < menu.charListHerosMaster.size() && n < ui.menuTriggerChar.size(); ++n) {
        const RUK_Hero& h = menu.charListHerosMaster[n];
        ui.menuImageAvatar[n]->sprite = h.heroIcon;
        ui.menuImageFrame[n]->color = ui.epicityColor[size_t(h.heroEpicity)];
        ui.menuImageRoll[n]->sprite = ui.rollImages[size_t(h.heroRoll)];
        // openChar takes the catalogue position, not the roster place n, so it is looked up by id
        // and copied into the handler.
        int p = menu.gameMaster->getPositionCharListByID(h.id);
        engine::Object& button = *ui.menuTriggerChar[n];
        // The trigger takes the name of the operation it calls, as every button does.
        button.name = fmt::format("openChar_{}", p);
        auto* trigger = button.get<engine::PointerTrigger>();
        if (!trigger) trigger = &button.add<engine::PointerTrigger>();
        trigger->addPointerDown([this, p] { menu.openChar(p); });
    }
    // Roster places the catalogue does not fill stay out of sight.
    for (size_t n = menu.charListHerosMaster.size(); n < ui.menuTriggerChar.size(); ++n)
        ui.menuTriggerChar[n]->setActive(false);
}

// A lock shares its index with the roster entry: a bought hero at roster place 2 hides
// menuFrameLocked[2]. Locks are only hidden here, not shown again.
void MenuRoster::loadLockedChar() {
    for (const auto& r : menu.gameMaster->charData) {
        if (!r.buyed) continue;
        for (size_t m = 0;
             m < menu.charListHerosMaster.size() && m < menu.uiMenu->menuFrameLocked.size(); ++m)
            if (menu.charListHerosMaster[m].id == r.id)
                menu.uiMenu->menuFrameLocked[m]->setActive(false);
    }
}

// Gives the place in the sorted roster, not in the catalogue, or -1 for an id the roster lacks.
int MenuRoster::getPositionByID(int id) const {
    for (size_t i = 0; i < menu.charListHerosMaster.size(); ++i)
        if (menu.charListHerosMaster[i].id == id) return int(i);
    return -1;
}

void MenuRoster::buyChar() {
    if (menu.indexCharButtonSelected < 0 ||
        size_t(menu.indexCharButtonSelected) >= menu.gameMaster->charList.size())
        return;
    // The price is found by catalogue position, while the record to change is found further down
    // by hero id, so both selection fields must refer to the same hero.
    const int32_t price = menu.gameMaster->charList[size_t(menu.indexCharButtonSelected)].price;
    if (menu.gameMaster->coins < price) {
        menu.play(menu.clicClipDenegate);
        menu.showFlotatingText([&m = menu] { return m.word("M8"); }, AccountMenu::red, 1);
        return;
    }
    // buyHero is reached only for the selected hero's record, because the id is compared first.
    // When it refuses, the sound, the save and the reports are skipped.
    for (auto& r : menu.gameMaster->charData) {
        if (r.id != menu.indexCharSelected || !rules::buyHero(menu.gameMaster->coins, price, r))
            continue;
        menu.uiMenu->frameLocked->setActive(false);
        // The locks are read from the records, so this has to follow the purchase.
        menu.loadLockedChar();
        menu.play(menu.coinsClip);
        menu.updateSkillsMarker();
        menu.gameMaster->Guardar();
        if (r.id == 11) menu.report(9);
        menu.allCharBuyed();
    }
}

// Reports only when the loop reaches the last record without meeting an unbought one. The report
// sits inside the loop so that an empty list reports nothing.
void MenuRoster::allCharBuyed() {
    const auto& data = menu.gameMaster->charData;
    for (size_t i = 0; i < data.size(); ++i) {
        if (!data[i].buyed) return;
        if (i + 1 == data.size()) menu.report(10);
    }
}

void MenuRoster::addCharToList() {
    if (menu.indexCharSelected < 0) return;
    int id = menu.indexCharSelected;
    auto& party = menu.gameMaster->heroSelected;
    if (!menu.gameMaster->characterExistInList(id)) return;
    // The hero takes the first empty slot of the first three. With a party of 5, 0, 0 it lands in
    // slot 1; with a full party nothing changes and the hero sheet stays open.
    for (size_t s = 0; s < 3 && s < party.size(); ++s) {
        if (party[s] != 0) continue;
        party[s] = id;
        // Counted before the sequence starts, so the arrival notes the number that belongs to its
        // own change.
        ++m_slotChanges[s];
        menu.closeChar();
        menu.startSequence(menu.particleAnimationInstantiateChar(int(s)));
        return;
    }
}

engine::Sequence MenuRoster::particleAnimationInstantiateChar(int index) {
    size_t s = size_t(index);
    menu.play(menu.charSelectClip);
    if (s < menu.appearsParticle.size()) menu.appearsParticle[s]->play();
    // The id is kept locally and the selection cleared, so another call of addCharToList does
    // nothing until a hero is selected again.
    int T = menu.indexCharSelected;
    menu.indexCharSelected = -1;
    const uint32_t change = s < m_slotChanges.size() ? m_slotChanges[s] : 0;
    co_await engine::wait(0.5f);
    const RUK_Hero* h = menu.catalogueHero(T);
    // Removed during the wait (and perhaps filled again, with an arrival of its own): no model.
    const bool arrived = s >= m_slotChanges.size() || m_slotChanges[s] == change;
    if (arrived && s < menu.transformSpawn.size()) {
        if (h && menu.world().hasPrefab(h->hero)) {
            engine::Object& spawn = *menu.transformSpawn[s];
            engine::Object& model = menu.world().instantiate(h->hero, spawn.position(),
                                                             engine::eulerToQuat({0, 180, 0}));
            // removeCharToList destroys the spawn point's first child, so the model has to hang
            // there.
            model.setParent(&spawn);
        } else {
            menu.world().log.write(
                fmt::format("Hero {} has no model to stand at party slot {}.", T, s));
        }
    }
    if (s < menu.appearsParticle.size()) menu.appearsParticle[s]->stop();
}

void MenuRoster::selectCharToRemove(int index) {
    auto& party = menu.gameMaster->heroSelected;
    if (index < 0 || size_t(index) >= party.size() || party[size_t(index)] <= 0) return;
    // With the prompt already open, a press on any filled slot only closes it; choosing another
    // hero takes a second press.
    if (menu.uiMenu->frameHudRemove->activeSelf()) {
        menu.uiMenu->frameHudRemove->setActive(false);
        return;
    }
    menu.uiMenu->frameHudRemove->setActive(true);
    menu.indexRemove = index;
    const RUK_Hero* h = menu.catalogueHero(party[size_t(index)]);
    // A slot whose hero the catalogue no longer has can still be emptied; the prompt names it
    // by its number.
    std::string name = h ? h->heroName : std::to_string(party[size_t(index)]);
    menu.uiMenu->textCharRemove->text = menu.word("J10") + " " + name + "?";
}

void MenuRoster::removeCharToList() {
    menu.uiMenu->frameHudRemove->setActive(false);
    if (menu.indexRemove < 0 || size_t(menu.indexRemove) >= menu.gameMaster->heroSelected.size())
        return;
    menu.gameMaster->heroSelected[size_t(menu.indexRemove)] = 0;
    // A hero removed during its arrival has no model to destroy yet; this count is what keeps the
    // model from appearing afterwards.
    if (size_t(menu.indexRemove) < m_slotChanges.size()) ++m_slotChanges[size_t(menu.indexRemove)];
    if (size_t(menu.indexRemove) < menu.transformSpawn.size())
        if (engine::Object* model = menu.transformSpawn[size_t(menu.indexRemove)]->child(0))
            menu.world().destroy(*model);
}
