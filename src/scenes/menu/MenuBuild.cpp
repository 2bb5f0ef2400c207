/*
 * Creates the menu's labels, buttons and windows, and keeps their words in the current language.
 * caption records each label with its word key, and MenuCaptions::frame rewrites the recorded
 * labels when the game master's language changes. ItemWords::frame does the same for texts that
 * depend on items, reading the shop list, the selection and the equipped artifacts through the
 * menu. Both remember what they last wrote, so an ordinary frame costs only comparisons. The label
 * and object pointers they hold are raw and must stay valid as long as the components run.
 */
#include "scenes/menu/MenuBuild.h"

#include <algorithm>

#include "state/RUK_GameMaster.h"

namespace scenes::menu {

using engine::Object;

// Until Game_Master exists nothing is recorded, so the lookup is simply tried again next frame.
// Captions must be registered before a language is applied: one added later stays empty until the
// language changes again.
void MenuCaptions::frame() {
    engine::Object* o = world().find("Game_Master");
    auto* gm = o ? o->get<RUK_GameMaster>() : nullptr;
    if (!gm || int(gm->language) == m_shown) return;
    m_shown = int(gm->language);
    for (auto& [label, key] : captions) label->text = gm->getWord(key);
}

// The default branch answers for common items and for any other value, so a word key always comes
// back.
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
    // The smaller count guards both lists: five built rows and three items give 3. The name and
    // description lists must hold at least as many entries.
    const size_t rows = std::min(ui.menuTriggerShop.size(), menu->itemListSHOP.size());
    if (language != m_language || rows != m_rows) {
        for (size_t i = 0; i < rows; ++i) {
            const RUK_Item& item = menu->itemListSHOP[i];
            ui.shopTextName[i]->text = gm->getWord(item.itemName);
            ui.shopTextDescription[i]->text = gm->getWord(item.description);
            // The rarity label is found by position, as the row's sixth child. Adding or
            // reordering children in a shop row changes what is found here; a missing child or
            // label is skipped.
            engine::Object* tag = ui.menuTriggerShop[i]->child(5);
            if (auto* l = tag ? tag->get<engine::Label>() : nullptr)
                l->text = gm->getWord(key(item.itemEpicity));
        }
    }
    if (selected) {
        // With no valid slot the id becomes 0 and p becomes -1. Slot 3 in an inventory of two
        // entries does this, and the rarity text is then cleared.
        const int slot = menu->indexInventory;
        const int32_t id =
            slot >= 0 && size_t(slot) < gm->inventory.size() ? gm->inventory[size_t(slot)] : 0;
        const int p = id > 0 ? gm->getPositionInventoryListByID(id) : -1;
        // Rewrites name and description only when the language changes after one has already been
        // recorded; a new selection alone updates just the rarity below.
        if (p >= 0 && language != m_language && m_language >= 0) {
            const RUK_Item& item = gm->itemList[size_t(p)];
            ui.inventoryTextName->text = gm->getWord(item.itemName);
            ui.inventoryTextDescription->text = gm->getWord(item.description);
        }
        if (language != m_language || id != m_selectedId) {
            selected->text = p < 0 ? "" : gm->getWord(key(gm->itemList[size_t(p)].itemEpicity));
            m_selectedId = id;
        }
    }
    for (size_t i = 0; i < equipped.size() && i < gm->inventory.size(); ++i) {
        const int32_t id = gm->inventory[i];
        const bool on = id > 0 && menu->getArtifactEquiped(id);
        // Switches the plate only when its state differs, so setActive is not called every frame.
        if (on != equipped[i]->activeSelf()) equipped[i]->setActive(on);
        engine::Label* tag = equipped[i]->child(0)->get<engine::Label>();
        if (on && (language != m_language || tag->text.empty()))
            tag->text = gm->getWord("INVENTORY_EQUIPPED");
    }
    // Recorded last because every block above compares against the old language; storing it sooner
    // would hide the change from the later ones.
    m_language = language;
    m_rows = rows;
}

