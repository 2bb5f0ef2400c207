// The roster and the party [menu]: rarity order kept stable, buttons and locks, purchase at
// the price and one coin short, the achievements of buying hero 11 last, the first free party
// slot with no duplicates, the arrival of the model and its effect (none when the hero is
// taken out during it), the removal prompt's toggle, and a party slot naming a hero the catalogue
// does not have.
#include <gtest/gtest.h>

#include "engine/Particles.h"
#include "fixtures/menu/MenuWorld.h"

using menu_tests::MenuWorld;

namespace {

std::vector<int> ids(const std::vector<RUK_Hero>& list) {
    std::vector<int> v;
    for (const auto& h : list) v.push_back(h.id);
    return v;
}

}  // namespace

TEST(MenuRoster, OrderByRarityKeepsCatalogueOrderWithinARarity) {
    Catalogue c = menu_tests::menuCatalogue(5);
    // Two common heroes, then one of each rarer kind: rare, epic, legendary.
    const HeroEpicity e[5] = {HeroEpicity::Legendary, HeroEpicity::Common, HeroEpicity::Epic,
                              HeroEpicity::Common, HeroEpicity::Rare};
    for (int i = 0; i < 5; ++i) c.charList[size_t(i)].heroEpicity = e[i];
    MenuWorld t(c);
    t.enter();
    EXPECT_EQ(ids(t.menu().charListHerosMaster), (std::vector<int>{2, 4, 5, 3, 1}));
    // Roster button N shows entry N and opens the sheet of its catalogue position.
    RUK_UIMenu& ui = t.ui();
    EXPECT_EQ(ui.menuImageAvatar[0]->sprite, "icon2");
    EXPECT_EQ(ui.menuImageFrame[3]->color, ui.epicityColor[size_t(HeroEpicity::Epic)]);
    EXPECT_EQ(ui.menuImageFrame[4]->color, ui.epicityColor[size_t(HeroEpicity::Legendary)]);
    EXPECT_EQ(ui.menuTriggerChar[4]->name, "openChar_0");
    // Heroes 1 to 3 are bought: their locks are gone; hero 4 (roster place 1) keeps its lock.
    EXPECT_TRUE(ui.menuFrameLocked[1]->activeSelf());
    EXPECT_FALSE(ui.menuFrameLocked[0]->activeSelf());
    t.click("openChar_0");
    EXPECT_EQ(t.menu().indexCharButtonSelected, 0);
    EXPECT_EQ(t.menu().indexCharSelected, 1);
    EXPECT_TRUE(ui.canvasStats->enabled);
    EXPECT_EQ(ui.statsAnimatorChar->current(), "OPEN");
    EXPECT_EQ(ui.statsTextNameChar->text, "Hero1");
}

TEST(MenuRoster, PurchaseAtThePriceAndOneCoinShort) {
    for (int coins : {400, 399}) {
        MenuWorld t;
        t.enter({}, [&](RUK_GameMaster& gm) {
            gm.coins = coins;
            gm.charData[3].skills = 1;
        });
        t.removeSave();
        t.click("openChar_3");
        RUK_UIMenu& ui = t.ui();
        ASSERT_TRUE(ui.frameLocked->activeSelf());
        EXPECT_EQ(ui.statsTextLocked->text,
                  "en N4 Hero4 en TXT_RECRUIT_WITH <size=180><color=yellow> 400 </color></size> en N5.");
        // Hero 3 is bought with a point to spend; hero 4 has one too but is not bought.
        EXPECT_TRUE(ui.menuImageSkill[2]->enabled);
        EXPECT_FALSE(ui.menuImageSkill[3]->enabled);
        t.log();
        t.sounds();
        t.click("buyChar");
        if (coins == 400) {
            EXPECT_EQ(t.sounds(), std::vector<std::string>{"click"}) << "the question asked";
            EXPECT_FALSE(t.gm().charData[3].buyed);
            t.click("questionYes");
        }
        DatosAGuardar saved;
        bool file = t.savedFile(&saved);
        if (coins == 400) {
            EXPECT_EQ(t.gm().coins, 0);
            EXPECT_TRUE(t.gm().charData[3].buyed);
            EXPECT_FALSE(ui.frameLocked->activeSelf());
            EXPECT_FALSE(ui.menuFrameLocked[3]->activeSelf());
            // Hero 4 has an unspent point: bought, it shows its marker.
            EXPECT_TRUE(ui.menuImageSkill[3]->enabled);
            EXPECT_EQ(t.sounds(), (std::vector<std::string>{"coins", "item_won"}));
            ASSERT_TRUE(file);
            EXPECT_EQ(saved.gold, 0);
            EXPECT_TRUE(saved.charData[3].buyed);
        } else {
            EXPECT_EQ(t.gm().coins, 399);
            EXPECT_FALSE(t.gm().charData[3].buyed);
            EXPECT_EQ(t.sounds(), std::vector<std::string>{"refuse"});
            EXPECT_EQ(t.lastFloating(), "en M8");
            EXPECT_EQ(t.floating().back()->colorText, RUK_Menu::red);
            EXPECT_EQ(t.floating().back()->object().parent(), &ui.canvasStats->object());
            EXPECT_FALSE(file) << "nothing is saved";
            EXPECT_TRUE(t.recorded().achievements.empty());
        }
    }
}

