// Drawing only what changed [render]:
// - a battle played for a few seconds (models breathing, a tile touched, the attack mode,
//   turns passed to the enemies, spells and hit numbers, the pause window opening and
//   closing) looks the same drawn through the caches, on a target that keeps its pixels and
//   on one that does not, as drawn from nothing each frame
// - a frame in which nothing changed draws no pixel; a changed label draws about its own
//   rectangle; a board tile that changes colour redraws the board layer there only, and one
//   that moves, or the camera, looks as drawn from nothing; two
//   overlapping pictures that change places in the drawing order redraw only themselves
// - the turn changing hands (heroes passing, enemies acting) redraws part of the screen, not
//   all of it
// - a shade over the whole screen keeps what lies under it: the shade's coming, a window on
//   it changing and the shade's going draw only what is over the shade (and what changed
//   under it), and look as drawn from nothing; a battle's victory (its shade, the window
//   opening) looks the same drawn through the caches
// - an opaque window under a shade (the start window under the language question) has what it
//   hides drawn ahead in quiet frames: when the shade goes the frame draws nothing under the
//   window, and the window moving and going look as drawn from nothing
// - the pictures of a window not shown yet are loaded, and its nine-slice pictures composed,
//   in the quiet frames before it opens
// - so are its labels (plain, rich, wrapped, bold, scaled, at the player's text size): the
//   frame that shows it rasterizes none and looks as drawn from nothing, and so do labels
//   made in a frame from glyphs rendered ahead; the labels kept ahead stay within their bound
// - pictures of one texture go out as one geometry call
// - a new scene (the menu at the program's start, a battle from the menu) drawn behind the
//   picture shown before it leaves that picture as it was until the scene shows, and then
//   looks as drawn from nothing, on a target that keeps its pixels and on one that does not
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "front/render/Renderer.h"
#include "front_fixture.h"
#include "scenes/BattleScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

struct Diff {
    int64_t pixels = 0;  // differing by more than a rounding step in some channel
    int worst = 0;
};

Diff compare(const front::Renderer& a, const front::Renderer& b) {
    SDL_Surface* x = a.readPixels();
    SDL_Surface* y = b.readPixels();
    Diff d;
    EXPECT_TRUE(x && y && x->w == y->w && x->h == y->h);
    if (x && y && x->w == y->w && x->h == y->h)
        for (int r = 0; r < x->h; ++r) {
            auto* p = static_cast<const uint8_t*>(x->pixels) + r * x->pitch;
            auto* q = static_cast<const uint8_t*>(y->pixels) + r * y->pitch;
            for (int i = 0; i < x->w * 3; i += 3) {
                int m = 0;
                for (int k = 0; k < 3; ++k)
                    m = std::max(m, std::abs(int(p[i + k]) - int(q[i + k])));
                d.worst = std::max(d.worst, m);
                d.pixels += m > 2;
            }
        }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return d;
}

struct CachedBattle {
    static constexpr int W = 540, H = 960;
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    front::Offscreen keptOff{W, H}, presentedOff{W, H}, wholeOff{W, H};
    front::Renderer kept{keptOff.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept};
    front::Renderer presented{presentedOff.renderer(), TRIAD_SOURCE_CONTENT};
    front::Renderer whole{wholeOff.renderer(), TRIAD_SOURCE_CONTENT};
    int checks = 0;
    CachedBattle() {
        t.world.screenWidth = W;
        t.world.screenHeight = H;
        whole.setCaching(false);
        scenes::registerScenes(t.world, c);
        t.world.loadSceneNow("MENU");
        t.frames(10);
        EXPECT_EQ(scenes::prepareBattle(t.world, 3, {1, 2, 3}), "");
        t.world.loadSceneNow("MAIN");
    }
    void frame(engine::Input in = {}) {
        t.world.step(in, 1.0f / 60.0f);
        kept.draw(t.world);
        presented.draw(t.world);
    }
    // Every frame is drawn by the cached renderers; every few the picture is checked.
    void run(int frames, int every = 7) {
        for (int i = 0; i < frames; ++i) {
            frame();
            if (i % every == every - 1) check();
        }
    }
    void check() {
        whole.draw(t.world);
        ++checks;
        for (auto* r : {&kept, &presented}) {
            Diff d = compare(*r, whole);
            // Nine-slice pictures composed once per size may round an edge a pixel apart.
            EXPECT_LE(d.pixels, W * H / 2000)
                << (r == &kept ? "kept" : "presented") << " at frame " << t.world.time.frameCount
                << ", worst channel difference " << d.worst;
        }
    }
    void click(const std::string& name) {
        ASSERT_EQ(t.world.click(name), "") << name;
        frame();
    }
    void tile(int col, int row) {
        engine::Object* o = t.world.find("Tile_" + std::to_string(col) + std::to_string(row));
        ASSERT_NE(o, nullptr);
        engine::Vec3 s = t.world.mainCamera()->worldToScreenPoint(o->position());
        engine::Input down;
        down.pointerDown = down.pointerHeld = true;
        down.pointer = {s.x, s.y};
        frame(down);
        engine::Input up;
        up.pointerUp = true;
        up.pointer = {s.x, s.y};
        frame(up);
    }
};

}  // namespace

