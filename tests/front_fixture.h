/*
 * loadScene registers buildScene under the name "TEST" and loads it at once, filling the world
 * with objects made through uiObject and button. Clicks on the "ok" button and the input of each
 * frame collect in Probe, and dumpFields writes them out as JSON, so a test can read what happened
 * from a dump. TempDir stands apart from the scene and gives a test a directory that lives as long
 * as the object.
 */
#pragma once
// A tiny scene for the front-end tests: a canvas with a label, buttons (counting, hidden, not
// interactable, quitting), an input field, an animated panel, a camera over two tiles, and a
// probe component that reports clicks, pointer frames and what a ray through the pointer hits.
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace front_test {

class Probe : public engine::Component {
public:
    int clicks = 0;
    int heldFrames = 0;
    int ups = 0;
    float wheel = 0;
    engine::Vec2 last{0, 0};  // where the pointer was in the last frame it was held
    std::string lastHit;
    void frame() override {
        const engine::Input& in = world().input();
        if (in.pointerHeld) ++heldFrames;
        if (in.pointerHeld) last = in.pointer;
        if (in.pointerUp) ++ups;
        // Summed over frames, so opposite turns cancel: 1 and then -1 leave 0.
        wheel += in.wheel;
        // Needs a main camera in the world, which buildScene supplies. A press that hits nothing
        // clears lastHit, and the result then stays until the next press.
        if (in.pointerDown) {
            auto* cam = world().mainCamera();
            auto hit = engine::raycast(world(), cam->screenPointToRay(in.pointer));
            lastHit = hit ? hit->object->name : "";
        }
    }
    const char* dumpSection() const override { return "probe"; }
    void dumpFields(nlohmann::json& j) const override {
        j["clicks"] = clicks;
        j["heldFrames"] = heldFrames;
        j["ups"] = ups;
        j["wheel"] = wheel;
        // Written as a two-element array, x first.
        j["last"] = {last.x, last.y};
        j["lastHit"] = lastHit;
    }
};

class Floating : public engine::Component {
public:
    std::string text;
    const char* dumpSection() const override { return "floating"; }
    void dumpFields(nlohmann::json& j) const override { j["text"] = text; }
};

// pos is relative to the parent, at depth 0.
inline engine::Object& uiObject(engine::World& w, const std::string& name, engine::Object* parent,
                                engine::Vec2 pos, engine::Vec2 size) {
    engine::Object& o = w.create(name, parent);
    o.rect.sizeDelta = size;
    o.setLocalPosition({pos.x, pos.y, 0});
    return o;
}

inline engine::Button& button(engine::World& w, const std::string& name, engine::Object* parent,
                              engine::Vec2 pos, engine::Color color) {
    engine::Object& o = uiObject(w, name, parent, pos, {400, 150});
    o.add<engine::Image>().color = color;
    return o.add<engine::Button>();
}

inline void buildScene(engine::World& w) {
    engine::Object& root = w.create("Canvas");
    root.add<engine::Canvas>();
    auto& title = uiObject(w, "title", &root, {0, 700}, {800, 120}).add<engine::Label>();
    title.text = "Hello <color=red>world</color>";

    auto& probe = w.create("Probe").add<Probe>();
    auto& ok = button(w, "ok", &root, {0, 0}, {0, 1, 0, 1});
    ok.object().add<engine::SoundSource>();
    // probe and ok are references, so the captures reach the components themselves and stay valid
    // after buildScene returns, for as long as those components live. The handler also relies on
    // the SoundSource added just above.
    ok.addListener([&probe, &ok] {
        ++probe.clicks;
        probe.world().log.write("ok pressed");
        ok.object().get<engine::SoundSource>()->playOneShot("click");
    });
    uiObject(w, "okText", &ok.object(), {0, 0}, {400, 150}).add<engine::Label>().text = "OK";
    // Buttons are 150 high and placed 200 apart, which leaves 50 between neighbours. Here the
    // whole object is inactive, while "locked" stays active and just refuses interaction.
    button(w, "secret", &root, {0, -200}, {1, 0, 0, 1}).object().setActive(false);
    button(w, "locked", &root, {0, -400}, {0, 0, 1, 1}).interactable = false;
    button(w, "quit", &root, {0, -600}, {1, 1, 0, 1}).addListener([&w] {
        w.platform.quitRequested = true;
    });

    engine::Object& field = uiObject(w, "name", &root, {0, 400}, {600, 100});
    field.add<engine::Image>();
    field.add<engine::InputField>().placeholder = "Your name";

    engine::Object& panel = uiObject(w, "panel", &root, {300, -800}, {200, 200});
    panel.add<engine::Image>().color = {1, 0, 1, 1};
    panel.add<engine::Animator>(std::vector<std::string>{"IDLE", "OPEN", "CLOSE"}, "OPEN");

    engine::Object& off = w.create("offCanvas");
    // Only the Canvas component is disabled; the object and its label stay active.
    off.add<engine::Canvas>().enabled = false;
    uiObject(w, "offLabel", &off, {0, 0}, {100, 100}).add<engine::Label>().text = "unseen";

    w.create("Popup").add<Floating>().text = "-12";

    engine::Object& cam = w.create("Main Camera");
    cam.add<engine::Camera>();
    // x 0.6 is midway between the tiles at x 0 and 1.2.
    cam.setPosition({0.6f, 6, -5});
    cam.setEulerAngles({50, 0, 0});
    for (int c = 0; c < 2; ++c) {
        // The column comes first, then a fixed 0: "Tile_00" and "Tile_10".
        engine::Object& t = w.create("Tile_" + std::to_string(c) + "0");
        t.setPosition({1.2f * float(c), 0, 0});
        t.setEulerAngles({90, 0, 0});  // the sprite's x-y plane lies on the board
        auto& sr = t.add<engine::SpriteRenderer>();
        sr.color = c == 0 ? engine::Color{1, 0.5f, 0, 1} : engine::Color{0, 0.5f, 1, 1};
        // One unit wide at a spacing of 1.2, so a ray can pass through the 0.2 gap and miss both.
        t.add<engine::BoxCollider>().size = {1, 1, 0.1f};
    }
}

inline void loadScene(engine::World& w) {
    w.log.setEcho(false);
    // Registered first, because loadSceneNow is given just the name.
    w.registerScene("TEST", buildScene);
    w.loadSceneNow("TEST");
}

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // The random number keeps test runs that overlap out of each other's directory.
        m_path = (std::filesystem::temp_directory_path() / ("triad_front_" + std::to_string(rd())))
                     .string();
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, as an
        // exception leaving a destructor would end the program.
        std::filesystem::remove_all(m_path, ec);
    }
    // Builds the path only; no file is created.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace front_test
