// Turn order and actions [battle]:
// - the next turn with dead combatants skipped (the four list cases)
// - a touch and a button press in the very first frame, before any turn
// - an enemy that cannot step passes after 1 s with "PASS TURN"
// - PASS refused during an enemy turn (its tabs dimmed, not pressable) and while the hero walks
//   ("Q3"), each refusal with the refusal sound; MOVE refused with no
//   target ("Q10"); setItem refreshes the inventory even when refused
// - a move's turn length (1/3 s straight, sqrt(2)/3 s diagonal) and the board before arrival
// - the cursor picture follows the mode in the same frame, just over the acting hero's head;
//   the acting tile stays marked
// - the action selector stands under its mode's tab and hides when there is none
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/SelectorFollow.h"
#include "engine/Render.h"
#include "fixtures/battle/BattleWorld.h"

using battle_tests::BattleWorld;
using engine::Vec2;

namespace {

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(BattleTurns, NextLivingCombatant) {
    struct Case {
        std::vector<size_t> dead;
        int from, next;
    } cases[] = {{{}, 4, 0}, {{1}, 0, 2}, {{3, 4}, 2, 0}, {{1, 2, 3, 4}, 0, 0}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);  // H0 H1 H2 E3 E4
        RUK_Battle& b = t.battle();
        for (size_t d : k.dead) t.at(d).isAlive = false;
        b.indexTurn = k.from;
        b.isTurn = false;
        t.frames(1);
        EXPECT_EQ(b.indexTurn, k.next) << "from " << k.from;
        EXPECT_TRUE(b.isTurn);
        EXPECT_TRUE(b.isPlayable);
        EXPECT_EQ(b.actualPosChar, t.at(size_t(k.next)).myPos);
    }
}

TEST(BattleTurns, FirstFrameTouchAndPressDoNotReadTheStartIndex) {
    BattleWorld t;
    ASSERT_EQ(scenes::prepareBattle(t.world, 0, {1, 2, 3}), "");
    t.world.loadSceneNow("MAIN");
    ASSERT_EQ(t.world.click("PASS"), "");  // handled before the battle has started
    engine::Input in;
    in.pointerDown = in.pointerHeld = true;
    in.pointer = {540, 700};
    t.step(in);
    EXPECT_EQ(t.battle().indexTurn, 0);
    EXPECT_TRUE(t.battle().isTurn);
    EXPECT_TRUE(has(t.floatingTexts(), "Wait"));
}

TEST(BattleTurns, EnemyTurnPassesAfterOneSecond) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    // The caster at (5, 2) rolls a step (99) but every tile around it is taken.
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
            if (dc || dr) *b.cell({5.0f + dc, 2.0f + dr}) = -1;
    t.world.random.queue({99});
    b.indexTurn = 2;
    b.isTurn = false;
    t.frames(1);
    ASSERT_EQ(b.indexTurn, 3);
    EXPECT_FALSE(b.isPlayable);
    EXPECT_TRUE(b.uiBattle->farmeStats->activeSelf());
    for (auto* f : b.uiBattle->framesBattle) EXPECT_FALSE(f->activeSelf());
    EXPECT_EQ(b.uiBattle->imageAnimatorSelectorMotion->current(), "OUT");
    EXPECT_TRUE(t.world.log.contains("PASS TURN"));
    t.frames(55);
    EXPECT_EQ(b.indexTurn, 3);
    t.frames(10);
    EXPECT_EQ(b.indexTurn, 4);
}

TEST(BattleTurns, RefusedActionsChangeNothing) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();

    // MOVE right after a tab press: the target was forgotten.
    b.actualPosTarget = {2, 1};
    t.click("setMove");
    t.click("MOVE");
    EXPECT_TRUE(has(t.floatingTexts(), "No way"));
    EXPECT_FALSE(t.at(0).isMotion);
    EXPECT_EQ(b.indexTurn, 0);

    // PASS while the hero walks.
    b.actualPosTarget = {2, 1};
    t.click("MOVE");
    ASSERT_TRUE(t.at(0).isMotion);
    size_t before = t.floatingTexts().size();
    t.click("PASS");
    EXPECT_EQ(t.floatingTexts().size(), before + 1);
    EXPECT_TRUE(b.isTurn);
    EXPECT_EQ(b.indexTurn, 0);

    // PASS and the tabs during an enemy turn; setItem still refreshes the inventory first.
    b.indexTurn = 2;
    b.isTurn = false;
    t.frames(1);
    ASSERT_FALSE(b.isPlayable);
    t.gm().inventory[3] = 1;
    // The tabs are dimmed and cannot be pressed then; the handlers still refuse on their own.
    const std::pair<const char*, void (RUK_Battle::*)()> tabs[] = {
        {"PASS", &RUK_Battle::PASS},
        {"setMove", &RUK_Battle::setMove},
        {"setCast", &RUK_Battle::setCast},
        {"setItem", &RUK_Battle::setItem}};
    for (auto [button, handler] : tabs) {
        EXPECT_EQ(t.world.click(button), "button " + std::string(button) + " is not interactable");
        size_t n = t.floatingTexts().size();
        t.world.takeSounds();
        (b.*handler)();
        auto sounds = t.world.takeSounds();
        ASSERT_FALSE(b.refuseClip.empty());
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](auto& e) {
            return e.clip == b.refuseClip;
        })) << button;
        t.frames(1);
        EXPECT_EQ(t.floatingTexts().size(), n + 1) << button;
        EXPECT_EQ(t.floatingTexts().back(), "Wait") << button;
        EXPECT_TRUE(b.isTurn);
        EXPECT_EQ(b.indexTurn, 3);
    }
    EXPECT_EQ(b.uiBattle->inventoryImageItems[3]->sprite, t.gm().itemList[0].itemIcon);
    // Messages are children of the HUD canvas and go after 2 seconds.
    EXPECT_EQ(t.world.findComponents<RUK_Text>().back()->object().parent(), b.uiBattle->canvasHUD);
    t.seconds(2.1f);
    for (auto* m : t.world.findComponents<RUK_Text>())
        EXPECT_NE(m->object().parent(), b.uiBattle->canvasHUD) << m->text;
}

