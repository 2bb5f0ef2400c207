// The shared renderer on an offscreen surface:
// - labels are rasterized once; unchanged labels cost nothing, a changed text exactly one,
//   a fade of alpha none
// - image fill (horizontal, vertical, radial, none) covers the right part of its rectangle
// - a missing sprite draws magenta and is logged once
// - a flat tile is drawn where the camera projects it
// - a window animation scales the drawing, not the object
// - a picture named in sprites/slices.json keeps its edges unstretched; a broken file is logged
// - a scroll view cuts what its children draw to its viewport, plain quads and fans alike
// - a screenshot's PNG, written in bands at once, holds exactly the frame's pixels; a folder
//   that is not there is an error naming the file
// - plain rectangles drawn as fills on the software renderer give the quads' pixels, tinted
//   pictures drawn from copies with their colour those SDL tints itself (a large one from its
//   first colour, a fade of it too), and pictures
//   stretched before they are blended those SDL stretches and blends at once; opaque plain
//   triangles drawn unblended the pixels SDL blends
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "front/render/Renderer.h"
#include "front_fixture.h"
#include "support/TestWorld.h"

namespace {

struct Canvas100 {
    engine::World world;
    front::Offscreen off{100, 100};
    front::Renderer renderer{off.renderer(), "/nonexistent"};
    engine::Object* root;
    Canvas100() {
        world.log.setEcho(false);
        world.screenWidth = world.screenHeight = 100;
        world.layoutAspect = 1;  // a square canvas over the whole square screen
        root = &world.create("Canvas");
        root->add<engine::Canvas>().referenceResolution = {100, 100};
    }
    engine::Object& full(const std::string& name) {
        engine::Object& o = world.create(name, root);
        o.rect.anchorMin = {0, 0};
        o.rect.anchorMax = {1, 1};
        o.rect.sizeDelta = {0, 0};
        return o;
    }
    uint32_t pixel(int x, int y) {
        renderer.draw(world);
        SDL_Surface* s = renderer.readPixels();
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
        uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        SDL_FreeSurface(s);
        return v;
    }
};

}  // namespace

TEST(FrontRender, unchanged_labels_are_never_rasterized_again) {
    Canvas100 c;
    std::vector<engine::Label*> labels;
    for (int i = 0; i < 5; ++i) {
        auto& l = c.full("l" + std::to_string(i)).add<engine::Label>();
        l.text = "Label <color=red>" + std::to_string(i) + "</color> with words to wrap";
        l.fontSize = 12;
        labels.push_back(&l);
    }
    c.renderer.draw(c.world);
    EXPECT_EQ(c.renderer.rasterizations(), 5u);
    for (int i = 0; i < 3; ++i) c.renderer.draw(c.world);
    EXPECT_EQ(c.renderer.rasterizations(), 5u);

    labels[2]->text = "changed";
    c.renderer.draw(c.world);
    c.renderer.draw(c.world);
    EXPECT_EQ(c.renderer.rasterizations(), 6u);

    labels[1]->color.a = 0.5f;  // a fade changes how it is drawn, not its pixels
    labels[3]->object().setActive(false);
    c.renderer.draw(c.world);
    labels[3]->object().setActive(true);
    c.renderer.draw(c.world);
    EXPECT_EQ(c.renderer.rasterizations(), 6u);

    labels[4]->fontSize = 14;
    labels[0]->color = {0, 1, 0, 1};
    c.renderer.draw(c.world);
    EXPECT_EQ(c.renderer.rasterizations(), 8u);
}

