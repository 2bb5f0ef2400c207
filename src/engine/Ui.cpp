/*
 * Holds the behaviour of the UI parts: canvas scaling, scrolling, colour fades, rich text, and the
 * actions of buttons, fields and triggers. Sizes are worked out in screen pixels and divided by
 * the canvas scale wherever canvas units are needed. crossFadeColor() only notes a fade;
 * engineStep() then moves the colour frame by frame until it is done. Scrolling keeps its total in
 * m_offset, which range() reads back to know how far down the content may return.
 */
#include "engine/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/World.h"

namespace engine {

// Example with a 1080 x 1920 reference on a 1080 x 2400 area: `expand` takes min(1, 1.25) = 1,
// while a match of 0.5 gives about 1.118. An empty area gives 1, so no logarithm of zero is taken.
float Canvas::scaleFactor(int areaW, int areaH) const {
    if (areaW <= 0 || areaH <= 0) return 1;
    if (expand)
        return std::min(float(areaW) / referenceResolution.x, float(areaH) / referenceResolution.y);
    // Blending the logarithms treats doubling and halving alike: ratios of 2 and 0.5 at match 0.5
    // give 1, where a plain average would give 1.25.
    float lw = std::log2(float(areaW) / referenceResolution.x);
    float lh = std::log2(float(areaH) / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * match);
}

float Canvas::scale() const {
    const ScreenRect area = world().layoutArea();
    return scaleFactor(int(area.w), int(area.h));
}

// Measures the active direct children of the content, not its own rectangle. With scale 0.5, a
// lowest edge at 1500 and a viewport ending at 1200, `up` is 300 / 0.5 = 600 units. Both results
// stay 0 when there is nothing to measure.
void ScrollRect::range(float& up, float& down) const {
    up = down = 0;
    float scale, canvasH;
    if (!content || !object().canvasFrame(scale, canvasH) || scale <= 0) return;
    bool any = false;
    float top = 0, bottom = 0;  // screen pixels, y down
    for (const Object* ch : content->children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        ScreenRect r = ch->screenRect();
        top = any ? std::min(top, r.y) : r.y;
        bottom = any ? std::max(bottom, r.y + r.h) : r.y + r.h;
        any = true;
    }
    if (!any) return;
    ScreenRect view = object().screenRect();
    up = std::max(0.0f, bottom - (view.y + view.h)) / scale;
    // Back down at least to where the content was laid out, margin above its rows included.
    down = std::max(m_offset, std::max(0.0f, view.y - top) / scale);
}

float ScrollRect::scrollBy(float units) {
    float up, down;
    range(up, down);
    // Both limits are at least 0, so the clamp's bounds are in order. Null content has a range of
    // 0 both ways, so the return below comes before content is used.
    float moved = std::clamp(units, -down, up);
    if (moved == 0) return 0;
    Vec3 p = content->localPosition();
    content->setLocalPosition({p.x, p.y + moved, p.z});
    m_offset += moved;
    return moved;
}

void Graphic::crossFadeColor(Color target, float seconds, bool ignoreTimeScale) {
    // Drops a fade still under way, so a new call takes over from whatever colour is showing now.
    m_fading = false;
    // A player who asked for less motion sees the fade's end at once.
    if (seconds <= 0 || world().presentation.reducedMotion) {
        color = target;
        return;
    }
    m_fadeFrom = color;
    m_fadeTo = target;
    m_fadeTotal = seconds;
    m_fadeReal = ignoreTimeScale;
    m_fadeStart = ignoreTimeScale ? world().time.unscaledTime : world().time.time;
    m_fadeFrame = world().time.frameCount;
    m_fading = true;
    // A graphic moves with the engine from its first fade on; most never fade.
    moveWithEngine();
}

// Works out the colour from the time since the start rather than adding steps, so uneven frames do
// not build up an error. At the end it sets the exact target instead of a value close to it.
void Graphic::engineStep() {
    // The frame that starts a fade still shows its first colour.
    if (!m_fading || world().time.frameCount == m_fadeFrame) return;
    double now = m_fadeReal ? world().time.unscaledTime : world().time.time;
    double t = (now - m_fadeStart + 1e-6) / m_fadeTotal;  // same tolerance as sequence waits
    if (t >= 1) {
        m_fading = false;
        color = m_fadeTo;
    } else {
        color = Color::lerp(m_fadeFrom, m_fadeTo, float(t));
    }
}

static const std::map<std::string, Color>& namedColors() {
    static const std::map<std::string, Color> m = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.65f, 0.16f, 0.16f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"gold", {1, 0.84f, 0, 1}},
    };
    return m;
}

// Keeps a stack of sizes and one of colours, and closes the current run before either changes.
// With base size 40, "a<size=20>b</size>c" gives runs of 40, 20 and 40.
std::vector<TextRun> parseRichText(const std::string& text, int baseSize, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<int> sizes{baseSize};
    std::vector<Color> colors{baseColor};
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        runs.push_back({cur, sizes.back(), colors.back()});
        cur.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    long v = std::strtol(tag.c_str() + 5, &end, 10);
                    // The whole value must be a number from 1 to 9999; "size=12px" stops at the p
                    // and stays text.
                    if (end && *end == '\0' && tag.size() > 5 && v > 0 && v < 10000) {
                        flush();
                        sizes.push_back(int(v));
                    } else {
                        handled = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    // The base entry is never popped, so back() stays valid; a closing tag too
                    // many vanishes without effect.
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                        v = v.substr(1, v.size() - 2);
                    Color c;
                    auto it = namedColors().find(v);
                    if (it != namedColors().end())
                        c = it->second;
                    else if (!Color::parse(v, c))
                        handled = false;
                    if (handled) {
                        flush();
                        colors.push_back(c);
                    }
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // These tags are taken out of the text and split the run, but a TextRun
                    // carries no style for them.
                    flush();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a tag that was refused only its '<' is copied, and the scan goes on right behind
        // it. So in "<<b>" the first '<' is text and "<b>" is still taken as a tag.
        cur += text[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(const std::string& text) {
    std::string out;
    for (auto& r : parseRichText(text, 1, kWhite)) out += r.text;
    return out;
}

void Button::press() {
    auto actions = onClick;  // an action may change the list
    for (auto& f : actions) f();
}

void InputField::setText(const std::string& t) {
    // The limit counts characters, not bytes, so a cut never splits a UTF-8 sequence (the
    // dump and the font renderer refuse broken text); 0 means no limit.
    size_t end = t.size();
    if (characterLimit > 0) {
        size_t chars = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            // UTF-8 continuation bytes have the form 10xxxxxx and do not count as characters. With
            // a limit of 2, a text of one, two and one bytes is cut before its third character, at
            // byte 3.
            if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
            if (chars++ == characterLimit) {
                end = i;
                break;
            }
        }
    }
    text = t.substr(0, end);
    for (auto& f : onValueChanged) f(text);
}

void PointerTrigger::fire() {
    auto actions = onPointerDown;
    for (auto& f : actions) f();
}

}  // namespace engine
