// A battle drawn through the headless front end with the shipped content [battle]: a battle in
// progress, a thrown spell in flight and its hit number, the victory window with its gauge
// full and the defeat window render to PNGs. With TRIAD_SHOT_DIR set, the pictures are kept
// there for a person to look at. Pixels probed at places the scene knows:
// - Move mode: the selector's green round the Move tab, the acting hero's panel lit warm and the
//   others cool, a move marker on a free tile next to the hero; under a red-green colour-vision
//   simulation the move area's dots and a refused tile's cross still show white
// - a touched walkable tile has a yellow border, an untouched one not; in Cast mode a touched
//   empty tile is red and the selector has gone to the Attack tab
// - an enemy's turn: its stats panel with a full red health bar, no action frame but the dark
//   "enemy's turn" banner, no selector
// - the victory window with its crystal filled and a green button; the defeat window with a
//   green Retry and a red Exit
// - a refusal message on its dark plate at 4.5:1 or more
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "state/RUK_Text.h"
#include "support/Script.h"
#include "support/TestWorld.h"

namespace {

struct ShotRun {
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    std::string dir;
    explicit ShotRun(int level = 0) {
        scenes::registerScenes(t.world, c);
        t.world.loadSceneNow("MENU");
        t.frames(10);
        EXPECT_EQ(scenes::prepareBattle(t.world, level, {1, 2, 3}), "");
        t.world.loadSceneNow("MAIN");
        const char* keep = std::getenv("TRIAD_SHOT_DIR");
        dir = keep ? keep : t.data.path();
    }
    void run(const std::string& text) {
        testing_support::ScriptRun r =
            testing_support::runScript(t.world, text, TRIAD_SOURCE_CONTENT);
        ASSERT_EQ(r.rc, 0) << r.err;
    }
    void fall(HeroType side) {
        for (auto* body : t.world.findComponents<RUK_HeroBoard>())
            if (body->type == side) body->health = 0;
    }
    RUK_UIBattle& ui() { return *t.world.findComponent<RUK_UIBattle>(); }
    // A point at fractions of a UI element's rectangle on screen.
    engine::Vec2 in(const engine::Object& o, float fx, float fy) {
        engine::ScreenRect r = o.screenRect();
        return {r.x + fx * r.w, r.y + fy * r.h};
    }
    engine::Vec2 in(const std::string& name, float fx, float fy) {
        return in(*t.world.findAny(name), fx, fy);
    }
    // A point on tile (column, row), `dx` world units right of its centre.
    engine::Vec2 onTile(int column, int row, float dx = 0) {
        engine::Vec3 p = t.world.findAny(tileName(float(column), float(row)))->position();
        engine::Vec3 s = t.world.findComponent<RUK_Battle>()->myCam->worldToScreenPoint(
            p + engine::Vec3(dx, 0, 0));
        return {s.x, s.y};
    }
    // Just left of a tab, where the action selector under it shows its border.
    engine::Vec2 besideTab(const std::string& tab) {
        engine::ScreenRect r = t.world.findAny(tab)->screenRect();
        return {r.x - 8, r.y + r.h / 2};
    }
};

struct Rgb {
    int r, g, b;
};
std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}
bool yellow(Rgb c) {
    return c.r > 200 && c.g > 150 && c.b < 100;
}
bool red(Rgb c) {
    return c.r > 150 && c.g < 110 && c.b < 110;
}
bool green(Rgb c) {
    return c.g > c.r + 25 && c.g > c.b + 25;
}
// The move marker's light green, brighter than the grass of a plain tile.
bool marked(Rgb c) {
    return c.g > c.r + 60 && c.g > c.b + 60;
}
bool violet(Rgb c) {
    return c.r > c.g + 40 && c.b > c.g + 60;
}
// The lit panel's gold over its dark art, against the unlit grey-blue.
bool warm(Rgb c) {
    return c.r > c.b + 8;
}
bool cool(Rgb c) {
    return c.b > c.r;
}
// A red-green (deuteranopia) colour-vision simulation of one pixel, a linear mix in sRGB.
Rgb deuteranopia(Rgb c) {
    return {int(0.625f * c.r + 0.375f * c.g), int(0.7f * c.r + 0.3f * c.g),
            int(0.3f * c.g + 0.7f * c.b)};
}
// The white of the shape marks over tiles.
bool whiteMark(Rgb c) {
    return c.r > 190 && c.g > 190 && c.b > 190;
}
// The plates behind banners and messages.
bool dark(Rgb c) {
    return c.r + c.g + c.b < 90;
}

