// The shop (canvasShop): its title, the view its rows scroll in, the container they go into,
// the row template "Frame_Shop_Item" and the purchase confirmation (frameShopAuxiliar).
#include "menu/ItemWords.h"
#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Object;

namespace {

const char* kShopRow = "Frame_Shop_Item";

// A row: its frame (child 0), name (1), price (2), icon (3) and description (4), as the shop
// set-up takes them by position; then the rarity's word (5) and the coin by the price (6).
void registerShopRow(engine::World& world, const std::string& coin) {
    world.registerPrefab(kShopRow, [coin](engine::World& w) -> Object& {
        Object& row = uiObject(w, kShopRow, nullptr, centred({0, 0}, {940, 150}));
        row.add<engine::Image>().color = {0.2f, 0.18f, 0.27f, 1};
        row.get<engine::Image>()->sprite = "panel";
        image(w, "back", &row, fill(4), "frame_common").raycastTarget = false;
        label(w, "name", &row, centred({40, 44}, {540, 50}), "", 38, MenuBuild::kText,
              engine::TextAnchor::MiddleLeft)
            .wrap = false;
        label(w, "price", &row, centred({350, 22}, {130, 60}), "", 44, {1, 0.9f, 0.4f, 1},
              engine::TextAnchor::MiddleRight)
            .wrap = false;
        image(w, "icon", &row, centred({-385, 0}, {120, 120})).raycastTarget = false;
        label(w, "description", &row, centred({40, -22}, {540, 84}), "", 27, MenuBuild::kDim,
              engine::TextAnchor::MiddleLeft);
        label(w, "rarity", &row, centred({380, -38}, {150, 44}), "", 28, MenuBuild::kDim,
              engine::TextAnchor::MiddleRight)
            .wrap = false;
        auto& c = image(w, "coin", &row, centred({440, 22}, {44, 44}), coin);
        c.raycastTarget = false;
        c.preserveAspect = true;
        return row;
    });
}

}  // namespace

void buildShopWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    registerShopRow(w, b.s.coin);
    Object& root = canvas(w, "canvasShop", 11);
    ui.canvasShop = root.get<engine::Canvas>();
    image(w, "canvasShop_dim", &root, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& panel = image(w, "shopWindow", &root, centred({0, -20}, {1020, 1600}), "frame_window",
                          MenuBuild::kPanel)
                        .object();
    ui.shopAnimator = &panel.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
    b.closeButton("closeShop", &panel, [&m] { m.closeShop(); });
    ui.textShop = &b.text("textShop", &panel, centred({0, 720}, {700, 90}), 60);
    // The rows stand in a view below the title; the first row's top meets the view's top.
    auto& view = image(w, "shopView", &panel, centred({0, -60}, {960, 1380}), "", {0, 0, 0, 0.18f});
    ui.shopParent =
        &uiObject(w, "shopParent", &view.object(), {{0.5f, 0}, {0.5f, 0}, {0, -125}, {960, 0}});
    // More rows than the view holds scroll: a drag, or the mouse wheel, a row at a time.
    view.object().add<engine::ScrollRect>().content = ui.shopParent;
    ui.frameShop = kShopRow;
    panel.add<ItemWords>().menu = &m;

    // Below the middle, so the shop's messages rise above it rather than over the item.
    Window confirm =
        b.window("frameShopAuxiliar", &root, {860, 600}, {0, -200}, &ui.shopAnimatorAuxiliar);
    ui.frameShopAuxiliar = confirm.root;
    image(w, "imageShopItemBuy_back", confirm.panel, centred({0, 150}, {210, 210}), "frame_common")
        .raycastTarget = false;
    ui.imageShopItemBuy =
        &image(w, "imageShopItemBuy", confirm.panel, centred({0, 150}, {180, 180}));
    ui.imageShopItemBuy->preserveAspect = true;
    ui.imageShopItemBuy->raycastTarget = false;
    ui.shopInfoAuxiliar =
        &b.text("shopInfoAuxiliar", confirm.panel, centred({0, -20}, {780, 120}), 44);
    auto& yes = b.action(
        "shopAuxiliarYesBuy", confirm.panel, centred({-190, -190}, {330, 120}),
        [&m] { m.shopAuxiliarYesBuy(); }, "button_green");
    ui.textYesShop = &b.text("textYesShop", &yes.object(), fill(), 44);
    auto& no = b.action("closeShopAuxiliar", confirm.panel, centred({190, -190}, {330, 120}),
                        [&m] { m.closeShopAuxiliar(); });
    ui.textNoShop = &b.text("textNoShop", &no.object(), fill(), 44);
    ui.canvasShop->enabled = false;
}

}  // namespace scenes::menu