TEST(MenuRoster, BuyingHeroElevenLastReportsBothAchievements) {
    MenuWorld t(menu_tests::menuCatalogue(11));
    t.enter({}, [](RUK_GameMaster& gm) {
        gm.coins = 5000;
        for (auto& r : gm.charData) r.buyed = r.id != 11 && r.id != 10;
    });
    t.click("openChar_9");  // hero 10: not the last one missing
    t.click("buyChar");
    t.click("questionYes");
    EXPECT_TRUE(t.recorded().achievements.empty());
    t.seconds(0.3f);
    t.click("closeChar");
    t.seconds(0.3f);
    t.click("openChar_10");
    t.click("buyChar");
    t.click("questionYes");
    EXPECT_EQ(t.recorded().achievements, (std::vector<std::string>{"A9", "A10"}));
}

TEST(MenuRoster, PartyTakesTheFirstFreeSlotOnceAndTheModelArrives) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) {
        // Slot values are hero ids and 0 means empty. The gap is in the middle, so hero 2 must go
        // to index 1 and leave its neighbours alone.
        gm.heroSelected = {1, 0, 3};
        gm.charData[3].buyed = true;  // hero 4, for a full party
    });
    RUK_Menu& m = t.menu();
    t.click("openChar_1");
    t.sounds();
    t.click("addCharToList");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m.indexCharSelected, -1);
    EXPECT_TRUE(m.appearsParticle[1]->isPlaying());
    EXPECT_EQ(t.sounds(), (std::vector<std::string>{"click", "char_select"}));
    // Checks the order of two delayed steps: by 0.25 s the sheet is off and nothing stands in the
    // slot yet; by 0.55 s a model would have arrived and the effect has stopped.
    t.seconds(0.25f);
    EXPECT_FALSE(t.ui().canvasStats->enabled);
    EXPECT_EQ(m.transformSpawn[1]->childCount(), 0u);
    t.seconds(0.3f);
    ASSERT_EQ(m.transformSpawn[1]->childCount(), 0u)
        << "hero 2 of the small catalogue has no model";
    EXPECT_FALSE(m.appearsParticle[1]->isPlaying());

    // Already in the party, or a full party: nothing happens, the sheet stays open.
    for (const char* hero : {"openChar_0", "openChar_3"}) {
        // Hero 1 already holds slot 0. Hero 4 is bought and not in the party, so for it only the
        // lack of a free slot stands in the way.
        t.click(hero);
        t.sounds();
        t.click("addCharToList");
        EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_TRUE(t.sounds().empty());
        EXPECT_TRUE(t.ui().canvasStats->enabled);
        t.click("closeChar");
        t.seconds(0.3f);
    }
}