TEST(FrontRender, image_fill_covers_the_filled_part) {
    constexpr uint32_t kRed = 0xFF0000, kBlack = 0x000000;
    struct Case {
        engine::FillMethod method;
        float amount;
        int x, y;
        uint32_t expect;
    } cases[] = {
        {engine::FillMethod::Horizontal, 0.5f, 25, 50, kRed},
        {engine::FillMethod::Horizontal, 0.5f, 75, 50, kBlack},
        {engine::FillMethod::Vertical, 0.5f, 50, 75, kRed},
        {engine::FillMethod::Vertical, 0.5f, 50, 25, kBlack},
        {engine::FillMethod::Radial, 0.25f, 75, 25, kRed},
        {engine::FillMethod::Radial, 0.25f, 25, 25, kBlack},
        {engine::FillMethod::Radial, 0.25f, 75, 75, kBlack},
        {engine::FillMethod::Radial, 0.75f, 25, 75, kRed},
        {engine::FillMethod::None, 0.1f, 90, 90, kRed},
        {engine::FillMethod::Horizontal, 0.0f, 5, 50, kBlack},
    };
    for (const Case& k : cases) {
        Canvas100 c;
        auto& img = c.full("bar").add<engine::Image>();
        img.color = {1, 0, 0, 1};
        img.fillMethod = k.method;
        img.fillAmount = k.amount;
        EXPECT_EQ(c.pixel(k.x, k.y), k.expect)
            << int(k.method) << " " << k.amount << " at " << k.x << "," << k.y;
    }
}

TEST(FrontRender, missing_sprite_is_magenta_and_logged_once) {
    Canvas100 c;
    c.full("icon").add<engine::Image>().sprite = "no_such_picture";
    EXPECT_EQ(c.pixel(50, 50), 0xFF00FFu);
    c.renderer.draw(c.world);
    int n = 0;
    for (auto& l : c.world.log.lines())
        n += l == "render: missing sprite /nonexistent/sprites/no_such_picture.png";
    EXPECT_EQ(n, 1);
}

TEST(FrontRender, tile_is_drawn_where_the_camera_projects_it) {
    engine::World w;
    front_test::loadScene(w);
    w.screenWidth = 270;
    w.screenHeight = 480;
    w.find("Canvas")->setActive(false);
    front::Offscreen off(270, 480);
    front::Renderer r(off.renderer(), "");
    r.draw(w);
    SDL_Surface* s = r.readPixels();
    auto at = [&](engine::Vec3 p) {
        engine::Vec3 q = w.mainCamera()->worldToScreenPoint(p);
        auto* px = static_cast<uint8_t*>(s->pixels) + int(q.y) * s->pitch + int(q.x) * 3;
        return (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
    };
    EXPECT_EQ(at({0, 0, 0}), 0xFF8000u);        // Tile_00
    EXPECT_EQ(at({1.2f, 0, 0.4f}), 0x0080FFu);  // Tile_10, near its far edge
    EXPECT_EQ(at({0.6f, 0, 0}), 0x1A1A24u);     // the gap between them shows the background
    SDL_FreeSurface(s);
}

TEST(FrontRender, window_animation_moves_the_drawing_not_the_object) {
    Canvas100 c;
    engine::Object& panel = c.full("panel");
    panel.add<engine::Image>().color = {0, 0, 1, 1};
    auto& an =
        panel.add<engine::Animator>(std::vector<std::string>{"IDLE", "OPEN", "CLOSE"}, "IDLE");
    engine::ScreenRect before = panel.screenRect();
    an.crossFade("OPEN", 0);
    EXPECT_EQ(c.pixel(50, 50), 0x000000u);  // opening starts from nothing
    for (int i = 0; i < 6; ++i) c.world.step({}, 0.05f);
    EXPECT_EQ(c.pixel(5, 5), 0x0000FFu);
    an.crossFade("CLOSE", 0);
    c.world.step({}, 0.1f);
    EXPECT_EQ(c.pixel(5, 5), 0x000000u);  // shrinking towards its centre
    EXPECT_EQ(c.pixel(50, 50), 0x0000FFu);
    engine::ScreenRect after = panel.screenRect();
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(panel.localScale(), engine::Vec3(1, 1, 1));
}

// A 6x6 picture with a 2-pixel red edge round a green middle, sliced at 2 pixels.
TEST(FrontRender, sliced_picture_keeps_its_edges_thin) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.file("sprites"));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 6, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool edge = x < 2 || y < 2 || x > 3 || y > 3;
            static_cast<uint32_t*>(s->pixels)[y * 6 + x] =
                SDL_MapRGBA(s->format, edge ? 255 : 0, edge ? 0 : 255, 0, 255);
        }
    ASSERT_EQ(IMG_SavePNG(s, content.file("sprites/frame.png").c_str()), 0);
    SDL_FreeSurface(s);

    for (bool sliced : {false, true}) {
        std::ofstream(content.file("sprites/slices.json")) << (sliced ? R"({"frame": 2})" : "{}");
        Canvas100 c;
        front::Renderer renderer{c.off.renderer(), content.path()};
        c.full("frame").add<engine::Image>().sprite = "frame";
        renderer.draw(c.world);
        SDL_Surface* px = renderer.readPixels();
        auto at = [&](int x, int y) {
            auto* p = static_cast<uint8_t*>(px->pixels) + y * px->pitch + x * 3;
            return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        };
        EXPECT_EQ(at(1, 1), 0xFF0000u);
        EXPECT_EQ(at(50, 50), 0x00FF00u);
        // Stretched whole, a tenth of the way in is still the red edge; sliced, the edge is
        // three pixels wide (2 picture pixels at 1.5 canvas units each) and this is middle.
        EXPECT_EQ(at(10, 10), sliced ? 0x00FF00u : 0xFF0000u) << (sliced ? "sliced" : "whole");
        SDL_FreeSurface(px);
    }
}