engine::Label& MenuBuild::text(const std::string& name, Object* parent, const Rect& r, int size,
                               engine::Color color, engine::TextAnchor a) {
    return label(w, name, parent, r, "", size, color, a);
}

engine::Label& MenuBuild::caption(const std::string& name, Object* parent, const Rect& r,
                                  const std::string& key, int size, engine::Color color) {
    auto& l = text(name, parent, r, size, color);
    // Stores the label's address, so the label must live as long as the caption list is in use.
    words.captions.push_back({&l, key});
    return l;
}

// Draws at size 100 and scales the object down, which allows fractional sizes. With base 25, k is
// 0.25: a 200 by 50 box becomes 800 by 200 and shrinks back to 200 by 50, while the text appears
// at 25. base must not be zero.
engine::Label& MenuBuild::sized(const std::string& name, Object* parent, Rect r, float base,
                                engine::Color color, engine::TextAnchor a) {
    float k = base / 100;
    r.size = {r.size.x / k, r.size.y / k};
    auto& l = text(name, parent, r, 100, color, a);
    l.object().setLocalScale({k, k, 1});
    return l;
}

engine::Button& MenuBuild::action(const std::string& name, Object* parent, const Rect& r,
                                  std::function<void()> f, const std::string& sprite) {
    engine::Button& btn = button(w, name, parent, r, sprite);
    btn.addListener(std::move(f));
    return btn;
}

// The root is the dimming layer that carries the plain name, and the panel is its child, so
// activating or hiding the root affects both. Passing a null anim gives a window without an
// animator; extra states follow OPEN and CLOSE.
Window MenuBuild::window(const std::string& name, Object* parent, engine::Vec2 size,
                         engine::Vec2 position, engine::Animator** anim,
                         std::vector<std::string> extra) {
    Window win;
    auto& dim = image(w, name, parent, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    win.root = &dim.object();
    if (anim) {
        std::vector<std::string> states{"OPEN", "CLOSE"};
        states.insert(states.end(), extra.begin(), extra.end());
        *anim = &win.root->add<engine::Animator>(states, "");
    }
    win.panel =
        &image(w, name + "_panel", win.root, centred(position, size), "frame_window", kPanel)
             .object();
    win.root->setActive(false);
    return win;
}

// Set interactable before calling this, as the lock's first visibility is taken from it here. The
// button and the lock are then handed to DisabledMark.
void MenuBuild::markWhenDisabled(engine::Button& btn) {
    Object& o = btn.object();
    // Uses the shorter side: a 206 by 150 button gets a lock of 150 x 0.42 = 63. sizeDelta is the
    // real size only when the anchors meet in a point, so a stretched button does not suit this.
    float side = std::min(o.rect.sizeDelta.x, o.rect.sizeDelta.y) * 0.42f;
    auto& mark = image(w, o.name + "_lock", &o,
                       {{1, 1}, {1, 1}, {-side * 0.45f, -side * 0.45f}, {side, side}}, "lock");
    mark.raycastTarget = false;
    mark.enabled = !btn.interactable;
    auto& d = o.add<DisabledMark>();
    d.button = &btn;
    d.mark = &mark;
}

engine::Button& MenuBuild::closeButton(const std::string& name, Object* panel,
                                       std::function<void()> f) {
    // Also needs a panel with point anchors. For 900 by 760 the centre is (390, 320), and the
    // 96-unit button ends at 438, 12 units inside the panel's edge at 450.
    engine::Vec2 size{panel->rect.sizeDelta.x, panel->rect.sizeDelta.y};
    auto& btn = action(name, panel, centred({size.x / 2 - 60, size.y / 2 - 60}, {96, 96}),
                       std::move(f), "button_red");
    text(name + "_x", &btn.object(), fill(), 56).text = "X";
    return btn;
}

}  // namespace scenes::menu