TEST(FrontRenderCache, battle_looks_the_same_drawn_through_the_caches) {
    CachedBattle b;
    b.run(70);  // the fade in, the first hero's turn
    b.tile(2, 1);
    b.check();
    b.click("setCast");
    b.tile(5, 3);
    b.check();
    for (int i = 0; i < 3; ++i) {
        b.click("PASS");
        b.run(20, 5);
    }
    b.run(120, 9);  // the enemies' turns: walks, throws, hit numbers
    b.click("openPause");
    b.run(15, 3);
    b.click("closePause");
    b.run(20, 4);
    EXPECT_GT(b.checks, 40);
    EXPECT_TRUE(b.kept.lastFrame().cached);
    EXPECT_TRUE(b.presented.lastFrame().cached);
    EXPECT_TRUE(b.kept.lastFrame().processorBoard);
    EXPECT_TRUE(b.whole.lastFrame().processorBoard);
}

TEST(FrontRenderCache, the_board_drawn_by_the_processor_looks_as_sdl_draws_it) {
    CachedBattle b;
    front::Offscreen sdlOff{CachedBattle::W, CachedBattle::H};
    front::Renderer sdl{sdlOff.renderer(), TRIAD_SOURCE_CONTENT};
    sdl.setCaching(false);
    sdl.setProcessorBoard(false);
    auto expectAlike = [&](const char* when) {
        b.whole.draw(b.t.world);
        sdl.draw(b.t.world);
        ASSERT_TRUE(b.whole.lastFrame().processorBoard) << when;
        ASSERT_FALSE(sdl.lastFrame().processorBoard) << when;
        Diff d = compare(b.whole, sdl);
        EXPECT_EQ(d.pixels, 0) << when << ", worst channel difference " << d.worst;
    };
    b.run(70);
    expectAlike("the first hero's turn");
    b.click("setCast");
    b.tile(5, 3);
    expectAlike("a spell's tiles");
    for (int i = 0; i < 2; ++i) {
        b.click("PASS");
        b.run(20, 100);
    }
    expectAlike("the enemies' turn");
    engine::Object& camera = b.t.world.mainCamera()->object();
    camera.setLocalPosition(camera.localPosition() + engine::Vec3(0.7f, -1.5f, 0.9f));
    expectAlike("the camera closer");
}

TEST(FrontRenderCache, a_turn_changing_hands_redraws_part_of_the_screen) {
    CachedBattle b;
    b.run(70);
    RUK_Battle* battle = b.t.world.findAny("Main Camera")->get<RUK_Battle>();
    engine::Object* pass = b.t.world.findAny("PASS");
    ASSERT_TRUE(battle && pass);
    constexpr int64_t kScreen = int64_t(CachedBattle::W) * CachedBattle::H;
    int changes = 0;
    for (int k = 0; k < 3000 && changes < 5; ++k) {
        const int turn = battle->indexTurn;
        if (battle->isPlayable && pass->activeInHierarchy() &&
            pass->get<engine::Button>()->interactable) {
            ASSERT_EQ(b.t.world.click("PASS"), "");
        }
        b.frame();
        if (battle->indexTurn == turn) continue;
        ++changes;
        for (auto* r : {&b.kept, &b.presented}) {
            const auto& f = r->lastFrame();
            ASSERT_TRUE(f.cached);
            EXPECT_GT(f.dirtyPixels, 0) << "turn " << battle->indexTurn;
            EXPECT_LT(f.dirtyPixels, kScreen / 2)
                << "turn " << battle->indexTurn << " redrew " << 100 * f.dirtyPixels / kScreen
                << "% of the screen";
        }
    }
    EXPECT_EQ(changes, 5);
}