TEST(FrontRender, broken_slices_file_is_logged_and_pictures_stretch_whole) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.file("sprites"));
    std::ofstream(content.file("sprites/slices.json")) << R"({"frame": "wide"})";
    Canvas100 c;
    front::Renderer renderer{c.off.renderer(), content.path()};
    c.full("img").add<engine::Image>().sprite = "nothing";
    renderer.draw(c.world);
    bool logged = false;
    for (auto& l : c.world.log.lines())
        logged =
            logged || l.find("slices.json: \"frame\" wants a whole number") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(FrontRender, scroll_view_cuts_its_children_to_the_viewport) {
    constexpr uint32_t kRed = 0xFF0000, kBlack = 0x000000;
    // A 40 x 40 view in the middle; inside it a red square twice its size, or a radial fill.
    for (auto method : {engine::FillMethod::None, engine::FillMethod::Radial}) {
        Canvas100 c;
        engine::Object& view = c.world.create("view", c.root);
        view.rect.sizeDelta = {40, 40};
        view.add<engine::ScrollRect>();
        engine::Object& content = c.world.create("content", &view);
        content.rect.sizeDelta = {80, 80};
        auto& img = content.add<engine::Image>();
        img.color = {1, 0, 0, 1};
        img.fillMethod = method;
        img.fillAmount = 0.9f;
        SCOPED_TRACE(int(method));
        EXPECT_EQ(c.pixel(50, 50), kRed);
        EXPECT_EQ(c.pixel(32, 45), kRed);
        EXPECT_EQ(c.pixel(25, 45), kBlack);
        EXPECT_EQ(c.pixel(50, 75), kBlack);
        EXPECT_EQ(c.pixel(75, 25), kBlack);
    }
}

TEST(FrontRender, screenshot_png_holds_the_frames_pixels) {
    testing_support::TempDir dir;
    // An odd height splits into bands of unequal rows; the noise defeats any lucky match.
    front::Offscreen off(173, 301);
    SDL_Surface* s = off.surface();
    uint32_t seed = 7;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t v = y % 5 == 0 ? static_cast<uint32_t*>(s->pixels)[x] : seed >> 8;
            if (y > 0 && y % 5 == 0) v = static_cast<uint32_t*>(s->pixels)[(y - 1) * s->w + x];
            static_cast<uint32_t*>(s->pixels)[y * s->w + x] = 0xFF000000u | v;
        }
    front::Renderer r(off.renderer(), "");
    ASSERT_EQ(r.savePng(dir.file("shot.png")), "");
    SDL_Surface* back = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(rgb->w, 173);
    ASSERT_EQ(rgb->h, 301);
    int wrong = 0;
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x)
            wrong += static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] !=
                     static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(back);

    std::string why = r.savePng(dir.file("no/such/folder/shot.png"));
    EXPECT_NE(why.find("cannot write " + dir.file("no/such/folder/shot.png")), std::string::npos)
        << why;
}

