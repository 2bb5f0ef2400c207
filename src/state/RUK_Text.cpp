/*
 * Fills a floating text's label when it starts, remakes composed texts on request, and moves a new
 * text off its siblings. floatingTextExtent estimates the plate's size from the characters, and
 * keepClearOfOthers compares those sizes after scaling each by its object. A text with no label is
 * measured at font size 40.
 */
#include "state/RUK_Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/World.h"

void RUK_Text::start() {
    if (meshText) {
        meshText->text = text;
        meshText->color = colorText;
    }
    if (myAnim) myAnim->crossFade(indexAnim, 0);
}

void RUK_Text::dumpFields(nlohmann::json& out) const {
    out["text"] = text;
    out["color"] = colorText.hex();
    const engine::Object* p = object().parent();
    out["parent"] = p ? p->name : std::string();
}

engine::Vec2 floatingTextExtent(const std::string& text, int fontSize) {
    size_t chars = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // skipped, so "é" (C3 A9) counts once.
    for (unsigned char ch : engine::stripRichText(text))
        if ((ch & 0xC0) != 0x80) ++chars;
    const float f = float(fontSize);
    // Ten characters at size 40 give 248 + 36 = 284 wide and 58 high.
    return {float(chars) * 0.62f * f + 0.9f * f, 1.45f * f};
}

void rewordFloatingTexts(engine::World& world) {
    for (RUK_Text* t : world.findComponents<RUK_Text>()) {
        if (!t->compose) continue;
        t->text = t->compose();
        if (t->meshText) t->meshText->text = t->text;
    }
}

void keepClearOfOthers(engine::Object& o) {
    auto extent = [](const engine::Object& obj) {
        const RUK_Text* t = obj.get<RUK_Text>();
        int size = t && t->meshText ? t->meshText->fontSize : 40;
        engine::Vec2 e = floatingTextExtent(t ? t->text : std::string(), size);
        engine::Vec3 s = obj.localScale();
        return engine::Vec2{e.x * s.x, e.y * s.y};
    };
    const engine::Vec2 mine = extent(o);
    // Each step moves it below one text it touched; a few dozen texts are never shown at once.
    for (int step = 0; step < 64; ++step) {
        bool moved = false;
        for (auto* other : o.world().findComponents<RUK_Text>()) {
            engine::Object& k = other->object();
            if (&k == &o || k.destroyed() || !k.activeInHierarchy() || k.parent() != o.parent())
                continue;
            engine::Vec2 theirs = extent(k);
            engine::Vec3 a = o.localPosition(), b = k.localPosition();
            if (std::abs(a.x - b.x) >= (mine.x + theirs.x) / 2 ||
                std::abs(a.y - b.y) >= (mine.y + theirs.y) / 2)
                continue;
            // The centres end half of both heights plus 6 apart: two plates 58 high end 64 apart.
            // As y only ever falls, the search cannot swing back and forth between two texts.
            o.setLocalPosition({a.x, b.y - (mine.y + theirs.y) / 2 - 6, a.z});
            moved = true;
        }
        if (!moved) break;
    }
}
