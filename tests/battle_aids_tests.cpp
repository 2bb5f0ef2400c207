// The battle's aids [battle]:
// - off by default: no forecast, no danger marks, no strip, no log, speed x1
// - the damage forecast agrees with the blow then dealt: normal and critical, without and with a
//   shield
// - the pause window's switches are remembered in the settings file, not the save
// - the danger zone marks the tiles next to a physical enemy and the first hero for a magical
//   one, and follows an enemy that moves or dies; the log lists refusals as they come, and a
//   cast with its spell's name in the player's language
// - at x4 a whole battle of the first level, played by the same moves with the same seed, takes
//   at most a third of the frames of x1, with the same outcome and rewards
// - spell cards: "not enough mana" before a tap; a held card shows its description
// - a reader scrolled back in the log keeps their place as lines come, within its ends
// - the speed runs only while the battle plays by itself, and ends with the battle
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/BattleAids.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_SpellBoard.h"
#include "fixtures/battle/BattleWorld.h"
#include "scenes/Scenes.h"
#include "state/PlayerSettings.h"

using battle_tests::BattleWorld;

namespace {

void writeSettings(const std::string& folder, const std::string& json) {
    std::ofstream(folder + "/settings.json") << json;
}

std::string uiText(BattleWorld& t, const std::string& name) {
    engine::Object* o = t.world.findAny(name);
    return o && o->get<engine::Label>() ? o->get<engine::Label>()->text : "<none>";
}

bool shown(BattleWorld& t, const std::string& name) {
    engine::Object* o = t.world.findAny(name);
    return o && o->activeInHierarchy();
}

}  // namespace

// A new player reads the threats: the forecast and the danger zone are on, the strip, the log
// and the speed as the game has them; a settings file that switched them off keeps them off.
TEST(BattleAids, ANewPlayerStartsWithTheForecastAndTheDangerZone) {
    for (const char* file : {"", R"({"damageForecast": false, "dangerZone": false})"}) {
        const bool fresh = *file == 0;
        BattleWorld t;
        if (!fresh) writeSettings(t.data.path(), file);
        t.enter(0);
        t.place(4, {5, 3});
        t.click("setCast");
        t.touchTile(5, 2);  // the magical enemy, which the first spell (a throw) reaches
        t.frames(1);
        EXPECT_EQ(uiText(t, "spellTextForecast_0").empty(), !fresh) << file;
        // The physical enemy strikes the tiles beside it.
        EXPECT_EQ(t.world.findAny("dangerMark_43")->get<engine::SpriteRenderer>()->color.a > 0,
                  fresh)
            << file;
        EXPECT_FALSE(shown(t, "turnOrderStrip"));
        EXPECT_FALSE(shown(t, "battleLog"));
        EXPECT_EQ(t.world.time.timeScale, 1);
    }
}

TEST(BattleAids, ForecastAgreesWithTheBlowDealt) {
    struct Case {
        int roll;
        float shield;
        bool critical;
    } cases[] = {{99, 0, false}, {1, 0, true}, {99, 10, false}, {1, 10, true}, {1, 40, true}};
    for (const auto& k : cases) {
        BattleWorld t;
        writeSettings(t.data.path(), R"({"damageForecast": true})");
        t.enter(0);
        RUK_HeroBoard &hero = t.at(0), &enemy = t.at(3);
        t.place(3, {2, 1});
        hero.critical = 10;
        hero.hit = 20;
        hero.level = 5;
        hero.mana = hero.maxMana = 100;
        enemy.armor = 15;
        enemy.shieldDamage = k.shield;
        t.gm().spellList[1].value = 30;
        t.click("setCast");
        t.touchTile(2, 1);
        t.frames(1);
        ASSERT_TRUE(t.battle().enableSpell[1]);
        const std::string f = uiText(t, "spellTextForecast_1");
        int normal = -1, critical = -1, share = -1;
        ASSERT_EQ(std::sscanf(f.c_str(), "%d · crit %d (%d%%)", &normal, &critical, &share), 3)
            << f;
        const float health = enemy.health;
        t.click("SPELL_1");
        t.world.random.queue({k.roll});
        t.seconds(0.7f);
        EXPECT_EQ(health - enemy.health, float(k.critical ? critical : normal))
            << f << " roll " << k.roll << " shield " << k.shield;
        EXPECT_EQ(share, 40);  // rolls 1 to 40 of 99 are critical at a chance of 40.77
    }
}