// On a small screen a caption is drawn at the least size, 11 pixels, where that still fits its
// rectangle; one that would not fit keeps its own size.
TEST(FrontRender, small_text_is_drawn_at_the_least_size_where_it_fits) {
    engine::World w;
    w.log.setEcho(false);
    w.screenWidth = 360;  // a third of a pixel a canvas unit
    w.screenHeight = 640;
    front::Offscreen off(360, 640);
    front::Renderer r(off.renderer(), TRIAD_SOURCE_CONTENT);
    engine::Object& root = w.create("Canvas");
    root.add<engine::Canvas>();
    auto caption = [&](const char* name, engine::Vec2 size) -> engine::Label& {
        engine::Object& o = w.create(name, &root);
        o.rect.sizeDelta = size;
        auto& l = o.add<engine::Label>();
        l.text = "Sword";
        l.fontSize = 24;  // 8 pixels here
        l.wrap = false;
        return l;
    };
    engine::Label& roomy = caption("roomy", {600, 120});
    engine::Label& tight = caption("tight", {600, 30});
    const float floored = r.measureLabel(w, roomy).textH;
    const float own = r.measureLabel(w, tight).textH;
    EXPECT_GE(floored, 12);  // an 11-pixel font's line
    EXPECT_LT(own, floored);
    EXPECT_LE(own, 11);
    r.minTextPixels = 1;
    EXPECT_EQ(r.measureLabel(w, roomy).textH, own);
}

TEST(FrontRender, plain_rectangles_drawn_as_fills_look_as_the_quads_did) {
    // Over stripes of every shade, each rectangle drawn as a fill and as the quad SDL fills
    // itself; fractional edges, partly off the target, under a clip, opaque and see-through.
    struct Case {
        SDL_FRect r;
        SDL_Color c;
        bool clipped;
    } cases[] = {{{0, 0, 300, 200}, {0, 0, 0, 160}, false},
                 {{10.6f, 20.4f, 150.5f, 90.7f}, {240, 30, 60, 255}, false},
                 {{-40.2f, 120.8f, 120.3f, 200}, {20, 200, 90, 1}, false},
                 {{200.5f, -10, 300, 130.2f}, {255, 255, 255, 254}, false},
                 {{30.3f, 30.7f, 250, 150}, {90, 60, 250, 100}, true}};
    auto striped = [](front::Offscreen& o) {
        for (int y = 0; y < o.height(); ++y) {
            SDL_Rect row{0, y, o.width(), 1};
            SDL_FillRect(o.surface(), &row,
                         SDL_MapRGB(o.surface()->format, Uint8(y * 7), Uint8(255 - y), Uint8(y)));
        }
    };
    auto worstDifference = [](front::Offscreen& x, front::Offscreen& y) {
        int worst = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                auto px = [&](front::Offscreen& o) {
                    return static_cast<const uint32_t*>(
                        o.surface()->pixels)[row * o.surface()->pitch / 4 + col];
                };
                const uint32_t a = px(x), b = px(y);
                for (int s = 0; s < 24; s += 8)
                    worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            }
        return worst;
    };
    front::Offscreen fillOff(300, 200), quadOff(300, 200);
    front::FlatFills fills(fillOff.renderer());
    int filled = 0;
    for (const Case& k : cases) {
        striped(fillOff);
        striped(quadOff);
        front::DrawList l;
        l.clear(300, 200);
        l.begin(&k, 0, nullptr, 0);
        l.rect(k.r, k.c);
        l.end();
        const SDL_Rect clip{40, 50, 170, 90};
        for (SDL_Renderer* r : {fillOff.renderer(), quadOff.renderer()}) {
            SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
            front::Batcher b(r, r == fillOff.renderer() ? &fills : nullptr);
            b.add(l, l.cmds()[0]);
            b.flush();
            filled += b.fills();
            SDL_RenderFlush(r);
        }
        EXPECT_LE(worstDifference(fillOff, quadOff), 1) << "case " << (&k - cases);
    }
    EXPECT_EQ(filled, int(std::size(cases)));
}

