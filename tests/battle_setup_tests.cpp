// Battle set-up and board [battle]:
// - enemy start tiles from a draw sequence, duplicates dropped; an empty enemy slot skips its tile
// - start health and mana from the saved level and stamina / intellect, heroes and enemies
// - artifact bonuses: critical adds up, hit and armour take the highest slot, empty slots
// - the camera fit for q = 2, 1 and 0
// - tile creation order and look-ups; the grid after placement; clearBoard
// - too few distinct enemy tiles still places every enemy on a tile of its own
// - prepareBattle's refusals; the component lifecycle order
// - the straight launch waits for the progress, then enters the battle or says why not and quits
#include <gtest/gtest.h>

#include "battle/BattleLaunch.h"
#include "battle/RUK_AI.h"
#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;
using engine::Vec2;

TEST(BattleSetup, EnemyStartTilesAndEmptySlot) {
    BattleWorld t;
    t.enter(0);  // enemies (101, 0, 104)
    RUK_Battle& b = t.battle();
    ASSERT_EQ(b.positionsEnemyDuplicate.size(), 15u);
    std::vector<Vec2> expected{{5, 2}, {4, 0}, {7, 6}, {6, 3}};
    EXPECT_EQ(b.positionsEnemy, expected);

    ASSERT_EQ(b.charBoardList.size(), 5u);
    EXPECT_EQ(t.at(3).id, 101);
    EXPECT_EQ(t.at(3).myPos, Vec2(5, 2));
    EXPECT_EQ(t.at(4).id, 104);
    EXPECT_EQ(t.at(4).myPos, Vec2(7, 6));  // slot 1 is empty and its tile (4, 0) stays unused

    // The grid: hero ids on the party's tiles, enemy ids on theirs, 0 everywhere else.
    std::vector<std::vector<int32_t>> grid(9, std::vector<int32_t>(7, 0));
    grid[1][1] = 1;
    grid[1][3] = 2;
    grid[1][5] = 3;
    grid[5][2] = 101;
    grid[7][6] = 104;
    EXPECT_EQ(b.board, grid);
    // The models stand on their tiles.
    EXPECT_EQ(t.at(3).object().position(), t.world.findAny("Tile_52")->position());
}

TEST(BattleSetup, StartValuesFromProgressAndRecords) {
    BattleWorld t;
    CharaterSave& s = t.gm().charData[size_t(t.gm().getPositionCharSavedListByID(2))];
    s.level = 3;
    s.stamina = 4;
    s.intellect = 2;
    t.enter(0, {2, 1, 3});
    EXPECT_EQ(t.at(0).id, 2);
    EXPECT_FLOAT_EQ(t.at(0).health, 105);
    EXPECT_FLOAT_EQ(t.at(0).mana, 50);
    EXPECT_FLOAT_EQ(t.at(0).maxHealth, 105);
    EXPECT_EQ(t.at(0).level, 3);
    // Enemy record: level 2, stamina 3, intellect 0.
    EXPECT_FLOAT_EQ(t.at(3).health, 75);
    EXPECT_FLOAT_EQ(t.at(3).mana, 20);
    EXPECT_EQ(t.at(3).type, HeroType::Enemy);
    EXPECT_EQ(t.ui().charTextAvatar[0]->text, "Hero2 - <size=180>3 </size>");
}