TEST(MenuRoster, HeroModelStandsAtItsSlotTurnedToTheCamera) {
    Catalogue c = menu_tests::menuCatalogue();
    PrefabLook look;
    look.sprite = "hero";
    look.kind = PrefabLook::Kind::menuModel;
    c.prefabs["model2"] = look;
    c.charList[1].hero = "model2";
    MenuWorld t(c);
    t.enter();
    t.click("openChar_1");
    t.click("addCharToList");
    t.seconds(0.55f);
    RUK_Menu& m = t.menu();
    ASSERT_EQ(m.transformSpawn[0]->childCount(), 1u);
    engine::Object& model = *m.transformSpawn[0]->child(0);
    EXPECT_EQ(model.name, "model2");
    EXPECT_NEAR(model.position().x, m.transformSpawn[0]->position().x, 1e-4);
    EXPECT_NEAR(std::abs(model.eulerAngles().y), 180, 1e-3);

    t.click("selectCharToRemove_0");
    t.click("removeCharToList");
    EXPECT_EQ(t.gm().heroSelected[0], 0);
    t.frames(1);
    EXPECT_EQ(m.transformSpawn[0]->childCount(), 0u);

    // Taken out of the party during its arrival, the hero leaves no model at the empty slot;
    // added again meanwhile, it arrives once.
    auto add = [&] {
        t.click("openChar_1");
        t.click("addCharToList");
        t.seconds(0.25f);
    };
    auto remove = [&] {
        t.click("selectCharToRemove_0");
        t.click("removeCharToList");
    };
    add();
    remove();
    t.seconds(0.5f);
    EXPECT_EQ(m.transformSpawn[0]->childCount(), 0u);
    add();
    remove();
    add();
    t.seconds(0.5f);
    EXPECT_EQ(m.transformSpawn[0]->childCount(), 1u);
}

TEST(MenuRoster, RemovalPromptTogglesAndAnOpenSheetHidesIt) {
    MenuWorld t;
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {1, 2, 0}; });
    RUK_UIMenu& ui = t.ui();
    RUK_Menu& m = t.menu();
    t.click("selectCharToRemove_2");  // an empty slot: ignored
    EXPECT_FALSE(ui.frameHudRemove->activeSelf());
    t.click("selectCharToRemove_0");
    EXPECT_TRUE(ui.frameHudRemove->activeSelf());
    EXPECT_EQ(ui.textCharRemove->text, "en J10 Hero1?");
    EXPECT_EQ(m.indexRemove, 0);
    t.click("selectCharToRemove_1");  // closes, does not switch
    EXPECT_FALSE(ui.frameHudRemove->activeSelf());
    // With the prompt open, the click on another slot only closed it, so the index still names
    // slot 0; the next click on slot 1 opens it afresh and moves the index.
    EXPECT_EQ(m.indexRemove, 0);
    t.click("selectCharToRemove_1");
    EXPECT_EQ(m.indexRemove, 1);
    EXPECT_EQ(ui.textCharRemove->text, "en J10 Hero2?");
    t.click("openChar_3");
    EXPECT_FALSE(ui.frameHudRemove->activeSelf());
    t.click("closeChar");
    t.seconds(0.3f);
    t.click("selectCharToRemove_1");
    t.click("removeCharToList");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{1, 0, 0}));
    EXPECT_FALSE(ui.frameHudRemove->activeSelf());
}

TEST(MenuRoster, SlotNamingAHeroTheCatalogueLacksCanStillBeEmptied) {
    MenuWorld t;
    // Id 42 has no catalogue entry, so the prompt prints the number in place of a name, and the
    // removal still empties the slot without a hero to go with it.
    t.enter({}, [](RUK_GameMaster& gm) { gm.heroSelected = {42, 0, 0}; });
    t.click("selectCharToRemove_0");
    EXPECT_EQ(t.ui().textCharRemove->text, "en J10 42?");
    t.click("removeCharToList");
    EXPECT_EQ(t.gm().heroSelected[0], 0);
}

TEST(MenuRoster, ProgressShorterThanTheCatalogueOpensNoSheet) {
    MenuWorld t;
    // Two records remain for a longer catalogue, so position 3 has a hero but no progress. No
    // sheet opens for it: the position is logged and the selected button stays at -1.
    t.enter({}, [](RUK_GameMaster& gm) { gm.charData.resize(2); });
    t.click("openChar_3");
    EXPECT_FALSE(t.ui().canvasStats->enabled);
    EXPECT_EQ(t.menu().indexCharButtonSelected, -1);
    EXPECT_TRUE(t.world.log.contains("openChar: no hero with progress at position 3."));
}
