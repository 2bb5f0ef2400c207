// Labels: rich text laid out in runs, wrapped, turned into one texture per label and kept.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "front/render/Draw.h"
#include "front/render/Renderer.h"

namespace front {

// Each owner has one entry. It is reused while its key stays equal and remade in place when the
// key changes. The texture belongs to the entry.
Renderer::LabelEntry& Renderer::labelTexture(const void* owner, const LabelKey& key) {
    LabelEntry& e = m_labels[owner];
    e.lastDrawn = m_drawCount;
    // No texture and zero width means rasterize found nothing to draw, so it is not tried again
    // every frame. A texture that failed to be created leaves the width set, and is tried again.
    if (e.key == key && (e.texture || e.w == 0)) return e;
    // The entry may still hold the picture of an older key, or none. Callers notice by comparing
    // m_deferrals before and after the call.
    if (deferring()) return e;  // left as it was for a later frame
    if (e.texture) SDL_DestroyTexture(e.texture);
    // The reset below would lose this mark, which prepareLabels needs to tell labels on screen
    // from hidden ones.
    const uint64_t shown = e.shown;
    // A remade picture gets a new id. The fields asked, roomW and roomH fall back to their
    // defaults, and grownText fills them in after this returns.
    e = LabelEntry{key, nullptr, 0, 0, m_drawCount, m_nextTextureId++};
    e.shown = shown;
    const uint64_t t0 = SDL_GetPerformanceCounter();
    if (SDL_Surface* s = rasterize(key)) {
        ++m_rasterizations;
        e.texture = SDL_CreateTextureFromSurface(m_target, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    ++m_stats.labels;
    m_stats.labelMs +=
        double(SDL_GetPerformanceCounter() - t0) * 1e3 / double(SDL_GetPerformanceFrequency());
    return e;
}

// The colour's alpha is left out: drawText applies it when drawing, so a fading label keeps its
// texture.
Renderer::LabelKey Renderer::textKey(const std::string& text, engine::Color color, int fontSize,
                                     engine::TextAnchor anchor, bool wrap, bool bold, bool rich,
                                     const engine::ScreenRect& r, float pixelScale) const {
    LabelKey key;
    key.text = text;
    key.r = draw::byte(color.r);
    key.g = draw::byte(color.g);
    key.b = draw::byte(color.b);
    key.fontSize = fontSize;
    key.scale = pixelScale;
    key.minPixels = std::max(1, minTextPixels);
    // Whole pixels, so a box that shifts by a fraction seldom changes the key.
    key.boxW = int(r.w);
    key.boxH = int(r.h);
    // Zero means no wrapping, so a wrapped label in an empty box gets 1 instead.
    key.wrapWidth = wrap ? std::max(1, int(r.w)) : 0;
    // The column: 0 left, 1 centre, 2 right. Anchor 5, for instance, is column 2 of row 1; the row
    // is applied only in drawText.
    key.align = int(anchor) % 3;
    key.bold = bold;
    key.rich = rich;
    return key;
}

// Makes the same tests as labelTexture and grownText, without making anything. If those change,
// this must change with them.
bool Renderer::labelReady(const void* owner, const LabelKey& key,
                          const engine::ScreenRect& r) const {
    auto it = m_labels.find(owner);
    if (it == m_labels.end()) return false;
    const LabelEntry& e = it->second;
    // A grown label may have been shrunk to fit, so its stored key can hold a smaller scale than
    // was asked for. With a base scale of 2 and text at 1.5, asked holds 3 while key may hold 2.4.
    if (m_textScale > 1) {
        LabelKey asked = key;
        asked.scale *= m_textScale;
        return e.asked == asked && e.roomW == int(r.w) && e.roomH == int(r.h);
    }
    return e.key == key && (e.texture || e.w == 0);
}

// Returns false for a label with nothing to draw or with no canvas above it; r is written only on
// success.
bool Renderer::labelPlace(const engine::Label& label, engine::ScreenRect& r,
                          float& pixelScale) const {
    if (label.text.empty() || label.fontSize <= 0) return false;
    const engine::Canvas* root = nullptr;
    pixelScale = drawnScale(label.object(), &root);
    if (!root || pixelScale <= 0) return false;
    r = label.object().screenRect();
    return true;
}

namespace {
// The root counts as within itself.
bool within(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p; p = p->parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

// Returns false when time ran out before the work was done, so that a later call can go on from
// there. A null root means the whole world.
bool Renderer::prepareLabels(engine::World& world, const engine::Object* root, double budgetMs) {
    // Set as buildUi sets it, because labelReady and grownText read it; a different value here
    // would make textures that the drawing then replaces.
    m_textScale = std::max(1.0f, world.presentation.textScale);
    const uint64_t start = SDL_GetPerformanceCounter();
    // In counter ticks: 2 ms at 10,000,000 ticks a second is 20,000.
    const auto budget = uint64_t(budgetMs * double(SDL_GetPerformanceFrequency()) / 1000);
    // Labels not drawn now are kept, and made, in the order they were made, up to a bound;
    // those past it give their textures back when they have not been drawn for a while.
    int64_t kept = 0;
    bool done = true;
    for (engine::Label* label : world.findComponents<engine::Label>()) {
        if (root && !within(label->object(), *root)) continue;
        engine::ScreenRect r;
        float px = 1;
        if (!labelPlace(*label, r, px)) continue;
        auto it = m_labels.find(label);
        if (it != m_labels.end() && it->second.shown == m_drawCount) continue;  // drawn now
        // Must equal the key drawText builds, or the texture made here would be made again at the
        // first drawing.
        const LabelKey key = textKey(label->text, label->color, label->fontSize, label->alignment,
                                     label->wrap, label->bold, label->richText, r, px);
        // Reaching the bound counts as done. It is tested before adding, so the last label may
        // take the total past it.
        if (kept >= hiddenLabelPixelsMax) break;
        if (labelReady(label, key, r)) {
            // The iterator is valid here, since labelReady is true only for an entry that exists.
            it->second.lastDrawn = m_drawCount;
            kept += int64_t(it->second.w) * it->second.h;
            continue;
        }
        // Tested only before making a label, so ready ones are still refreshed after the budget is
        // spent, and the last one made may overrun it.
        if (SDL_GetPerformanceCounter() - start >= budget) {
            done = false;
            break;
        }
        const uint64_t deferrals = m_deferrals;
        const LabelEntry& e = m_textScale > 1 ? grownText(label, key, r) : labelTexture(label, key);
        if (m_deferrals != deferrals) {  // a new scene's frame has spent its time
            done = false;
            break;
        }
        ++m_stats.labelsAhead;
        kept += int64_t(e.w) * e.h;
    }
    // Only a finished pass over the whole world gives the full total; a pass under one root would
    // give a part of it.
    if (!root && done) m_hiddenLabelPixels = kept;
    if (done && !m_building) done = warmGlyphs(start + budget);  // a new scene has its own time
    return done;
}

namespace {
// The code points of UTF-8 text; a broken sequence gives up the rest.
template <class F>
void forEachCodePoint(const std::string& s, F f) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length; a stray continuation byte gives 0.
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        if (n == 0 || i + size_t(n) > s.size()) return;
        // Keeps the lead byte's payload, then each further byte adds six bits. E2 82 AC gives 2,
        // then 0x82, then 0x20AC.
        char32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        f(cp);
        i += size_t(n);
    }
}

// The reverse of forEachCodePoint: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}
}  // namespace

// Characters are only ever appended, in the order first met: m_glyphsWarm holds positions in
// m_glyphs, which reordering would make wrong.
void Renderer::noteGlyphs(const std::string& text) {
    // Characters already in the string enter the set first, so they are not appended twice.
    if (m_glyphSet.empty()) m_glyphSet.insert(m_glyphs.begin(), m_glyphs.end());
    forEachCodePoint(text, [&](char32_t cp) {
        if (cp > ' ' && m_glyphSet.insert(cp).second) m_glyphs += cp;
    });
}

// Returns false when time runs out; the next call resumes each font at its count in m_glyphsWarm.
bool Renderer::warmGlyphs(uint64_t until) {
    // A few characters of each font in turn, so the digits of every size come first.
    constexpr size_t kChunk = 6;
    for (bool more = true; more;) {
        more = false;
        for (auto& [size, f] : m_fonts) {
            size_t& warm = m_glyphsWarm[size];
            if (!f || warm >= m_glyphs.size()) continue;
            // Tested only when a font has characters left, so a fully warmed set returns true even
            // past the deadline.
            if (SDL_GetPerformanceCounter() >= until) return false;
            const size_t n = std::min(kChunk, m_glyphs.size() - warm);
            std::string chunk;
            for (size_t i = warm; i < warm + n; ++i) appendUtf8(chunk, m_glyphs[i]);
            // The surface is thrown away: rendering leaves the glyphs in the font's own cache,
            // where paint's blended rendering finds them.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, chunk.c_str(), {255, 255, 255, 255}))
                SDL_FreeSurface(s);
            // Moves on even if rendering failed, so one bad chunk cannot hold the loop forever.
            warm += n;
            m_stats.glyphsWarmed += int(n);
            more = true;
        }
    }
    return true;
}

namespace {

struct Piece {
    // Index into the runs, and so into the fonts beside them.
    size_t run;
    std::string text;
    bool space;
    bool newline;
};

struct Segment {
    size_t run;
    std::string text;
    // From the line's left edge; final only after layOut's measuring pass.
    int x = 0;
};

struct Line {
    std::vector<Segment> segs;
    int width = 0;
    // From the line's top down to the baseline its runs share.
    int ascent = 0;
    int height = 0;
};

// Words, runs of spaces and line breaks, each tagged with the run it came from.
std::vector<Piece> split(const std::vector<engine::TextRun>& runs) {
    std::vector<Piece> out;
    // A piece never spans two runs, so a word whose style changes midway becomes two pieces, and a
    // line may break between them.
    for (size_t ri = 0; ri < runs.size(); ++ri) {
        const std::string& t = runs[ri].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                out.push_back({ri, "", false, true});
                ++i;
                continue;
            }
            bool sp = t[i] == ' ' || t[i] == '\t';
            // The character at i matches its own kind, so j moves at least one step. "ab  c" gives
            // "ab", two spaces, "c".
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ' || t[j] == '\t') == sp) ++j;
            out.push_back({ri, t.substr(i, j - i), sp, false});
            i = j;
        }
    }
    return out;
}

}  // namespace

// Filled by layOut and read by paint. fonts[i] goes with runs[i].
struct Renderer::TextLayout {
    std::vector<engine::TextRun> runs;
    std::vector<TTF_Font*> fonts;
    std::vector<Line> lines;
    int w = 0, h = 0;
    bool raised = false;  // some run, or the line's own size, was raised to the least size
};

// The caller frees the surface. Null means there was nothing to draw or a step failed.
SDL_Surface* Renderer::rasterize(const LabelKey& key, int* smallest) {
    TextLayout t;
    if (!fittedLayout(key, smallest, t)) return nullptr;
    return paint(key, t);
}

// Gives the size rasterize would draw at, without drawing, so that grownText and measureLabel can
// try several sizes cheaply.
SDL_Point Renderer::textSize(const LabelKey& key, int* smallest) {
    TextLayout t;
    if (!fittedLayout(key, smallest, t)) return {0, 0};
    return {t.w, t.h};
}

bool Renderer::fittedLayout(const LabelKey& key, int* smallest, TextLayout& t) {
    if (!layOut(key, key.minPixels, smallest, t)) return false;
    // Raised to the least size it no longer fits: it keeps its own size. Laid out first, so it
    // is drawn once.
    if (t.raised && key.minPixels > 1 && key.boxW > 0 && key.boxH > 0 &&
        (t.w > key.boxW + 1 || t.h > key.boxH + 1)) {
        // Starts afresh because layOut only ever turns raised on, and appends plain text to runs.
        t = TextLayout{};
        return layOut(key, 1, smallest, t);
    }
    return true;
}

// Picks a font for each run, breaks the pieces into lines, then measures them. Returns false if a
// font is missing or the block has no area.
bool Renderer::layOut(const LabelKey& key, int minPixels, int* smallest, TextLayout& t) {
    const engine::Color base{float(key.r) / 255, float(key.g) / 255, float(key.b) / 255, 1};
    std::vector<engine::TextRun>& runs = t.runs;
    if (key.rich)
        runs = engine::parseRichText(key.text, key.fontSize, base);
    else
        runs.push_back({key.text, key.fontSize, base});

    for (const engine::TextRun& run : runs) noteGlyphs(run.text);
    std::vector<TTF_Font*>& fonts = t.fonts;
    fonts.resize(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        // Size 24 at scale 0.75 is 18 pixels; with a least size of 20 it is raised to 20.
        const int own = int(std::lround(float(runs[i].size) * key.scale));
        const int px = std::max(minPixels, own);
        t.raised |= px != own;
        // The first run overwrites whatever an earlier layout left there.
        if (smallest && (i == 0 || px < *smallest)) *smallest = px;
        fonts[i] = font(px, key.bold);
        if (!fonts[i]) return false;
    }
    const int ownBase = int(std::lround(float(key.fontSize) * key.scale));
    t.raised |= ownBase < minPixels;
    // Gives every line its least height, so an empty line still takes up room.
    TTF_Font* baseFont = font(std::max(minPixels, ownBase), key.bold);
    if (!baseFont) return false;

    auto width = [&](size_t run, const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts[run], s.c_str(), &w, &h);
        return w;
    };
    std::vector<Line>& lines = t.lines;
    lines.assign(1, Line{});
    int x = 0;
    auto place = [&](const Piece& p, int w) {
        Line& ln = lines.back();
        // Neighbouring pieces of one run join into one segment, to be measured and rendered as one
        // string.
        if (!ln.segs.empty() && ln.segs.back().run == p.run)
            ln.segs.back().text += p.text;
        else
            ln.segs.push_back({p.run, p.text, x});
        x += w;
    };
    for (const Piece& p : split(runs)) {
        if (p.newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        int w = width(p.run, p.text);
        if (p.space) {
            // With wrapping on, spaces that would open any line but the first are dropped, also
            // after a line break in the text.
            if (x == 0 && lines.size() > 1 && lines.back().segs.empty() && key.wrapWidth > 0)
                continue;
            place(p, w);
            continue;
        }
        // At width 100, a 30 pixel word at x 80 would end at 110, so it moves down. A word at x 0
        // stays however wide it is, and is not split.
        if (key.wrapWidth > 0 && x > 0 && x + w > key.wrapWidth) {
            // Trailing spaces of the full line do not count towards its width.
            Line& ln = lines.back();
            // The spaces may lie in several runs, so emptied segments are removed until one with
            // text remains.
            while (!ln.segs.empty()) {
                std::string& tail = ln.segs.back().text;
                while (!tail.empty() && (tail.back() == ' ' || tail.back() == '\t'))
                    tail.pop_back();
                if (!tail.empty()) break;
                ln.segs.pop_back();
            }
            lines.emplace_back();
            x = 0;
        }
        place(p, w);
    }

    // Measure each line from the segments as they will be drawn.
    int blockW = 0, blockH = 0;
    // Measured again because trimming and joining can make the widths differ from the sums used
    // while wrapping.
    for (Line& ln : lines) {
        ln.ascent = TTF_FontAscent(baseFont);
        ln.height = TTF_FontLineSkip(baseFont);
        int cx = 0;
        for (Segment& s : ln.segs) {
            TTF_Font* f = fonts[s.run];
            ln.ascent = std::max(ln.ascent, TTF_FontAscent(f));
            ln.height = std::max(ln.height, TTF_FontLineSkip(f));
            s.x = cx;
            cx += width(s.run, s.text);
        }
        ln.width = cx;
        blockW = std::max(blockW, cx);
        blockH += ln.height;
    }
    t.w = blockW;
    t.h = blockH;
    // Text made only of line breaks has height but no width, and counts as nothing to draw.
    return blockW > 0 && blockH > 0;
}

SDL_Surface* Renderer::paint(const LabelKey& key, const TextLayout& t) {
    const int blockW = t.w, blockH = t.h;
    const auto& runs = t.runs;
    const auto& fonts = t.fonts;
    const auto& lines = t.lines;

    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    int top = 0;
    for (const Line& ln : lines) {
        // Shares out the spare width: a 60 pixel line in a block of 100 starts at 0, 20 or 40.
        int lx = (blockW - ln.width) * key.align / 2;
        for (const Segment& s : ln.segs) {
            if (s.text.empty()) continue;
            const engine::TextRun& run = runs[s.run];
            SDL_Surface* g =
                TTF_RenderUTF8_Blended(fonts[s.run], s.text.c_str(), draw::sdlColor(run.color));
            if (!g) continue;
            // Pieces never overlap, so copying keeps the glyphs' own alpha intact.
            SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
            // Lowers smaller fonts to the shared baseline: a run with ascent 16 in a line with
            // ascent 24 starts 8 pixels down.
            SDL_Rect dst{lx + s.x, top + ln.ascent - TTF_FontAscent(fonts[s.run]), g->w, g->h};
            SDL_BlitSurface(g, nullptr, out, &dst);
            SDL_FreeSurface(g);
        }
        top += ln.height;
    }
    return out;
}

}  // namespace front