TEST(FrontRenderCache, only_what_changed_is_drawn) {
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    w.find("panel")->setActive(false);  // its opening animation would move every frame
    front::Offscreen off(270, 480);
    front::Renderer r(off.renderer(), "", front::Output::Kept);
    r.draw(w);
    EXPECT_EQ(r.lastFrame().dirtyPixels, 270 * 480);
    w.step({}, 1.0f / 60);
    r.draw(w);
    EXPECT_FALSE(r.lastFrame().changed);
    EXPECT_EQ(r.lastFrame().dirtyPixels, 0);
    EXPECT_EQ(r.lastFrame().geometryCalls, 0);

    engine::Object* title = w.find("title");
    title->get<engine::Label>()->text = "Goodbye";
    r.draw(w);
    engine::ScreenRect tr = title->screenRect();
    EXPECT_TRUE(r.lastFrame().changed);
    EXPECT_GT(r.lastFrame().dirtyPixels, 0);
    EXPECT_LE(r.lastFrame().dirtyPixels, int64_t((tr.w + 4) * (tr.h + 4)));
    EXPECT_EQ(r.lastFrame().boardPixels, 0);

    w.find("Tile_10")->get<engine::SpriteRenderer>()->color = {1, 0, 0, 1};
    r.draw(w);
    EXPECT_GT(r.lastFrame().boardPixels, 0);
    EXPECT_LT(r.lastFrame().boardPixels, 270 * 480 / 4);
    front::Offscreen wholeOff(270, 480);
    front::Renderer whole(wholeOff.renderer(), "");
    whole.setCaching(false);
    whole.draw(w);
    Diff d = compare(r, whole);
    EXPECT_EQ(d.pixels, 0) << "worst channel difference " << d.worst;

    // A tile that moves, and the camera moving, look as drawn by a renderer that never saw
    // the frames before (the board's triangles are kept while nothing they come from changes).
    auto fromNothing = [&] {
        front::Renderer fresh(wholeOff.renderer(), "");
        fresh.setCaching(false);
        fresh.draw(w);
        return compare(r, fresh);
    };
    w.find("Tile_10")->setLocalPosition(w.find("Tile_10")->localPosition() +
                                        engine::Vec3(0.3f, 0, 0));
    r.draw(w);
    d = fromNothing();
    EXPECT_EQ(d.pixels, 0) << "tile moved, worst channel difference " << d.worst;
    engine::Object& camera = w.mainCamera()->object();
    camera.setLocalPosition(camera.localPosition() + engine::Vec3(0.4f, 0.2f, 0));
    r.draw(w);
    d = fromNothing();
    EXPECT_EQ(d.pixels, 0) << "camera moved, worst channel difference " << d.worst;

    // Two buttons that overlap change places in the drawing order: both are drawn again,
    // in the new order, and nothing else.
    w.find("locked")->setLocalPosition({100, -60, 0});
    r.draw(w);
    engine::ScreenRect a = w.find("ok")->screenRect(), b = w.find("locked")->screenRect();
    w.find("ok")->setAsLastSibling();
    r.draw(w);
    EXPECT_TRUE(r.lastFrame().changed);
    EXPECT_GT(r.lastFrame().dirtyPixels, 0);
    EXPECT_LE(r.lastFrame().dirtyPixels, int64_t((a.w + 4) * (a.h + 4) + (b.w + 4) * (b.h + 4)));
    whole.draw(w);
    d = compare(r, whole);
    EXPECT_EQ(d.pixels, 0) << "worst channel difference " << d.worst;
}