// A screenshot's pixels, read back from its PNG.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            m_rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(s);
        }
        EXPECT_NE(m_rgb, nullptr) << path << ": " << IMG_GetError();
    }
    ~Picture() {
        if (m_rgb) SDL_FreeSurface(m_rgb);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    Rgb at(engine::Vec2 p) const {
        if (!m_rgb || p.x < 0 || p.y < 0 || p.x >= float(m_rgb->w) || p.y >= float(m_rgb->h))
            return {-1, -1, -1};
        auto* q =
            static_cast<const uint8_t*>(m_rgb->pixels) + int(p.y) * m_rgb->pitch + int(p.x) * 3;
        return {q[0], q[1], q[2]};
    }

private:
    SDL_Surface* m_rgb = nullptr;
};

}  // namespace

TEST(BattleScreenshot, BattleInProgress) {
    ShotRun r(3);
    const std::string& dir = r.dir;
    r.run(
        "frames 2\n"
        "screenshot " +
        dir +
        "/battle-move.png\n"
        "tile 2 1\n"
        "screenshot " +
        dir +
        "/battle-touch.png\n"
        "click setCast\n"
        "tile 5 3\n"
        "screenshot " +
        dir +
        "/battle-cast.png\n"
        "click PASS\nwait 0.1\nclick PASS\nwait 0.1\nclick PASS\nwait 0.3\n"
        "screenshot " +
        dir + "/battle-enemy.png\n");
    for (const char* f :
         {"battle-move.png", "battle-touch.png", "battle-cast.png", "battle-enemy.png"})
        EXPECT_GT(std::filesystem::file_size(dir + "/" + f), 10000u) << f;

    {
        Picture move(dir + "/battle-move.png");
        EXPECT_PRED1(green, move.at(r.besideTab("setMove")));
        EXPECT_PRED1(warm, move.at(r.in("charPanel_0", 0.5f, 0.5f)));
        EXPECT_PRED1(cool, move.at(r.in("charPanel_1", 0.5f, 0.5f)));
        EXPECT_PRED1(cool, move.at(r.in("charPanel_2", 0.5f, 0.5f)));
        EXPECT_PRED1(marked, move.at(r.onTile(2, 1, 0.3f)));  // the hero stands on (1, 1)
        EXPECT_FALSE(marked(move.at(r.onTile(8, 6, 0.3f))));
        // Under a red-green colour-vision simulation the move area still shows its dots.
        EXPECT_PRED1(whiteMark, deuteranopia(move.at(r.onTile(2, 1))));
        EXPECT_FALSE(whiteMark(deuteranopia(move.at(r.onTile(8, 6)))));
    }
    {
        Picture touch(dir + "/battle-touch.png");
        EXPECT_PRED1(yellow, touch.at(r.onTile(2, 1, 0.55f)));
        EXPECT_PRED1(yellow, touch.at(r.onTile(2, 1, -0.55f)));
        EXPECT_FALSE(yellow(touch.at(r.onTile(8, 6, 0.55f))));
    }
    {
        Picture cast(dir + "/battle-cast.png");
        EXPECT_PRED1(red, cast.at(r.onTile(5, 3, 0.55f)));
        // The refused tile's cross, whatever the colour vision.
        EXPECT_PRED1(whiteMark, deuteranopia(cast.at(r.onTile(5, 3))));
        EXPECT_PRED1(green, cast.at(r.besideTab("setCast")));
        EXPECT_FALSE(green(cast.at(r.besideTab("setMove"))));
    }
    {
        Picture enemy(dir + "/battle-enemy.png");
        EXPECT_PRED1(red, enemy.at(r.in(r.ui().imageHealthStats->object(), 0.1f, 0.5f)));
        for (const char* tab : {"setMove", "setCast", "setItem"})
            EXPECT_FALSE(green(enemy.at(r.besideTab(tab)))) << tab;
        // No action frame: the ground shows where the frames stand, beside the dark banner.
        EXPECT_PRED1(green, enemy.at(r.in("framesBattle_0", 0.05f, 0.5f)));
        EXPECT_PRED1(dark, enemy.at(r.in("enemyTurnBanner", 0.03f, 0.5f)));
    }
}

