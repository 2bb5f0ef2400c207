/*
 * Turns the present state of a world into one JSON object. dumpWorld writes the scene and clock
 * values, asks uiEntry for each named active object, then lets components fill their own sections
 * through dumpFields. The back names, mixer levels, log lines and sounds follow. Component
 * sections are gathered apart and merged last.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Animator.h"
#include "engine/Ui.h"
#include "front/headless/Headless.h"

namespace front {

using nlohmann::json;

namespace {

bool canvasShown(const engine::Object& o) {
    // Starts at the object itself and climbs to the root, so one disabled canvas at any level
    // hides everything below it. With no canvas on the way the answer is true.
    for (const engine::Object* p = &o; p; p = p->parent())
        if (auto* cv = p->get<engine::Canvas>(); cv && !cv->enabled) return false;
    return true;
}

// Screen pixels to a hundredth, so dumps stay short and compare equal across runs.
json pixels(const engine::ScreenRect& r) {
    // The result stays a double because a rounded float widened for JSON would print stray digits.
    // For example, 12.3456 becomes 1234.56, then 1235, then 12.35.
    auto px = [](float v) { return std::round(double(v) * 100) / 100; };
    return json::array({px(r.x), px(r.y), px(r.w), px(r.h)});
}

json uiEntry(const engine::Object& o) {
    json e = json::object();
    float scale, canvasH;
    // Only the yes or no matters here: on false the entry has neither "rect" nor "touch".
    if (o.canvasFrame(scale, canvasH)) {
        e["rect"] = pixels(o.screenRect());
        if (o.get<engine::Button>() || o.get<engine::PointerTrigger>() ||
            o.get<engine::InputField>())
            e["touch"] = pixels(o.world().touchArea(o));
    }
    // An object with both a label and an input field reports the label's text.
    if (auto* l = o.get<engine::Label>())
        e["text"] = l->text;
    else if (auto* f = o.get<engine::InputField>())
        e["text"] = f->text;
    if (auto* g = o.get<engine::Graphic>()) {
        e["color"] = g->color.hex();
        // A label or image switched off draws nothing while its object stays shown.
        if (!g->enabled) e["enabled"] = false;
    }
    if (auto* img = o.get<engine::Image>()) {
        e["sprite"] = img->sprite;
        e["fill"] = img->fillAmount;
    }
    if (auto* b = o.get<engine::Button>()) e["interactable"] = b->interactable && b->enabled;
    if (auto* a = o.get<engine::Animator>()) e["state"] = a->current();
    e["visible"] = o.activeInHierarchy() && canvasShown(o);
    return e;
}

}  // namespace

json dumpWorld(engine::World& world, Take take) {
    json d = json::object();
    d["scene"] = world.activeScene();
    d["frame"] = world.time.frameCount;
    d["time"] = world.time.time;

    json ui = json::object();
    for (auto& o : world.objects()) {
        // The first active object with a name takes the key and later namesakes are left out.
        // Inactive ones are skipped before they can claim it.
        if (o->destroyed() || !o->activeInHierarchy() || o->name.empty() || ui.contains(o->name))
            continue;
        ui[o->name] = uiEntry(*o);
    }
    d["ui"] = std::move(ui);

    // Repeated sections list the live entries (active objects); single sections report their
    // component wherever it is, since game state on a hidden object still matters.
    json floating = json::array();
    json sections = json::object();
    for (auto* c : world.findComponents<engine::Component>()) {
        const char* section = c->dumpSection();
        if (!section) continue;
        std::string name = section;
        // "floating" counts as repeated whatever dumpRepeated says, so its inactive objects are
        // skipped too.
        bool repeated = c->dumpRepeated() || name == "floating";
        if (repeated && !c->object().activeInHierarchy()) continue;
        json fields = json::object();
        c->dumpFields(fields);
        if (name == "floating") {
            floating.push_back(std::move(fields));
        } else if (repeated) {
            if (!sections.contains(name)) sections[name] = json::array();
            sections[name].push_back(std::move(fields));
        } else if (!sections.contains(name)) {
            // For a single section the first component found wins.
            sections[name] = std::move(fields);
        }
    }
    d["floating"] = std::move(floating);
    d["back"] = world.back.openNames();
    const engine::Presentation& pr = world.presentation;
    d["mixer"] = {{"musicVolume", pr.musicVolume},
                  {"soundVolume", pr.soundVolume},
                  {"mute", pr.mute},
                  {"music", pr.gain(true)},
                  {"sound", pr.gain(false)}};
    if (take == Take::NewLines) {
        d["log"] = world.log.takeNew();
        d["sounds"] = world.takeSoundsForDump();
    } else {
        d["log"] = json::array();
        d["sounds"] = json::array();
    }
    // Keys already in the dump win, so a component section named "ui" or "time" is dropped rather
    // than replacing them.
    for (auto& [name, value] : sections.items())
        if (!d.contains(name)) d[name] = value;
    return d;
}

}  // namespace front