TEST(BattleSetup, ArtifactBonuses) {
    struct Case {
        std::vector<std::pair<ItemStats, float>> slots;  // None with value 0: an empty slot
        float critical, hit, armor;
    } cases[] = {
        {{{ItemStats::Critical, 2}, {ItemStats::Critical, 3}, {ItemStats::Hit, 5}}, 5, 5, 0},
        {{{ItemStats::Hit, 4}, {ItemStats::Armor, 1}, {ItemStats::Hit, 6}}, 0, 6, 1},
        {{{ItemStats::Hit, 6}, {ItemStats::None, 0}, {ItemStats::Hit, 4}}, 0, 4, 0},
    };
    for (const auto& k : cases) {
        BattleWorld t;
        auto& gm = t.gm();
        for (size_t j = 0; j < 3; ++j) {
            auto [stat, value] = k.slots[j];
            if (stat == ItemStats::None && value == 0) {
                gm.artifacts[j] = 0;
                continue;
            }
            RUK_Item it;
            it.id = 50 + int(j);
            it.itemType = ItemType::Artifact;
            it.itemStats = stat;
            it.value = value;
            it.itemIcon = "art" + std::to_string(j);
            gm.itemList.push_back(it);
            gm.artifacts[j] = it.id;
        }
        t.enter();
        for (size_t h = 0; h < 3; ++h) {
            const CharaterSave& s =
                gm.charData[size_t(gm.getPositionCharSavedListByID(t.at(h).id))];
            EXPECT_FLOAT_EQ(t.at(h).critical, k.critical + float(s.critical)) << "hero " << h;
            EXPECT_FLOAT_EQ(t.at(h).hit, k.hit + float(s.hit));
            EXPECT_FLOAT_EQ(t.at(h).armor, k.armor + float(s.armor));
        }
        EXPECT_FLOAT_EQ(t.at(3).critical, 0);  // enemies get nothing
        for (size_t j = 0; j < 3; ++j)
            EXPECT_EQ(t.ui().artifactImage[j]->sprite,
                      gm.artifacts[j] ? "art" + std::to_string(j) : "slot_empty");
    }
}

TEST(BattleSetup, CameraFit) {
    struct Case {
        int w, h;
        float fov, z;
    } cases[] = {{1000, 2000, 75, -10.5f},
                 {1080, 1920, 70, -12},
                 {1920, 1080, 70, -12}};  // 70: the scene's own
    for (const auto& k : cases) {
        BattleWorld t;
        t.world.screenWidth = k.w;
        t.world.screenHeight = k.h;
        t.enter();
        engine::Camera& cam = *t.battle().myCam;
        // The board's framing moves the camera on from there; the rule alone sets z.
        t.battle().screenADJ();
        EXPECT_FLOAT_EQ(cam.fieldOfView, k.fov) << k.w << "x" << k.h;
        EXPECT_FLOAT_EQ(cam.object().position().z, k.z);
        EXPECT_EQ(t.world.time.targetFrameRate, 300);
    }
}

TEST(BattleSetup, TileOrderLookupsAndClearBoard) {
    BattleWorld t;
    t.enter();
    RUK_Battle& b = t.battle();
    ASSERT_EQ(b.boardPositions.size(), 63u);
    EXPECT_EQ(b.boardPositions[0]->name, "Tile_00");
    EXPECT_EQ(b.boardPositions[6]->name, "Tile_06");
    EXPECT_EQ(b.boardPositions[7]->name, "Tile_10");
    EXPECT_EQ(b.boardPositions[62]->name, "Tile_86");
    EXPECT_EQ(b.getTransformByVector2(Vec2(1, 0)), 7);
    EXPECT_EQ(b.getTransformByVector2(Vec2(9, 0)), -1);
    EXPECT_EQ(b.getTransformByVector2(Vec2(-1, -1)), -1);
    EXPECT_EQ(b.getTransformByVector2(b.positionsHero, 1), b.getTransformByVector2(Vec2(1, 3)));
    // Tiles lie flat, spaced by the distance, the board moved to posBoard.
    EXPECT_NEAR(b.boardPositions[7]->position().x, -5 + 1.25f, 1e-5f);
    EXPECT_NEAR(b.boardPositions[1]->position().z, -3.75f + 1.25f, 1e-5f);

    t.tileLook(3, 3).color = {0, 0, 0, 1};
    t.tileLook(4, 4).sprite = "x";
    b.actualPosTarget = {3, 3};
    b.uiBattle->farmeStats->setActive(true);
    b.clearBoard();
    for (auto* tile : b.boardPositions) {
        EXPECT_EQ(tile->get<engine::SpriteRenderer>()->sprite, "tile_normal");
        EXPECT_EQ(tile->get<engine::SpriteRenderer>()->color, b.tileColor[0]);
    }
    EXPECT_EQ(b.actualPosTarget, Vec2(-1, -1));
    EXPECT_FALSE(b.uiBattle->farmeStats->activeSelf());
}

