#pragma once
// The items' words as the player reads them: each shop row's and the selected inventory item's
// rarity in words beside the coloured name, so that rarity is not told by colour alone; and the
// names and descriptions of the shop's rows and of the selected item again in the language the
// player chose after they were written (a first start builds the shop before the language is
// chosen).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"
#include "state/Records.h"

class RUK_Menu;

class ItemWords : public engine::Component {
public:
    RUK_Menu* menu = nullptr;
    engine::Label* selected = nullptr;
    // One tag per inventory slot, shown while the slot's item is equipped; its child's label
    // says so.
    std::vector<engine::Object*> equipped;
    void frame() override;
    static const char* key(ItemEpicity e);

private:
    int m_language = -1;
    size_t m_rows = 0;
    int32_t m_selectedId = 0;
};
