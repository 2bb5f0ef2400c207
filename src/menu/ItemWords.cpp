/*
 * Each frame compares the language, the shop row count and the selected id with the values last
 * worked from, and rewrites the shop rows and the selected item's words only when one of them
 * differs. The shop comes first, then the selected item, then the tags on equipped slots. These
 * parts all compare against the old language, which is replaced at the end.
 */
#include "menu/ItemWords.h"

#include <algorithm>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

const char* ItemWords::key(ItemEpicity e) {
    switch (e) {
        case ItemEpicity::Rare:
            return "RARITY_RARE";
        case ItemEpicity::Epic:
            return "RARITY_EPIC";
        default:
            return "RARITY_COMMON";
    }
}

void ItemWords::frame() {
    RUK_GameMaster* gm = menu->gameMaster;
    if (!gm) return;
    const RUK_UIMenu& ui = *menu->uiMenu;
    // Words are looked up again only when the language, the rows or the selection change.
    const int language = int(gm->language);
    const size_t rows = std::min(ui.menuTriggerShop.size(), menu->itemListSHOP.size());
    if (language != m_language || rows != m_rows) {
        for (size_t i = 0; i < rows; ++i) {
            const RUK_Item& item = menu->itemListSHOP[i];
            ui.shopTextName[i]->text = gm->getWord(item.itemName);
            ui.shopTextDescription[i]->text = gm->getWord(item.description);
            engine::Object* tag = ui.menuTriggerShop[i]->child(5);
            if (auto* l = tag ? tag->get<engine::Label>() : nullptr)
                l->text = gm->getWord(key(item.itemEpicity));
        }
    }
    if (selected) {
        const int slot = menu->indexInventory;
        const int32_t id =
            slot >= 0 && size_t(slot) < gm->inventory.size() ? gm->inventory[size_t(slot)] : 0;
        const int p = id > 0 ? gm->getPositionInventoryListByID(id) : -1;
        // On the first frame m_language is still -1, so the name and description already in the
        // labels stay; a later language change rewrites them.
        if (p >= 0 && language != m_language && m_language >= 0) {
            const RUK_Item& item = gm->itemList[size_t(p)];
            ui.inventoryTextName->text = gm->getWord(item.itemName);
            ui.inventoryTextDescription->text = gm->getWord(item.description);
        }
        // An empty slot gives p = -1 and clears the rarity, so no word of the item selected before
        // stays behind.
        if (language != m_language || id != m_selectedId) {
            selected->text = p < 0 ? "" : gm->getWord(key(gm->itemList[size_t(p)].itemEpicity));
            m_selectedId = id;
        }
    }
    for (size_t i = 0; i < equipped.size() && i < gm->inventory.size(); ++i) {
        const int32_t id = gm->inventory[i];
        const bool on = id > 0 && menu->getArtifactEquiped(id);
        if (on != equipped[i]->activeSelf()) equipped[i]->setActive(on);
        engine::Label* tag = equipped[i]->child(0)->get<engine::Label>();
        if (on && (language != m_language || tag->text.empty()))
            tag->text = gm->getWord("INVENTORY_EQUIPPED");
    }
    // Stored only here: set any earlier, the parts after it would miss a language change.
    m_language = language;
    m_rows = rows;
}