TEST(FrontRender, tinted_pictures_drawn_from_copies_look_as_sdl_tints_them) {
    // A picture of every shade and alpha, tinted, faded or both, at its size, stretched and
    // under a clip, over stripes: drawn from a copy with its colour (made the second time the
    // colour is asked for) and as SDL tints it itself.
    struct Case {
        SDL_FRect r;
        SDL_Color c;
        bool clipped;
    } cases[] = {{{20, 30, 160, 120}, {33, 31, 46, 242}, false},
                 {{0, 0, 160, 120}, {255, 255, 255, 128}, false},
                 {{100, 60, 160, 120}, {140, 140, 158, 255}, true},
                 {{10, 10, 280, 180}, {255, 219, 115, 235}, false}};
    front::Offscreen copyOff(300, 200), sdlOff(300, 200);
    std::vector<uint32_t> px(160 * 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            px[size_t(y * 160 + x)] = uint32_t(x * 255 / 159) << 24 | uint32_t(y * 2) << 16 |
                                      uint32_t(255 - x) << 8 | uint32_t((x + y) & 255);
    auto picture = [&](SDL_Renderer* r) {
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 160, 120);
        SDL_UpdateTexture(t, nullptr, px.data(), 160 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* copyTex = picture(copyOff.renderer());
    SDL_Texture* sdlTex = picture(sdlOff.renderer());
    ASSERT_TRUE(copyTex && sdlTex) << SDL_GetError();
    auto striped = [](front::Offscreen& o) {
        for (int y = 0; y < o.height(); ++y) {
            SDL_Rect row{0, y, o.width(), 1};
            SDL_FillRect(o.surface(), &row,
                         SDL_MapRGB(o.surface()->format, Uint8(y * 7), Uint8(255 - y), Uint8(y)));
        }
    };
    auto worstDifference = [](front::Offscreen& x, front::Offscreen& y) {
        int worst = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                auto at = [&](front::Offscreen& o) {
                    return static_cast<const uint32_t*>(
                        o.surface()->pixels)[row * o.surface()->pitch / 4 + col];
                };
                const uint32_t a = at(x), b = at(y);
                for (int s = 0; s < 24; s += 8)
                    worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            }
        return worst;
    };
    front::FlatFills fills(copyOff.renderer());
    const SDL_Rect clip{40, 50, 170, 90};
    auto draw = [&](SDL_Renderer* r, SDL_Texture* t, const Case& k, front::FlatFills* f) {
        front::DrawList l;
        l.clear(300, 200);
        l.begin(&k, 0, t, uint64_t(10 + (&k - cases)));
        l.rect(k.r, k.c);
        l.end();
        SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
        front::Batcher b(r, f);
        b.add(l, l.cmds()[0]);
        b.flush();
        SDL_RenderFlush(r);
        return b.tinted();
    };
    for (const Case& k : cases) {
        striped(copyOff);
        EXPECT_EQ(draw(copyOff.renderer(), copyTex, k, &fills), 0) << "case " << (&k - cases);
        striped(copyOff);
        EXPECT_EQ(draw(copyOff.renderer(), copyTex, k, &fills), 1) << "case " << (&k - cases);
        striped(sdlOff);
        draw(sdlOff.renderer(), sdlTex, k, nullptr);
        EXPECT_LE(worstDifference(copyOff, sdlOff), 2) << "case " << (&k - cases);
    }
}

TEST(FrontRender, a_large_tinted_picture_is_drawn_from_a_copy_at_its_first_colour) {
    // A panel-sized picture (600x450) tinted, then faded colour by colour: SDL's tint of it
    // costs more than the copy, so every colour is drawn from a copy at once, as SDL tints it.
    constexpr int W = 600, H = 480, PW = 600, PH = 450;
    front::Offscreen copyOff(W, H), sdlOff(W, H);
    std::vector<uint32_t> px(size_t(PW) * PH);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x)
            px[size_t(y * PW + x)] = uint32_t(200 + (x + y) % 56) << 24 |
                                     uint32_t(x * 255 / (PW - 1)) << 16 |
                                     uint32_t(y * 255 / (PH - 1)) << 8 | uint32_t((x ^ y) & 255);
    auto picture = [&](SDL_Renderer* r) {
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           PW, PH);
        SDL_UpdateTexture(t, nullptr, px.data(), PW * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* copyTex = picture(copyOff.renderer());
    SDL_Texture* sdlTex = picture(sdlOff.renderer());
    ASSERT_TRUE(copyTex && sdlTex) << SDL_GetError();
    front::FlatFills fills(copyOff.renderer());
    auto draw = [&](front::Offscreen& o, SDL_Texture* t, SDL_Color c, front::FlatFills* f) {
        SDL_FillRect(o.surface(), nullptr, SDL_MapRGB(o.surface()->format, 90, 140, 60));
        front::DrawList l;
        l.clear(W, H);
        l.begin(&o, 0, t, 7);
        l.rect({0, 15, float(PW), float(PH)}, c);
        l.end();
        front::Batcher b(o.renderer(), f);
        b.add(l, l.cmds()[0]);
        b.flush();
        SDL_RenderFlush(o.renderer());
        return b.tinted();
    };
    const SDL_Color colours[] = {
        {26, 26, 38, 237}, {26, 26, 38, 180}, {26, 26, 38, 120}, {26, 26, 38, 60}, {26, 26, 38, 237}};
    for (const SDL_Color& c : colours) {
        EXPECT_EQ(draw(copyOff, copyTex, c, &fills), 1) << "alpha " << int(c.a);
        draw(sdlOff, sdlTex, c, nullptr);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint32_t a = static_cast<const uint32_t*>(copyOff.surface()->pixels)[y * W + x];
                const uint32_t b = static_cast<const uint32_t*>(sdlOff.surface()->pixels)[y * W + x];
                for (int k = 0; k < 24; k += 8)
                    worst = std::max(worst, std::abs(int((a >> k) & 255) - int((b >> k) & 255)));
            }
        EXPECT_LE(worst, 2) << "alpha " << int(c.a);
    }
}