TEST(BattleSetup, TooFewDistinctTilesStillPlacesEveryEnemy) {
    BattleWorld t;
    std::vector<int> same;
    for (int i = 0; i < 15; ++i) same.insert(same.end(), {4, 0});
    t.enter(1, {1, 2, 3}, same);  // enemies (101, 102): one distinct draw for two slots
    ASSERT_EQ(t.battle().charBoardList.size(), 5u);
    EXPECT_EQ(t.at(3).myPos, Vec2(4, 0));
    EXPECT_EQ(t.at(4).myPos, Vec2(4, 1));
    EXPECT_EQ(*t.battle().cell({4, 1}), 102);
}

TEST(BattleSetup, PrepareBattleRefusals) {
    BattleWorld t;
    EXPECT_EQ(scenes::prepareBattle(t.world, 7, {1, 2, 3}),
              "level 7 does not exist: levels are 0 to 1");
    EXPECT_EQ(scenes::prepareBattle(t.world, 0, {1, 2}), "the party needs 3 heroes, 2 given");
    EXPECT_EQ(scenes::prepareBattle(t.world, 0, {1, 9, 3}), "hero 9 is not in the catalogue");
    EXPECT_EQ(scenes::prepareBattle(t.world, 0, {1, 101, 3}), "hero 101 is not in the catalogue");
    EXPECT_EQ(scenes::prepareBattle(t.world, 0, {1, 3, 3}), "hero 3 is twice in the party");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(scenes::prepareBattle(t.world, 1, {4, 2, 1}), "");
    EXPECT_EQ(t.gm().heroSelected, (std::vector<int32_t>{4, 2, 1}));
    EXPECT_EQ(t.gm().enemySelected, (std::vector<int32_t>{101, 102, 0}));
    EXPECT_EQ(t.gm().indexLevel, 1);
}

TEST(BattleSetup, TheStraightLaunchWaitsThenEntersOrSaysWhyNot) {
    for (const std::string refusal : {"", "hero 9 is not in the catalogue"}) {
        testing_support::TestWorld t;
        int handedOver = 0;
        t.world.registerScene("MAIN", [](engine::World& w) { w.create("battle"); });
        t.world.registerScene("BATTLE", [&](engine::World& w) {
            w.create("launch").add<BattleLaunch>([&](engine::World&) {
                ++handedOver;
                return refusal;
            });
        });
        t.world.loadSceneNow("BATTLE");
        t.seconds(0.15f);
        EXPECT_EQ(handedOver, 0) << "the progress comes 0.1 s after the start";
        t.seconds(0.2f);
        EXPECT_EQ(handedOver, 1);
        EXPECT_EQ(t.world.activeScene(), refusal.empty() ? "MAIN" : "BATTLE");
        EXPECT_EQ(t.world.platform.quitRequested, !refusal.empty());
        EXPECT_EQ(t.world.log.contains("--battle: " + refusal), !refusal.empty());
    }
}

TEST(BattleSetup, LifecycleOrder) {
    // created: the draws and the game master, before any tile exists; start: the board and
    // the party; the first frame: the first turn. Combatants take their caps at their start.
    BattleWorld t;
    ASSERT_EQ(scenes::prepareBattle(t.world, 0, {1, 2, 3}), "");
    for (int d : battle_tests::defaultDraws()) t.world.random.queue({d});
    t.world.loadSceneNow("MAIN");
    RUK_Battle& b = t.battle();
    EXPECT_EQ(b.positionsEnemy.size(), 4u);
    EXPECT_NE(b.gameMaster, nullptr);
    EXPECT_EQ(b.uiBattle->textActionMove->text, "en O1");  // setLanguage at creation
    EXPECT_TRUE(b.boardPositions.empty());
    EXPECT_EQ(b.indexTurn, -1);
    t.frames(1);
    EXPECT_EQ(b.boardPositions.size(), 63u);
    EXPECT_EQ(b.indexTurn, 0);
    EXPECT_TRUE(b.isTurn);
    EXPECT_FLOAT_EQ(t.at(0).maxHealth, t.at(0).health);
    EXPECT_EQ(b.aiHelper->vectorMinusOne, Vec2(-1, -1));
}
