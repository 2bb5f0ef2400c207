#pragma once
// The shop behind RUK_Menu's operations of the same names: its rows, built once per visit from
// the catalogue, and the purchase through its confirmation.
#include "engine/Sequence.h"

class RUK_Menu;

class MenuShop {
public:
    explicit MenuShop(RUK_Menu& owner) : menu(owner) {}
    MenuShop(const MenuShop&) = delete;  // bound to its menu for life

    void setupShop();
    void openShop();
    void closeShop();
    engine::Sequence closeShopWindow();
    void openShopAuxiliar(int index);
    void closeShopAuxiliar();
    engine::Sequence closeShopWindowAuxiliar();
    void shopAuxiliarYesBuy();
    void addItemToInventory(int id);

private:
    RUK_Menu& menu;
};