TEST(FrontRender, stretched_pictures_look_as_sdl_stretches_them) {
    // A picture of sharp texels (a texel's shift shows), stretched over many pixels at whole
    // and fractional places, partly off the target, under a clip, drawn whole and as nine
    // slices: stretched without blending, then blended, and as SDL stretches and blends it.
    struct Case {
        SDL_FRect r;
        bool clipped;
        bool slices;
    } cases[] = {{{10, 10, 280, 180}, false, false},
                 {{12.6f, 7.3f, 251.7f, 170.4f}, false, false},
                 {{-40.5f, 20.2f, 300.3f, 150.6f}, true, false},
                 {{20.4f, 15.8f, 260.3f, 168.9f}, false, true}};
    front::Offscreen copyOff(300, 200), sdlOff(300, 200);
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            px[size_t(y * 24 + x)] =
                (x + y) % 2 ? 0xFFFF2020u : (x % 3 ? 0xC02020FFu : 0x40FFFFFFu);
    auto picture = [&](SDL_Renderer* r) {
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 24, 24);
        SDL_UpdateTexture(t, nullptr, px.data(), 24 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    SDL_Texture* copyTex = picture(copyOff.renderer());
    SDL_Texture* sdlTex = picture(sdlOff.renderer());
    ASSERT_TRUE(copyTex && sdlTex) << SDL_GetError();
    auto differing = [](front::Offscreen& x, front::Offscreen& y) {
        int64_t n = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                auto at = [&](front::Offscreen& o) {
                    return static_cast<const uint32_t*>(
                        o.surface()->pixels)[row * o.surface()->pitch / 4 + col];
                };
                const uint32_t a = at(x), b = at(y);
                for (int s = 0; s < 24; s += 8)
                    if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 2) {
                        ++n;
                        break;
                    }
            }
        return n;
    };
    front::FlatFills fills(copyOff.renderer());
    const SDL_Rect clip{40, 50, 170, 90};
    auto draw = [&](SDL_Renderer* r, SDL_Texture* t, const Case& k, front::FlatFills* f) {
        SDL_SetRenderDrawColor(r, 30, 90, 40, 255);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderClear(r);
        front::DrawList l;
        l.clear(300, 200);
        l.begin(&k, 0, t, 1);
        if (k.slices) {
            // Three by three, the edges 4 texels and 20 pixels wide.
            const float xs[4] = {k.r.x, k.r.x + 20, k.r.x + k.r.w - 20, k.r.x + k.r.w};
            const float ys[4] = {k.r.y, k.r.y + 20, k.r.y + k.r.h - 20, k.r.y + k.r.h};
            const float us[4] = {0, 4 / 24.f, 20 / 24.f, 1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const engine::Vec2 p[4] = {{xs[i], ys[j]},
                                               {xs[i + 1], ys[j]},
                                               {xs[i + 1], ys[j + 1]},
                                               {xs[i], ys[j + 1]}};
                    const engine::Vec2 uv[4] = {{us[i], us[j]},
                                                {us[i + 1], us[j]},
                                                {us[i + 1], us[j + 1]},
                                                {us[i], us[j + 1]}};
                    l.quad(p, uv, {255, 255, 255, 255});
                }
        } else {
            l.rect(k.r, {255, 255, 255, 255});
        }
        l.end();
        SDL_RenderSetClipRect(r, k.clipped ? &clip : nullptr);
        front::Batcher b(r, f);
        b.add(l, l.cmds()[0]);
        b.flush();
        SDL_RenderFlush(r);
    };
    for (const Case& k : cases) {
        draw(copyOff.renderer(), copyTex, k, &fills);
        draw(sdlOff.renderer(), sdlTex, k, nullptr);
        EXPECT_EQ(differing(copyOff, sdlOff), 0) << "case " << (&k - cases);
    }
}