TEST(BattleScreenshot, CastVictoryAndDefeat) {
    auto kept = [](const std::string& dir, std::vector<const char*> files) {
        for (auto* f : files) EXPECT_GT(std::filesystem::file_size(dir + "/" + f), 10000u) << f;
    };
    {
        ShotRun a;  // one game master at a time: a second one would remove itself
        const std::string& dir = a.dir;
        // Bram passes; Lyra throws at the enemy at (4, 2).
        a.run(
            "frames 2\nclick PASS\nwait 0.1\nclick setCast\ntile 4 2\nclick SPELL_0\nwait 0.45\n"
            "screenshot " +
            dir +
            "/battle-cast-flight.png\n"
            "wait 0.85\nscreenshot " +
            dir + "/battle-cast-hit.png\n");
        a.fall(HeroType::Enemy);
        a.run("wait 6.6\nscreenshot " + dir + "/battle-victory.png\n");
        kept(dir, {"battle-cast-flight.png", "battle-cast-hit.png", "battle-victory.png"});
        Picture won(dir + "/battle-victory.png");
        // Three heroes standing fill the crystal to its right end.
        EXPECT_PRED1(violet, won.at(a.in(a.ui().wonGemImage->object(), 0.25f, 0.5f)));
        EXPECT_PRED1(violet, won.at(a.in(a.ui().wonGemImage->object(), 0.75f, 0.5f)));
        EXPECT_PRED1(green, won.at(a.in(a.ui().wonContinueButton->object(), 0.05f, 0.5f)));
    }
    {
        ShotRun b;
        b.run("frames 2\n");
        b.fall(HeroType::Hero);
        b.run("wait 1\nscreenshot " + b.dir + "/battle-defeat.png\n");
        kept(b.dir, {"battle-defeat.png"});
        Picture lost(b.dir + "/battle-defeat.png");
        // Retry on the left, Exit on the right, behind them the shaded battle.
        EXPECT_PRED1(green, lost.at(b.in(*b.ui().failedFrame, 0.26f, 0.8f)));
        EXPECT_PRED1(red, lost.at(b.in(*b.ui().failedFrame, 0.74f, 0.8f)));
    }
}

namespace {

// Relative luminance of an sRGB pixel, as contrast ratios are defined on.
double luminance(Rgb c) {
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

}  // namespace

TEST(BattleScreenshot, RefusalReadsOnItsPlate) {
    ShotRun r(0);
    r.run("frames 2\nclick MOVE\nframes 1\nscreenshot " + r.dir + "/battle-refusal.png\n");
    engine::Object* plate = nullptr;
    for (auto* t : r.t.world.findComponents<RUK_Text>())
        if (t->object().parent() == r.ui().canvasHUD) plate = t->object().children().front();
    ASSERT_NE(plate, nullptr);
    Picture shot(r.dir + "/battle-refusal.png");
    // The plate's own dark at its edge, against the brightest stroke along its middle.
    const Rgb back = shot.at(r.in(*plate, 0.02f, 0.5f));
    EXPECT_PRED1(dark, back);
    double brightest = 0;
    for (float fx = 0.05f; fx < 0.95f; fx += 0.005f)
        brightest = std::max(brightest, luminance(shot.at(r.in(*plate, fx, 0.5f))));
    EXPECT_GE((brightest + 0.05) / (luminance(back) + 0.05), 4.5);
}