TEST(FrontRenderCache, a_window_over_a_shade_draws_only_what_is_over_the_shade) {
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    w.find("panel")->setActive(false);  // its opening animation would move every frame
    engine::Object* canvas = w.find("Canvas");
    engine::Object& shade = w.create("shade", canvas);
    shade.rect.anchorMin = {0, 0};
    shade.rect.anchorMax = {1, 1};
    shade.rect.sizeDelta = {0, 0};
    shade.add<engine::Image>().color = {0, 0, 0, 0.6f};
    engine::Object& window = front_test::uiObject(w, "window", canvas, {0, 300}, {500, 300});
    window.add<engine::Image>().color = {0.9f, 0.8f, 0.6f, 1};
    auto& text =
        front_test::uiObject(w, "windowText", &window, {0, 0}, {400, 100}).add<engine::Label>();
    text.text = "Victory";
    shade.setActive(false);
    window.setActive(false);

    front::Offscreen keptOff(270, 480), presentedOff(270, 480), wholeOff(270, 480);
    front::Renderer kept(keptOff.renderer(), "", front::Output::Kept);
    front::Renderer presented(presentedOff.renderer(), "");
    front::Renderer whole(wholeOff.renderer(), "");
    whole.setCaching(false);
    auto draw = [&] {
        kept.draw(w);
        presented.draw(w);
        whole.draw(w);
    };
    // `over`: the commands over the shade (the shade, the window and its text), the most a
    // frame may draw when nothing under the shade changed.
    auto expect = [&](const char* when, int over) {
        for (auto* r : {&kept, &presented}) {
            Diff d = compare(*r, whole);
            EXPECT_EQ(d.pixels, 0) << when << ", worst channel difference " << d.worst;
            EXPECT_TRUE(r->lastFrame().changed) << when;
            if (over >= 0) {
                EXPECT_LE(r->lastFrame().drawn, over) << when;
            }
        }
    };
    draw();
    w.step({}, 1.0f / 60);
    draw();
    shade.setActive(true);
    window.setActive(true);
    draw();
    expect("the shade came", 3);
    text.text = "Victory!";
    draw();
    expect("the window's text changed", 3);
    w.find("title")->get<engine::Label>()->text = "Under the shade";
    draw();
    expect("a label under the shade changed", -1);
    shade.get<engine::Image>()->color.a = 0.4f;
    draw();
    expect("the shade lightened", 3);
    shade.setActive(false);
    window.setActive(false);
    draw();
    expect("the shade went", 0);
}

TEST(FrontRenderCache, what_an_opaque_window_under_a_shade_hides_is_drawn_ahead) {
    for (int quiet : {0, 30}) {
        SCOPED_TRACE(quiet);
        engine::World w;
        front_test::loadScene(w);
        w.screenWidth = 270;
        w.screenHeight = 480;
        w.find("panel")->setActive(false);  // its opening animation would move every frame
        engine::Object* canvas = w.find("Canvas");
        auto fullScreen = [&](const char* name, engine::Color c) -> engine::Object& {
            engine::Object& o = w.create(name, canvas);
            o.rect.anchorMin = {0, 0};
            o.rect.anchorMax = {1, 1};
            o.rect.sizeDelta = {0, 0};
            o.add<engine::Image>().color = c;
            return o;
        };
        engine::Object& start = fullScreen("start", {0.06f, 0.05f, 0.1f, 1});
        front_test::uiObject(w, "logo", &start, {0, 300}, {600, 300}).add<engine::Image>().color = {
            0.9f, 0.6f, 0.2f, 1};
        front_test::uiObject(w, "touch", &start, {0, -300}, {600, 100}).add<engine::Label>().text =
            "Touch to start";
        engine::Object& shade = fullScreen("shade", {0, 0, 0, 0.6f});
        engine::Object& question = front_test::uiObject(w, "question", canvas, {0, 0}, {600, 400});
        question.add<engine::Image>().color = {0.3f, 0.25f, 0.4f, 1};

        front::Offscreen keptOff(270, 480), presentedOff(270, 480), wholeOff(270, 480);
        front::Renderer kept(keptOff.renderer(), "", front::Output::Kept);
        front::Renderer presented(presentedOff.renderer(), "");
        front::Renderer whole(wholeOff.renderer(), "");
        whole.setCaching(false);
        int64_t ahead = 0;
        auto draw = [&] {
            kept.draw(w);
            presented.draw(w);
            whole.draw(w);
            ahead += kept.lastFrame().deepPixels;
        };
        auto expect = [&](const char* when) {
            for (auto* r : {&kept, &presented}) {
                Diff d = compare(*r, whole);
                EXPECT_EQ(d.pixels, 0) << when << ", worst channel difference " << d.worst;
            }
        };
        draw();
        for (int i = 0; i < quiet; ++i) {
            // What the window hides changes once while its layer is being drawn.
            if (i == 4) w.find("title")->get<engine::Label>()->text = "Hidden, changed";
            w.step({}, 1.0f / 60);
            draw();
        }
        shade.setActive(false);
        question.setActive(false);
        draw();
        expect("the shade went");
        if (quiet > 0) {
            EXPECT_GT(ahead, 0);
            for (auto* r : {&kept, &presented}) {
                EXPECT_TRUE(r->lastFrame().covered);
                EXPECT_EQ(r->lastFrame().underPixels, 0) << "what the window hides was drawn";
            }
        }
        start.setLocalPosition({150, 0, 0});
        draw();
        expect("the window moved");
        start.setActive(false);
        draw();
        expect("the window went");
    }
}