TEST(FrontRender, opaque_plain_triangles_drawn_unblended_look_as_blended) {
    // The ground in perspective: a plain opaque quad that is no rectangle, over stripes, whole
    // and under a clip, drawn as the software renderer's batch draws it and as SDL blends it.
    front::Offscreen fastOff(300, 200), sdlOff(300, 200);
    front::FlatFills fills(fastOff.renderer());
    for (bool clipped : {false, true}) {
        for (front::Offscreen* o : {&fastOff, &sdlOff})
            for (int y = 0; y < o->height(); ++y) {
                SDL_Rect row{0, y, o->width(), 1};
                SDL_FillRect(
                    o->surface(), &row,
                    SDL_MapRGB(o->surface()->format, Uint8(y * 7), Uint8(255 - y), Uint8(y)));
            }
        front::DrawList l;
        l.clear(300, 200);
        l.begin(&l, 0, nullptr, 0);
        const engine::Vec2 p[4] = {
            {60.4f, 20.7f}, {240.2f, 20.7f}, {295.8f, 190.3f}, {3.3f, 190.3f}};
        const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        l.quad(p, uv, {56, 92, 46, 255});
        l.end();
        const SDL_Rect clip{40, 50, 170, 90};
        for (int i = 0; i < 2; ++i) {
            SDL_Renderer* r = i == 0 ? fastOff.renderer() : sdlOff.renderer();
            SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
            front::Batcher b(r, i == 0 ? &fills : nullptr);
            b.add(l, l.cmds()[0]);
            b.flush();
            SDL_RenderFlush(r);
        }
        const SDL_Surface* x = fastOff.surface();
        const SDL_Surface* y = sdlOff.surface();
        int64_t differing = 0;
        for (int row = 0; row < x->h; ++row)
            differing += std::memcmp(static_cast<const uint8_t*>(x->pixels) + row * x->pitch,
                                     static_cast<const uint8_t*>(y->pixels) + row * y->pitch,
                                     size_t(x->w) * 4) != 0;
        EXPECT_EQ(differing, 0) << (clipped ? "clipped" : "whole");
    }
}