TEST(BattleTurns, MoveEndsTheTurnAfterItsWalkingTime) {
    struct Case {
        Vec2 target;
        float stillActing, over;  // seconds after the press
    } cases[] = {{{2, 1}, 0.30f, 0.36f}, {{2, 2}, 0.45f, 0.53f}, {{1, 0}, 0.30f, 0.36f}};
    for (const auto& k : cases) {
        BattleWorld t;
        t.enter(0);
        RUK_Battle& b = t.battle();
        b.actualPosTarget = k.target;
        t.click("MOVE");  // one frame
        EXPECT_EQ(*b.cell(k.target), 1);
        EXPECT_EQ(*b.cell({1, 1}), 0);
        EXPECT_EQ(t.at(0).myPos, k.target);
        EXPECT_FALSE(b.uiBattle->buttonWalk->interactable);
        EXPECT_NE(t.at(0).object().position(),
                  t.world.findAny(tileName(k.target.x, k.target.y))->position());
        t.frames(int(k.stillActing * 60) - 1);
        EXPECT_EQ(b.indexTurn, 0) << k.target.x << "," << k.target.y;
        EXPECT_TRUE(t.at(0).isMotion);
        t.frames(int((k.over - k.stillActing) * 60 + 0.5f));
        EXPECT_EQ(b.indexTurn, 1) << k.target.x << "," << k.target.y;
        EXPECT_FALSE(t.at(0).isMotion);
    }
}

TEST(BattleTurns, CursorAndActingTileFollowEveryFrame) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    engine::Image& cursor = *b.uiBattle->imageCursorSelector;
    EXPECT_EQ(cursor.sprite, "cursor_move");
    EXPECT_EQ(t.tileLook(1, 1).sprite, "tile_selected");
    t.click("setCast");
    EXPECT_EQ(cursor.sprite, "cursor_cast");              // same frame as the press
    EXPECT_EQ(t.tileLook(1, 1).sprite, "tile_selected");  // marked again after the tab's clearBoard
    t.click("setItem");
    EXPECT_EQ(cursor.sprite, "cursor_item");
    EXPECT_EQ(b.uiBattle->imageAnimatorSelectorMotion->current(), "ITEM");
    EXPECT_TRUE(b.uiBattle->framesBattle[2]->activeSelf());
    EXPECT_FALSE(b.uiBattle->framesBattle[0]->activeSelf());
    // The cursor stands just over the acting hero's head on screen, by the model's height, so it
    // never hangs over the hero a row behind.
    const float head = t.at(0).object().get<engine::Billboard>()->height;
    engine::Vec2 hero = t.screenOf(t.at(0).object().position() + engine::Vec3(0, head, 0));
    engine::Vec2 at = cursor.object().screenPosition();
    EXPECT_LT(at.y, hero.y);
    EXPECT_GT(at.y, t.screenOf(t.at(0).object().position() + engine::Vec3(0, head + 1, 0)).y);
    EXPECT_NEAR(at.x,
                t.screenOf(t.at(0).object().position() + engine::Vec3(0.35f, head + 0.2f, 0)).x, 1);
}

TEST(BattleTurns, ListQueries) {
    BattleWorld t;
    t.enter(0);
    RUK_Battle& b = t.battle();
    EXPECT_EQ(b.getPosCharPosById(104), 4);
    EXPECT_EQ(b.getPosCharPosById(77), 0);
    EXPECT_TRUE(b.isEnemy(101));
    EXPECT_FALSE(b.isEnemy(1));
    EXPECT_TRUE(b.isHero(2));
    for (int id : {0, -1, 77}) EXPECT_FALSE(b.isHero(id) || b.isEnemy(id)) << id;
    EXPECT_FLOAT_EQ(b.getDistanceToTimer({0, 0}, {2, 0}), 2.0f / 3);
    EXPECT_EQ(b.getHerosDisponible(), 1);
    t.at(0).isAlive = false;
    EXPECT_EQ(b.getHerosDisponible(), 2);
}

TEST(BattleTurns, TheSelectorStandsUnderItsModesTabAndHidesOut) {
    testing_support::TestWorld t;
    engine::Object& o = t.world.create("selector");
    auto& image = o.add<engine::Image>();
    auto& anim =
        o.add<engine::Animator>(std::vector<std::string>{"MOVE", "CAST", "ITEM", "OUT"}, "OUT");
    auto& follow = o.add<SelectorFollow>();
    follow.anim = &anim;
    follow.image = &image;
    follow.xs = {-405, -135, 135};
    o.setLocalPosition({7, 3, 0});
    struct Case {
        const char* mode;
        float x, alpha;
    } cases[] = {
        {"OUT", 7, 0}, {"CAST", -135, 1}, {"ITEM", 135, 1}, {"OUT", 135, 0}, {"MOVE", -405, 1}};
    for (const Case& k : cases) {
        anim.crossFade(k.mode, 0);
        t.frames(1);
        EXPECT_EQ(o.localPosition().x, k.x) << k.mode;
        EXPECT_EQ(o.localPosition().y, 3) << k.mode;
        EXPECT_EQ(image.color.a, k.alpha) << k.mode;
    }
}