TEST(BattleAids, SwitchesAreRememberedBesideTheSave) {
    {
        BattleWorld t;
        t.enter(0);
        t.click("openPause");
        t.frames(20);
        EXPECT_EQ(uiText(t, "aidDanger_text"), "en B15: en B19");
        for (const char* b : {"aidDanger", "aidLog", "aidSpeed", "aidSpeed"}) t.click(b);
        EXPECT_EQ(uiText(t, "aidDanger_text"), "en B15: en B20");
        EXPECT_EQ(uiText(t, "aidSpeed_text"), "en B18: ×4");
        std::vector<std::string> warnings;
        PlayerSettings s = loadPlayerSettings(t.data.path(), &warnings);
        EXPECT_TRUE(s.damageForecast && s.battleLog);
        EXPECT_FALSE(s.dangerZone || s.turnOrder);
        EXPECT_EQ(s.battleSpeed, 4);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST(BattleAids, DangerZoneAndLog) {
    BattleWorld t;
    writeSettings(t.data.path(), R"({"dangerZone": true, "battleLog": true})");
    t.enter(0);
    t.place(4, {5, 3});
    t.frames(1);
    // The physical enemy strikes next to itself, the tiles two away are safe; the magical one
    // strikes the first living hero wherever it stands.
    auto mark = [&](int c, int r) {
        return t.world.findAny(fmt::format("dangerMark_{}{}", c, r))
            ->get<engine::SpriteRenderer>()
            ->color.a;
    };
    EXPECT_GT(mark(4, 3), 0);
    EXPECT_GT(mark(6, 4), 0);
    EXPECT_EQ(mark(7, 3), 0);
    EXPECT_GT(mark(1, 1), 0);
    EXPECT_EQ(mark(1, 3), 0);
    EXPECT_EQ(t.world.findAny("dangerMark_43")->get<engine::SpriteRenderer>()->sprite,
              "mark_danger");
    // The marks follow the enemy when it moves, and go when it dies.
    t.place(4, {6, 3});
    t.frames(1);
    EXPECT_GT(mark(7, 3), 0);
    t.at(4).isAlive = false;
    t.frames(1);
    EXPECT_EQ(mark(7, 3), 0);
    t.at(4).isAlive = true;
    t.place(4, {5, 3});
    t.frames(1);
    EXPECT_GT(mark(4, 3), 0);
    t.click("MOVE");  // refused: no target
    t.frames(1);
    EXPECT_TRUE(shown(t, "battleLog"));
    EXPECT_EQ(uiText(t, "battleLogLine_3"), "No way");
}

TEST(BattleAids, TheLogListsATextThatComesAfterAGoneOne) {
    // Each refusal's text is made in the frame after the one before it has gone: the memory
    // that one took is free again, and is often given to the new one.
    BattleWorld t;
    writeSettings(t.data.path(), R"({"battleLog": true})");
    t.enter(0);
    for (int i = 0; i < 4; ++i) {
        t.click("MOVE");
        EXPECT_EQ(uiText(t, "battleLogLine_3"), "No way") << i;
        EXPECT_EQ(uiText(t, "battleLogLine_" + std::to_string(3 - i)), "No way") << i;
        for (int f = 0; f < 200 && !t.floatingTexts().empty(); ++f) t.frames(1);
    }
}

// Each action is one line naming who did what to whom, with the spell, in the player's
// language: a throw at an enemy, a heal and a shield on an ally, a move, an enemy's blow.
TEST(BattleAids, TheLogSaysWhoDidWhatToWhom) {
    struct Case {
        Language language;
        int slot;          // the first hero's spell button; -1 a move to (2, 2); -2 an enemy's blow
        int spell;         // the spell on that button
        int col, row;      // the tile touched
        std::string line;  // {hero} the first hero, {ally} the second; the rest as shown
    } cases[] = {
        {Language::en, 0, 1, 5, 2, "{hero} hits Slime for {damage} with Bolt"},
        {Language::es, 0, 1, 5, 2, "{hero} golpea a Limo con Rayo: {damage}"},
        {Language::en, 2, 4, 2, 2, "{hero} heals {ally} for 40 with Mend"},
        {Language::es, 2, 4, 2, 2, "{hero} cura a {ally} con Cura: 40"},
        {Language::en, 2, 3, 2, 2, "{hero} shields {ally} for 30 with Ward"},
        {Language::en, -1, 0, 2, 2, "{hero} en B23 (2, 2)"},
        {Language::es, -2, 0, 2, 1, "Limo golpea a {hero} con Rayo: {damage}"},
    };
    for (const Case& k : cases) {
        battle_tests::BattleWorld t([&] {
            Catalogue c = battle_tests::battleCatalogue();
            c.charList[0].spellID[2] = k.spell > 2 ? k.spell : 4;
            return c;
        }());
        writeSettings(t.data.path(), R"({"battleLog": true})");
        t.gm().language = k.language;
        t.enter(0);
        RUK_HeroBoard &hero = t.at(0), &ally = t.at(1);
        hero.level = ally.level = 1;
        hero.mana = hero.maxMana = 100;
        t.place(0, {2, 1});
        t.place(1, {3, 3});
        t.place(4, {3, 1});
        float before = 0;
        if (k.slot == -2) {
            // The physical enemy beside the hero, and beside no other, strikes it on its turn.
            t.battle().indexTurn = 3;
            t.battle().isTurn = false;
            before = hero.health;
        } else if (k.slot == -1) {
            t.click("setMove");
            t.touchTile(k.col, k.row);
            t.step({});
            t.click("MOVE");
        } else {
            t.place(1, {2, 2});
            ally.health = 1;
            before = t.at(3).health;
            t.click("setCast");
            t.touchTile(k.col, k.row);
            t.step({});
            t.click(fmt::format("SPELL_{}", k.slot));
        }
        t.seconds(2.5f);
        const float damage = k.slot == -2 ? before - hero.health : before - t.at(3).health;
        std::string want = k.line;
        auto put = [&](const std::string& mark, const std::string& value) {
            if (size_t at = want.find(mark); at != std::string::npos)
                want.replace(at, mark.size(), value);
        };
        put("{hero}", t.gm().charList[0].heroName);
        put("{ally}", t.gm().charList[1].heroName);
        put("{damage}", fmt::format("{}", int(damage)));
        std::string lines;
        bool logged = false;
        for (int up = 0; up < 6 && !logged; ++up, t.click("logUp"))
            for (int r = 0; r < 4; ++r) {
                const std::string l = uiText(t, fmt::format("battleLogLine_{}", r));
                logged = logged || l == want;
                lines += l + " | ";
            }
        EXPECT_TRUE(logged) << want << " in " << lines;
    }
}

namespace {

struct Played {
    int frames = 0;
    nlohmann::json level;
};

// The first level of the shipped game at a battle speed, played by one fixed policy: each hero
// throws its first spell at the first living enemy, or passes when it cannot.
Played playFirstLevel(int speed) {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    t.world.screenWidth = 1080;
    t.world.screenHeight = 1920;
    writeSettings(t.data.path(), fmt::format(R"({{"battleSpeed": {}}})", speed));
    scenes::registerScenes(t.world, c);
    t.world.loadSceneNow("MENU");
    t.frames(10);
    EXPECT_EQ(scenes::prepareBattle(t.world, 0, {1, 2, 3}), "");
    t.world.random.reseed(7);
    t.world.loadSceneNow("MAIN");
    RUK_Battle& b = *t.world.findComponents<RUK_Battle>().front();
    Played p;
    auto step = [&](const engine::Input& in) {
        t.world.step(in, 1.0f / 60.0f);
        ++p.frames;
    };
    auto press = [&](const std::string& name) {
        EXPECT_EQ(t.world.click(name), "") << name;
        step({});
    };
    while (!b.levelManager->levelFinalized && p.frames < 60 * 60 * 20) {
        RUK_HeroBoard* C = b.acting();
        const bool idle = C && C->type == HeroType::Hero && b.isTurn && b.isPlayable &&
                          !C->isMotion && !C->isSpell && !b.isAction &&
                          t.world.findComponents<RUK_SpellBoard>().empty();
        if (!idle) {
            step({});
            continue;
        }
        RUK_HeroBoard* foe = nullptr;
        for (auto& k : b.charBoardList)
            if (k->type == HeroType::Enemy && k->isAlive) {
                foe = k.get();
                break;
            }
        if (!foe) {
            step({});
            continue;
        }
        press("setCast");
        engine::Input in;
        in.pointerDown = in.pointerHeld = true;
        engine::Vec3 s = b.myCam->worldToScreenPoint(
            t.world.findAny(tileName(foe->myPos.x, foe->myPos.y))->position());
        in.pointer = {s.x, s.y};
        step(in);
        step({});
        press(b.enableSpell[0] ? "SPELL_0" : "PASS");
        step({});
    }
    b.levelManager->dumpFields(p.level);
    return p;
}

}  // namespace

TEST(BattleAids, FourTimesTheSpeedTakesAThirdOfTheFramesWithTheSameOutcome) {
    const Played slow = playFirstLevel(1), fast = playFirstLevel(4);
    ASSERT_TRUE(slow.level["levelFinalized"].get<bool>());
    EXPECT_TRUE(slow.level["victory"].get<bool>());
    EXPECT_LE(fast.frames * 3, slow.frames) << fast.frames << " against " << slow.frames;
    for (const char* k :
         {"victory", "coins", "exp", "idLoot", "heroAliveCounter", "enemyAliveCounter"})
        EXPECT_EQ(fast.level[k], slow.level[k]) << k;
}

TEST(BattleAids, SpellCardsTellShortManaAndTheirDescriptionBeforeATap) {
    BattleWorld t;
    t.enter(0);
    RUK_HeroBoard& hero = t.at(0);
    hero.mana = 0;
    t.click("setCast");
    t.frames(1);
    EXPECT_TRUE(shown(t, "spellShortMana_0"));
    EXPECT_EQ(uiText(t, "spellShortManaText_0"), "No mana");
    const std::string help = uiText(t, "textSpellInfo");
    // A finger held on the first card: its description, the spell's value per level shown.
    engine::ScreenRect r = t.world.findAny("SPELL_0")->screenRect();
    engine::Input in;
    in.pointerDown = in.pointerHeld = true;
    in.pointer = {r.x + r.w / 2, r.y + r.h / 2};
    t.step(in);
    in.pointerDown = false;
    t.step(in);
    const RUK_Spell& s = *t.battle().casterSpell(0);
    const std::string held = uiText(t, "textSpellInfo");
    EXPECT_NE(held, help);
    EXPECT_NE(held.find(std::to_string(int(std::ceil(s.value)) * hero.level)), std::string::npos)
        << held;
    t.step({.pointer = {1, 1}});
    EXPECT_EQ(uiText(t, "textSpellInfo"), help);
    EXPECT_TRUE(t.battle().isTurn);  // nothing was cast
    EXPECT_EQ(t.battle().indexTurn, 0);
}

TEST(BattleAids, AReaderScrolledBackKeepsTheirPlaceInTheLog) {
    BattleWorld t;
    writeSettings(t.data.path(), R"({"battleLog": true})");
    t.enter(0);
    int said = 0;
    auto say = [&](int n) {
        for (int i = 0; i < n; ++i) {
            BattleEvent e;
            e.text = fmt::format("line {}", said++);
            t.battle().journal.add(e);
        }
        t.frames(1);
    };
    auto rows = [&] {
        std::string r;
        for (int i = 0; i < 4; ++i) r += uiText(t, fmt::format("battleLogLine_{}", i)) + "|";
        return r;
    };
    const BattleAids& aids = *t.world.findComponents<BattleAids>().front();
    say(6);
    EXPECT_EQ(rows(), "line 2|line 3|line 4|line 5|");
    t.click("logUp");
    t.click("logUp");
    EXPECT_EQ(rows(), "line 0|line 1|line 2|line 3|");
    say(2);  // a reader scrolled back is not moved by what comes
    EXPECT_EQ(rows(), "line 0|line 1|line 2|line 3|");
    // Up stops at the oldest line kept, down at the newest, which then follows what comes.
    for (int i = 0; i < 20; ++i) t.click("logUp");
    EXPECT_EQ(uiText(t, "battleLogLine_0"), aids.lines.front());
    EXPECT_EQ(uiText(t, "battleLogLine_3"), aids.lines[3]);
    for (int i = 0; i < 20; ++i) t.click("logDown");
    EXPECT_EQ(rows(), "line 4|line 5|line 6|line 7|");
    say(1);
    EXPECT_EQ(rows(), "line 5|line 6|line 7|line 8|");
}

TEST(BattleAids, TheSpeedRunsWhileTheBattlePlaysByItselfAndEndsWithIt) {
    BattleWorld t;
    writeSettings(t.data.path(), R"({"battleSpeed": 4})");
    t.enter(0);
    RUK_Battle& b = t.battle();
    EXPECT_EQ(t.world.time.timeScale, 1) << "the player decides";
    b.indexTurn = 2;  // the last hero's turn ends: an enemy's comes
    b.isTurn = false;
    t.frames(1);
    ASSERT_FALSE(b.isPlayable);
    EXPECT_EQ(t.world.time.timeScale, 4);
    ASSERT_EQ(t.world.findComponents<BattleAids>().size(), 1u);
    t.world.loadSceneNow("MENU");
    EXPECT_EQ(t.world.time.timeScale, 1);
}
