// The shop (canvasShop): its title, the container its rows go into, the row template
// "Frame_Shop_Item" and the purchase confirmation (frameShopAuxiliar).
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

namespace {

const char* kShopRow = "Frame_Shop_Item";

// A row: its background (child 0), name (1), price (2), icon (3) and description (4), as the
// shop set-up takes them by position.
void registerShopRow(engine::World& world) {
    world.registerPrefab(kShopRow, [](engine::World& w) -> Object& {
        Object& row = uiObject(w, kShopRow, nullptr, centred({0, 0}, {940, 150}));
        row.add<engine::Image>().color = {0.2f, 0.18f, 0.27f, 1};
        row.get<engine::Image>()->sprite = "panel";
        image(w, "back", &row, fill(4), "frame_common").raycastTarget = false;
        label(w, "name", &row, centred({60, 40}, {560, 60}), "", 40, MenuBuild::kText,
              engine::TextAnchor::MiddleLeft);
        label(w, "price", &row, centred({390, 0}, {140, 70}), "", 44, {1, 0.9f, 0.4f, 1});
        image(w, "icon", &row, centred({-385, 0}, {120, 120})).raycastTarget = false;
        label(w, "description", &row, centred({60, -30}, {560, 70}), "", 28, MenuBuild::kDim,
              engine::TextAnchor::MiddleLeft);
        return row;
    });
}

}  // namespace

void buildShopWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    registerShopRow(w);
    Object& root = canvas(w, "canvasShop", 11);
    ui.canvasShop = root.get<engine::Canvas>();
    image(w, "canvasShop_dim", &root, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& panel = image(w, "shopWindow", &root, centred({0, -20}, {1020, 1600}), "frame_window",
                          MenuBuild::kPanel)
                        .object();
    ui.shopAnimator = &panel.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    // FIXME: the close button calls closeShop once the shop's operations exist.
    b.closeButton("closeShop", &panel, [] {}).interactable = false;
    ui.textShop = &b.text("textShop", &panel, centred({0, 720}, {700, 90}), 60);
    // Rows are placed from 1420 down in steps of 165, in the container's own units.
    ui.shopParent = &uiObject(w, "shopParent", &panel, {{0.5f, 0}, {0.5f, 0}, {0, 0}, {960, 0}});
    ui.frameShop = kShopRow;

    Window confirm =
        b.window("frameShopAuxiliar", &root, {860, 600}, {0, 0}, &ui.shopAnimatorAuxiliar);
    ui.frameShopAuxiliar = confirm.root;
    ui.imageShopItemBuy =
        &image(w, "imageShopItemBuy", confirm.panel, centred({0, 150}, {180, 180}));
    ui.shopInfoAuxiliar =
        &b.text("shopInfoAuxiliar", confirm.panel, centred({0, -20}, {780, 120}), 44);
    auto& yes = b.action(
        "shopAuxiliarYesBuy", confirm.panel, centred({-190, -190}, {330, 120}), [] {},
        "button_green");
    yes.interactable = false;
    ui.textYesShop = &b.text("textYesShop", &yes.object(), fill(), 44);
    auto& no =
        b.action("closeShopAuxiliar", confirm.panel, centred({190, -190}, {330, 120}), [] {});
    no.interactable = false;
    ui.textNoShop = &b.text("textNoShop", &no.object(), fill(), 44);
    ui.canvasShop->enabled = false;
}

}  // namespace scenes::menu