TEST(FrontRenderCache, a_victory_looks_the_same_drawn_through_the_caches) {
    CachedBattle b;
    b.run(70);
    for (auto* body : b.t.world.findComponents<RUK_HeroBoard>())
        if (body->type == HeroType::Enemy) body->health = 0;
    int covered = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        b.frame();
        covered += b.kept.lastFrame().covered;
        if (i % 6 == 5) b.check();
    }
    EXPECT_GT(covered, 0) << "the victory's shade was never kept under";
}

TEST(FrontRenderCache, a_hidden_windows_pictures_are_loaded_before_it_opens) {
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    engine::Object& window =
        front_test::uiObject(w, "window", w.find("Canvas"), {0, 300}, {500, 300});
    window.add<engine::Image>().sprite = "bar_back";
    window.setActive(false);
    front::Offscreen off(270, 480);
    front::Renderer r(off.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    for (int i = 0; i < 40; ++i) {
        w.step({}, 1.0f / 60);
        r.draw(w);
    }
    window.setActive(true);
    r.draw(w);
    EXPECT_TRUE(r.lastFrame().changed);
    EXPECT_EQ(r.lastFrame().picturesLoaded, 0);
}

namespace {

// A hidden window of labels of every kind over the fixture's scene.
engine::Object& hiddenLabelWindow(engine::World& w, int extra = 0) {
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    w.find("panel")->setActive(false);  // its opening animation would move every frame
    engine::Object& window =
        front_test::uiObject(w, "window", w.find("Canvas"), {0, 200}, {800, 900});
    window.add<engine::Image>().color = {0.2f, 0.2f, 0.3f, 1};
    auto label = [&](const std::string& name, engine::Vec2 pos, engine::Vec2 size) -> auto& {
        return front_test::uiObject(w, name, &window, pos, size).add<engine::Label>();
    };
    label("plain", {0, 350}, {700, 100}).text = "Victory";
    label("rich", {0, 220}, {700, 100}).text = "<color=#ffcc00>120</color> coins, <b>3</b> items";
    auto& wrapped = label("wrapped", {0, 20}, {500, 260});
    wrapped.text = "A longer text that wraps over several lines in its box";
    wrapped.alignment = engine::TextAnchor::UpperLeft;
    auto& bold = label("bold", {0, -170}, {700, 100});
    bold.text = "Level up!";
    bold.bold = true;
    bold.color = {1, 0.86f, 0.4f, 1};
    auto& scaled = label("scaled", {0, -320}, {700, 100});
    scaled.text = "Scaled down";
    scaled.object().setLocalScale({0.6f, 0.6f, 1});
    for (int i = 0; i < extra; ++i)
        label("extra" + std::to_string(i), {0, -400}, {700, 60}).text = "Row " + std::to_string(i);
    window.setActive(false);
    return window;
}

}  // namespace

TEST(FrontRenderCache, a_hidden_windows_labels_are_made_before_it_opens_as_drawn_from_nothing) {
    for (float textScale : {1.0f, 1.5f}) {
        SCOPED_TRACE(textScale);
        engine::World w;
        engine::Object& window = hiddenLabelWindow(w);
        w.presentation.textScale = textScale;
        front::Offscreen off(270, 480), wholeOff(270, 480);
        front::Renderer r(off.renderer(), "", front::Output::Kept);
        front::Renderer whole(wholeOff.renderer(), "");
        whole.setCaching(false);
        r.labelsAheadMs = 1e4;  // all of them in the first quiet frame, however loaded the machine
        int warmed = 0;
        for (int i = 0; i < 40; ++i) {
            w.step({}, 1.0f / 60);
            r.draw(w);
            warmed += r.lastFrame().glyphsWarmed;
        }
        EXPECT_GT(r.hiddenLabelPixels(), 0);
        EXPECT_GT(warmed, 0) << "no glyph was rendered ahead";
        window.setActive(true);
        r.draw(w);
        whole.draw(w);
        EXPECT_TRUE(r.lastFrame().changed);
        EXPECT_EQ(r.lastFrame().labels, 0) << "the frame that shows the window rasterized";
        Diff d = compare(r, whole);
        EXPECT_EQ(d.pixels, 0) << "worst channel difference " << d.worst;
        // A label changed while hidden is made again; shown, it is as drawn from nothing.
        engine::Label* plain = w.find("plain")->get<engine::Label>();
        window.setActive(false);
        plain->text = "Defeat";
        for (int i = 0; i < 8; ++i) r.draw(w);
        window.setActive(true);
        r.draw(w);
        whole.draw(w);
        EXPECT_EQ(r.lastFrame().labels, 0);
        EXPECT_EQ(compare(r, whole).pixels, 0);
        // Made in the frame from glyphs rendered ahead, as from none.
        plain->text = "Victory 90210";
        w.find("bold")->get<engine::Label>()->text = "Level 7, coins 345";
        r.draw(w);
        whole.draw(w);
        EXPECT_GT(r.lastFrame().labels, 0);
        EXPECT_EQ(compare(r, whole).pixels, 0);
    }
}

TEST(FrontRenderCache, labels_made_ahead_stay_within_their_bound) {
    engine::World w;
    hiddenLabelWindow(w, 40);
    front::Offscreen off(270, 480), freeOff(270, 480);
    front::Renderer bounded(off.renderer(), "", front::Output::Kept);
    front::Renderer free(freeOff.renderer(), "", front::Output::Kept);
    bounded.hiddenLabelPixelsMax = 8000;
    bounded.labelsAheadMs = free.labelsAheadMs = 1e4;
    for (int i = 0; i < 200; ++i) {
        w.step({}, 1.0f / 60);
        bounded.draw(w);
        free.draw(w);
    }
    // All of them take some 29000 pixels at this size; the widest, 700 x 100 canvas units,
    // under 5000: the bound is reached, and passed by the last one made at most.
    EXPECT_GT(free.hiddenLabelPixels(), 20000);
    EXPECT_GE(bounded.hiddenLabelPixels(), 8000);
    EXPECT_LE(bounded.hiddenLabelPixels(), 8000 + 5000);
    EXPECT_LT(bounded.cachedLabels(), free.cachedLabels());
}


TEST(FrontRenderCache, a_new_scene_drawn_behind_the_last_picture_shows_as_drawn_from_nothing) {
    constexpr int W = 540, H = 960;
    Catalogue c = loadCatalogue(TRIAD_SOURCE_CONTENT);
    testing_support::TestWorld t;
    t.world.screenWidth = W;
    t.world.screenHeight = H;
    scenes::registerScenes(t.world, c);
    front::Offscreen keptOff{W, H}, presentedOff{W, H}, wholeOff{W, H};
    front::Renderer kept{keptOff.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept};
    front::Renderer presented{presentedOff.renderer(), TRIAD_SOURCE_CONTENT};
    front::Renderer whole{wholeOff.renderer(), TRIAD_SOURCE_CONTENT};
    whole.setCaching(false);
    kept.spreadSceneStart = presented.spreadSceneStart = true;
    struct Seen {
        front::Renderer* r;
        const char* name;
        SDL_Surface* shown = nullptr;
        int held = 0, shownAfterHeld = 0;
    } seen[] = {{&kept, "kept"}, {&presented, "presented"}};
    auto frames = [&](int n, const char* when) {
        for (int i = 0; i < n; ++i) {
            t.world.step({}, 1.0f / 60.0f);
            whole.draw(t.world);
            for (Seen& s : seen) {
                s.r->draw(t.world);
                SDL_Surface* now = s.r->readPixels();
                ASSERT_NE(now, nullptr);
                if (s.r->lastFrame().held && s.shown) {
                    ++s.held;
                    EXPECT_EQ(std::memcmp(now->pixels, s.shown->pixels, size_t(now->pitch) * H), 0)
                        << s.name << ": the picture held changed, " << when << " frame " << i;
                } else if (!s.r->lastFrame().held) {
                    s.shownAfterHeld += s.held > 0;
                    Diff d = compare(*s.r, whole);
                    EXPECT_LE(d.pixels, W * H / 2000) << s.name << ", " << when << " frame " << i
                                                      << ", worst channel difference " << d.worst;
                }
                if (s.shown) SDL_FreeSurface(s.shown);
                s.shown = now;
            }
        }
    };
    t.world.loadSceneNow("MENU");
    frames(80, "the menu's");
    ASSERT_EQ(scenes::prepareBattle(t.world, 3, {1, 2, 3}), "");
    t.world.loadSceneNow("MAIN");
    frames(90, "the battle's");
    for (Seen& s : seen) {
        EXPECT_GT(s.held, 0) << s.name << ": no frame was held";
        EXPECT_GT(s.shownAfterHeld, 20) << s.name << ": the battle never showed";
        EXPECT_FALSE(s.r->lastFrame().held) << s.name;
        SDL_FreeSurface(s.shown);
    }
}

TEST(FrontRenderCache, a_hidden_windows_slices_are_composed_before_it_opens) {
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    engine::Object& window =
        front_test::uiObject(w, "window", w.find("Canvas"), {0, 300}, {500, 300});
    window.add<engine::Image>().sprite = "frame_window";
    front_test::uiObject(w, "button", &window, {0, -60}, {300, 90})
        .add<engine::Image>()
        .sprite = "frame_window";
    window.setActive(false);
    front::Offscreen off(270, 480);
    front::Renderer r(off.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    for (int i = 0; i < 40; ++i) {
        w.step({}, 1.0f / 60);
        r.draw(w);
    }
    window.setActive(true);
    r.draw(w);
    EXPECT_TRUE(r.lastFrame().changed);
    EXPECT_EQ(r.lastFrame().slicesMade, 0);
}

TEST(FrontRenderCache, pictures_of_one_texture_are_one_geometry_call) {
    engine::World w;
    w.log.setEcho(false);
    w.screenWidth = w.screenHeight = 200;
    engine::Object& root = w.create("Canvas");
    root.add<engine::Canvas>().referenceResolution = {200, 200};
    for (int i = 0; i < 50; ++i) {
        engine::Object& o = w.create("dot_" + std::to_string(i), &root);
        o.rect.sizeDelta = {10, 10};
        o.setLocalPosition({float(i % 10) * 18 - 80, float(i / 10) * 18 - 40, 0});
        o.add<engine::Image>().color = {0.2f, 0.6f, float(i) / 50, 1};
    }
    for (bool caching : {false, true}) {
        front::Offscreen off(200, 200);
        front::Renderer r(off.renderer(), "");
        r.setCaching(caching);
        r.draw(w);
        EXPECT_EQ(r.lastFrame().commands, 50);
        EXPECT_EQ(r.lastFrame().geometryCalls, 1) << (caching ? "cached" : "whole");
    }
}

namespace {

// Pixels of `a` that no pixel of `b` within one pixel of them matches within two steps a
// channel: what lies more than a pixel from where `b` has it.
int64_t misplaced(const front::Renderer& a, const front::Renderer& b) {
    SDL_Surface* x = a.readPixels();
    SDL_Surface* y = b.readPixels();
    int64_t n = 0;
    EXPECT_TRUE(x && y && x->w == y->w && x->h == y->h);
    if (x && y && x->w == y->w && x->h == y->h)
        for (int r = 0; r < x->h; ++r)
            for (int c = 0; c < x->w; ++c) {
                const auto* p = static_cast<const uint8_t*>(x->pixels) + r * x->pitch + c * 3;
                bool near = false;
                for (int dr = -1; dr <= 1 && !near; ++dr)
                    for (int dc = -1; dc <= 1 && !near; ++dc) {
                        const int rr = r + dr, cc = c + dc;
                        if (rr < 0 || cc < 0 || rr >= y->h || cc >= y->w) continue;
                        const auto* q =
                            static_cast<const uint8_t*>(y->pixels) + rr * y->pitch + cc * 3;
                        near = std::abs(p[0] - q[0]) <= 2 && std::abs(p[1] - q[1]) <= 2 &&
                               std::abs(p[2] - q[2]) <= 2;
                    }
                n += !near;
            }
    SDL_FreeSurface(x);
    SDL_FreeSurface(y);
    return n;
}

}  // namespace

TEST(FrontRenderCache, a_window_in_motion_drawn_from_its_picture_looks_as_its_parts_moved) {
    // A menu's window: a shade over the screen that opens with it, a sliced frame, a label and
    // a see-through badge over the frame's edge and the shade (see-through over see-through,
    // which a picture over nothing must keep).
    constexpr int W = 270, H = 480;
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = W;
    w.screenHeight = H;
    w.find("panel")->setActive(false);
    engine::Object* canvas = w.find("Canvas");
    engine::Object& shade = w.create("shade", canvas);
    shade.rect.anchorMin = {0, 0};
    shade.rect.anchorMax = {1, 1};
    shade.rect.sizeDelta = {0, 0};
    shade.add<engine::Image>().color = {0.02f, 0.02f, 0.05f, 0.6f};
    auto& an = shade.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE", "SLIDE_R"}, "");
    engine::Object& frame = front_test::uiObject(w, "frame", &shade, {0, 100}, {700, 1000});
    frame.add<engine::Image>().sprite = "frame_window";
    auto& text = front_test::uiObject(w, "text", &frame, {0, 300}, {600, 120}).add<engine::Label>();
    text.text = "Level 1";
    text.fontSize = 60;
    front_test::uiObject(w, "badge", &frame, {300, -350}, {400, 400})
        .add<engine::Image>()
        .color = {1, 0.5f, 0, 0.5f};
    shade.setActive(false);

    front::Offscreen keptOff(W, H), presentedOff(W, H), wholeOff(W, H), partsOff(W, H);
    front::Renderer kept(keptOff.renderer(), TRIAD_SOURCE_CONTENT, front::Output::Kept);
    front::Renderer presented(presentedOff.renderer(), TRIAD_SOURCE_CONTENT);
    front::Renderer whole(wholeOff.renderer(), TRIAD_SOURCE_CONTENT);
    front::Renderer parts(partsOff.renderer(), TRIAD_SOURCE_CONTENT);
    whole.setCaching(false);
    parts.setCaching(false);
    parts.movingPictures = false;
    int moving = 0;
    auto frames = [&](const char* what, int n) {
        for (int i = 0; i < n; ++i) {
            w.step({}, 1.0f / 60);
            for (auto* r : {&kept, &presented, &whole, &parts}) r->draw(w);
            // Through the caches, as drawn from nothing.
            for (auto* r : {&kept, &presented}) {
                Diff d = compare(*r, whole);
                EXPECT_EQ(d.pixels, 0) << what << ", frame " << i << ", "
                                       << (r == &kept ? "kept" : "presented")
                                       << ", worst channel difference " << d.worst;
            }
            // In motion, a part sampled from the picture at rest, stretched once more, may fall
            // a pixel or two from where its own stretch puts it, or a thin line of it drop out
            // (the window's edge, a glyph's stroke); at rest the window is its parts.
            moving += whole.lastFrame().moving;
            if (whole.lastFrame().moving) {
                EXPECT_LE(misplaced(whole, parts), W * H / 100) << what << ", frame " << i;
                EXPECT_LE(misplaced(parts, whole), W * H / 100) << what << ", frame " << i;
            } else {
                Diff d = compare(whole, parts);
                EXPECT_EQ(d.pixels, 0) << what << ", frame " << i << ", at rest, worst channel "
                                       << "difference " << d.worst;
            }
        }
    };
    frames("before", 3);
    shade.setActive(true);
    an.crossFade("OPEN", 0);
    frames("opening", 16);
    EXPECT_GT(moving, 0) << "no frame of the opening was drawn from the window's picture";
    text.text = "Level 2";  // drawn from its parts at rest, from a new picture in motion
    frames("at rest", 2);
    an.crossFade("CLOSE", 0);
    frames("closing", 14);
    shade.setActive(false);
    frames("closed", 2);
    shade.setActive(true);
    an.crossFade("SLIDE_R", 0);
    frames("sliding in", 16);
}
