// Draws every picture of content/sprites: small pixel-art maps written below, coloured with
// palettes, shaded and outlined, then scaled up with nearest-neighbour so they stay crisp.
//   make_sprites OUT_DIR [--sheet SHEET.png] [--app-icons DIR]
// --app-icons also writes the web page's home-screen icons (web/icons) into DIR.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One pixel as straight, not premultiplied, RGBA with eight bits a channel. The defaults make
// Col{} fully transparent, which is what Img starts filled with and what Img::get() gives back
// outside the picture.
struct Col {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
// Takes colour as 0xRRGGBB and alpha apart, each cast keeping the low eight bits: 0x3c6fc4 gives r
// 0x3c, g 0x6f, b 0xc4. With the default alpha, hex(0) is opaque black, not an empty pixel.
Col hex(uint32_t v, uint8_t a = 255) {
    return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), a};
}
// Clamps before the cast, since converting an out-of-range float to uint8_t is undefined. The
// fraction is cut, not rounded: 156.8 becomes 156.
uint8_t clamp8(float v) {
    return uint8_t(std::clamp(v, 0.f, 255.f));
}
// Linear blend of the four channels, alpha included: t 0 gives a, t 1 gives b, and 100 towards 200
// at 0.25 gives 125. The channels are promoted to int before the subtraction, so b may be smaller
// than a.
Col mix(Col a, Col b, float t) {
    return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
            clamp8(a.b + (b.b - a.b) * t), clamp8(a.a + (b.a - a.a) * t)};
}
// Shadows lean towards purple rather than grey, which reads warmer in pixel art.
Col dark(Col c, float t) {
    // The target borrows c's own alpha, so shading moves the colour and leaves the transparency
    // alone; with the default 255 a translucent panel border would turn more solid as it darkens.
    // light() does the same.
    return mix(c, hex(0x1a1030, c.a), t);
}
Col light(Col c, float t) {
    return mix(c, hex(0xfff8e0, c.a), t);
}

// A picture in memory that the drawing code shares. Reading and writing are both bounds-checked,
// so shapes may hang over an edge and are simply clipped. Code that indexes px directly gives up
// that check and the blending, and must keep its own coordinates in range.
struct Img {
    int w, h;
    // Row by row from the top left, w * h long: pixel (x, y) is at y * w + x. Changing w or h
    // without resizing this would break that index.
    std::vector<Col> px;
    Img(int w, int h) : w(w), h(h), px(size_t(w * h)) {}
    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Outside the picture reads as transparent, which lets outline() and rim() look at the
    // neighbours of border pixels without testing for the border.
    Col get(int x, int y) const { return in(x, y) ? px[size_t(y * w + x)] : Col{}; }
    // Draws c over what is there. A fully transparent c is ignored, so put() can never erase;
    // clearing a pixel means writing to px.
    void put(int x, int y, Col c) {
        if (!in(x, y) || c.a == 0) return;
        Col& d = px[size_t(y * w + x)];
        // An opaque colour replaces the pixel, and so does a translucent one landing on an empty
        // pixel: blending there would drag in the black hidden under alpha 0.
        if (c.a == 255 || d.a == 0) {
            d = c;
            return;
        }
        // Otherwise the colour moves towards c by c's alpha while the pixel keeps the larger of
        // the two alphas. With alpha 110, t is about 0.43, so red 100 over red 200 gives 156, and
        // an opaque ground stays opaque.
        float t = c.a / 255.f;
        d = {clamp8(d.r + (c.r - d.r) * t), clamp8(d.g + (c.g - d.g) * t),
             clamp8(d.b + (c.b - d.b) * t), clamp8(std::max<float>(d.a, c.a))};
    }
    // Goes through put(), so it is clipped at the borders and a translucent colour blends. A width
    // or height of zero or less draws nothing.
    void rect(int x0, int y0, int rw, int rh, Col c) {
        for (int y = y0; y < y0 + rh; ++y)
            for (int x = x0; x < x0 + rw; ++x) put(x, y, c);
    }
    // Copies through put(), so o's empty pixels leave the ground visible and its translucent ones
    // blend with it. The offsets may be negative.
    void draw(const Img& o, int ox, int oy) {
        for (int y = 0; y < o.h; ++y)
            for (int x = 0; x < o.w; ++x) put(ox + x, oy + y, o.get(x, y));
    }
};

using Map = std::vector<std::string>;
using Pal = std::map<char, Col>;

// Uppercase letters take their palette colour, lowercase the shaded tone of the same letter,
// '*' a highlight, '#' the outline colour.
Img fromMap(const Map& m, const Pal& pal) {
    // The first row sets the width, so the map needs at least one row. A shorter row leaves its
    // right side empty, and a longer one is cut at that width.
    Img img(int(m[0].size()), int(m.size()));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w && x < int(m[size_t(y)].size()); ++x) {
            // The palette is asked first, so an entry for '*', '#' or a lowercase letter would win
            // over the built-in meaning. Otherwise 'a' (97) looks up 'A' (97 - 32 = 65) and
            // darkens it by 0.38. A character that nothing explains comes out bright magenta, so a
            // missing palette entry shows in the picture.
            char ch = m[size_t(y)][size_t(x)];
            if (ch == '.' || ch == ' ') continue;
            Col c;
            if (pal.count(ch))
                c = pal.at(ch);
            else if (ch >= 'a' && ch <= 'z' && pal.count(char(ch - 32)))
                c = dark(pal.at(char(ch - 32)), 0.38f);
            else if (ch == '*')
                c = hex(0xfffbe8);
            else if (ch == '#')
                c = hex(0x1c1226);
            else
                c = hex(0xff00ff);
            img.put(x, y, c);
        }
    return img;
}

// Adds an empty margin on the four sides: a 16x16 map with pad 1 becomes 18x18. outline() can only
// paint inside the picture, so art that touches a border needs this room first. With pad 0 it is a
// plain copy.
Img grow(const Img& s, int pad) {
    Img o(s.w + 2 * pad, s.h + 2 * pad);
    o.draw(s, pad, pad);
    return o;
}

// One-pixel outline around the silhouette, tinted by the colour it borders.
void outline(Img& img) {
    // Neighbours are read from a copy. Reading from img would let freshly painted outline pixels
    // count as shape, and the line would smear on across the picture.
    Img src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            // Only fully empty pixels can become outline. A translucent halo, such as orb()'s at
            // alpha 110, is not painted over, and because it is not above 128 it gets no outline
            // of its own either.
            if (src.get(x, y).a > 0) continue;
            // The four direct neighbours are tried right, left, below, above, and the last solid
            // one decides the tint. Diagonal neighbours do not count, so outer corners stay open
            // and the line looks rounded.
            Col n{};
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (src.get(x + dx, y + dy).a > 128) n = src.get(x + dx, y + dy);
            // The alpha of n doubles as the sign that a neighbour was found, as Col{} has alpha 0.
            // The two blends keep a trace of the neighbour's colour: 60% towards near-black, then
            // half way towards dark()'s purple.
            if (n.a) img.put(x, y, dark(mix(n, hex(0x140c1c), 0.6f), 0.5f));
        }
}

// Light from the top left: the top-left edge of every shape brightens a little.
void rim(Img& img) {
    // Has to run before outline(). Afterwards a shape's edge pixels border opaque outline instead
    // of empty space, and the outline itself would be the part that brightens.
    Img src = img;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            Col c = src.get(x, y);
            // Halos and other see-through pixels below alpha 200 keep their colour; only the solid
            // part of a shape catches light.
            if (c.a < 200) continue;
            if (src.get(x - 1, y).a == 0 || src.get(x, y - 1).a == 0)
                img.px[size_t(y * img.w + x)] = light(c, 0.18f);
        }
}

// The directory save() writes into, without a trailing slash. main() sets it before the first save
// and points it elsewhere for a while when it writes the app icons. Nothing here creates the
// directory, so it has to exist.
std::string g_out;
// A copy of each saved picture at its unscaled size, in the order of saving, under its file name
// without extension. main() lays out the contact sheet from it.
std::vector<std::pair<std::string, Img>> g_sheet;

// Writes the picture as g_out/name.png, each pixel enlarged to a scale by scale square, and
// records it in g_sheet. Scale must be at least 1. If the PNG cannot be written, a message goes to
// stderr, the picture is still recorded and the run goes on.
void save(const std::string& name, const Img& img, int scale) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, img.w * scale, img.h * scale, 32, SDL_PIXELFORMAT_RGBA32);
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order, so the channels can
    // be written one by one.
    auto* p = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Integer division is the nearest-neighbour step: at scale 6, output columns 12 to 17
            // all read source column 2.
            Col c = img.get(x / scale, y / scale);
            // Rows are stepped by pitch, not by width times four, because SDL may pad the end of a
            // row.
            uint8_t* d = p + y * s->pitch + x * 4;
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            d[3] = c.a;
        }
    std::string path = g_out + "/" + name + ".png";
    if (IMG_SavePNG(s, path.c_str()) != 0) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    SDL_FreeSurface(s);
    g_sheet.emplace_back(name, img);
}

// The usual last steps for figures and items, in an order that matters: margin first so the
// outline has room, rim light while the edges still border empty space, outline last. The result
// is two pixels wider and taller than the art.
Img finish(const Img& art) {
    Img o = grow(art, 1);
    rim(o);
    outline(o);
    return o;
}

// ---------------------------------------------------------------------------------------------
// Figures, 16x16. Letters: S skin, H hair, A main colour, B second colour, M metal, G gold,
// W wood or leather, X magic glow, E eyes.

const Map kKnight = {
    "....mMMMMMm.....", "...mMMMMMMMm....", "...MM*MMMMMMm...", "...MSSSSSSSMm...",
    "...MSESSSESMm...", "...mSSSSSSSm....", "....mMMMMMm.....", ".BBBAAAAAAAS..M.",
    "BBGBBAAGAAAS..M.", "BGGGBAAGAAAS.mMm", "BBGBBAAAAAAa..W.", ".BBBaWWGWWWa..W.",
    "..B..AAa.aAA....", ".....aAa.aAa....", "....MMm..mMM....", "................",
};
const Map kMage = {
    "......aAA.....X.", ".....aAAAA...XXX", "....aAAXAAA...X.", "...aAAAAAAAA..W.",
    "..aaaaaaaaaaa.W.", "...HSSSSSSSH..W.", "...HSESSSESH..W.", "...HHSSSSSHH..W.",
    "....BAAAAAB..SW.", "...AABAAABAAAS..", "..SAAABAAAAAa.W.", "..S.AAAGAAAa..W.",
    "....AAAAAAAa..W.", "...aAAAAAAAAa.W.", "...aaa.aa.aaa.W.", "................",
};
const Map kCleric = {
    "................", ".....aAAAAa.....", "....aAAAAAAa....", "...aAASSSSAAa.G.",
    "...AASESSESAAGGG", "...AASSSSSSAA.G.", "...aAASSSSAAa.W.", "....BBAAAABB..W.",
    "...BAAABGBAAASW.", "..SBAAAGGGAAA.W.", "..S.AAABGBAAa.W.", "....AAAAAAAAa.W.",
    "...aAAAAAAAAa.W.", "...aAAAAAAAAAaW.", "...aaaa..aaaa.W.", "................",
};
const Map kArcher = {
    "................", ".....aAAAAa..W..", "....aAAAAAAa.Ww.", "...aAAHHHHAAa.W.",
    "...AASSSSSSA..W*", "...AASESSESA..W*", "...aASSSSSSa..W*", "....aBBBBBBa..W*",
    "...WBBBBWBBBSSW*", "..SWBBBWBBBBa.W*", "..SWBBWBBBBBa.W.", "...WaWWGWWWa.Ww.",
    ".....BBa.aBB.W..", ".....bBa.aBb....", "....WWw..wWW....", "................",
};
const Map kRogue = {
    "................", ".....aAAAAa.....", "....aAAAAAAa....", "...aAAAAAAAAa...",
    "...AAaSSSSaAA...", "...AAXSSSXSAA...", "...aAKKKKKKAa...", "....aBBBBBBa....",
    "..MSBBAAAABBS.M.", ".MM.BBBAABBB.MM.", "..W.BBBBBBBBa.W.", "....aWWGWWWa....",
    ".....BBa.aBB....", ".....bBa.aBb....", "....WWw..wWW....", "................",
};
const Map kValkyrie = {
    "*W.....MM.....W*", ".**W.mMMMMm.W**.", "..**mMMMMMMm**..", "....MMGGGGMM..G.",
    "...HMSSSSSSMH.M.", "...HMSESSESMH.M.", "...HHSSSSSSHH.M.", "...HHmMMMMmHH.W.",
    "..BBAAAGGAAABSW.", ".BBBAAAAAAAAS.W.", ".BBaAAAGGAAAa.W.", ".BBBaWWGWWWa..W.",
    "..BB.AAa.aAA..W.", ".....aAa.aAa..W.", "....MMm..mMM....", "................",
};

// Creatures.
const Map kSlime = {
    "................", "................", "................", "................",
    "................", "......AAAA......", "....AAA**AAA....", "...AA*AAAAAAA...",
    "..AA*AAAAAAAAA..", "..AAAEEAAAEEAA..", ".AAAAE*AAAE*AAA.", ".AAAAAAAAAAAAAa.",
    ".AAAAAaaaaAAAAa.", "..aAAAAAAAAAAa..", "...aaaaaaaaaa...", "................",
};
const Map kRat = {
    "................", "................", "................", "................",
    "................", "...AA...........", "..ABBA..........", "..AAAAAA........",
    ".AEAAAAAAAAA....", "BAAAAAAAAAAAA...", ".SAAAAAAAAAAAa..", "..aAAAAAAAAAAaB.",
    "...aAaa.aAaaa.BB", "...Sa....Sa....B", "................", "................",
};
const Map kBat = {
    "................", "................", "A..............A", "AA.....A.A....AA",
    "AAA...AAAAA..AAA", "AAAA..AEAEA.AAAA", "AAAAAAAAAAAAAAAA", "aAAAAAA*W*AAAAAa",
    ".aAAaAAAAAAaAAa.", "..aa.aAAAAa.aa..", "......aAAa......", ".......aa.......",
    "................", "................", "................", "................",
};
const Map kGoblin = {
    "................", "................", "A....AAAAA....A.", "AA..AAAAAAA..AA.",
    ".AAAAAAAAAAAAA..", "..AAEEAAAEEAA...", "..AAAAAAAAAAA...", "...AA*K*K*AA....",
    "....aAAAAAa.....", "...WBBBBBBBW.W..", "..AWBBBWBBBWAW..", "..A.BBBBBBB.WW..",
    "....WWWGWWW.W...", ".....BBa.aB.....", "....AAa..aAA....", "................",
};
const Map kWolf = {
    "................", "................", "................", "..A.A...........",
    "..AAAA..........", ".AAEAAA.........", "AAAAAAAAAAAA..A.", "KAAABBAAAAAAAAA.",
    ".*.aBBAAAAAAAAa.", "....aAAAAAAAAa..", "....AAaaaaAAA...", "....AA.....AA...",
    "....AA.....AA...", "...aAa....aAa...", "................", "................",
};
const Map kSpider = {
    "................", "................", "................", "................",
    "...A...AA...A...", "..A.A.AAAA.A.A..", ".A...AAAAAA...A.", ".A..AAAAAAAA..A.",
    "A..AABAAAABAA..A", "A.A.AAAAAAAA.A.A", "..A.AXAXXAXA.A..", ".A...AAAAAA...A.",
    ".A....aaaa....A.", "A..............A", "................", "................",
};
const Map kMushroom = {
    "................", "................", ".....AAAAAA.....", "...AA**AAAAAA...",
    "..AA*BBAABBAAA..", ".AAABBAAAABBAAA.", ".AAAAAAABBAAAAA.", ".aaaaaaaaaaaaaa.",
    "....SSSSSSSS....", "....SESSSSES....", "....SSSKKSSS....", "...sSSSSSSSSs...",
    "....SSSSSSSS....", "....sSSSSSSs....", "...ssss..ssss...", "................",
};
const Map kBoar = {
    "................", "................", "................", "................",
    ".......BBBBB....", "..A..BAAAAAAB...", ".AAAAAAAAAAAAAA.", "AAEAAAAAAAAAAAAA",
    "*SSAAAAAAAAAAAAa", "*SSAAAAAAAAAAAa.", ".aAAaAAAAAAAAa..", "...AA.....AA....",
    "...AA.....AA....", "..aAa....aAa....", "................", "................",
};
const Map kSkeleton = {
    "................", ".....AAAAAA.....", "....AAAAAAAA....", "....AKKAAKKA....",
    "....AKXAAXKA....", "....AAAKKAAA....", ".....AKAKAA.....", "......AAAA......",
    "....A.AAAA.A..M.", "...A.AKAAKA.A.M.", "...A.AAAAAA.AMMM", ".....AKAAKA...W.",
    "......AAAA......", ".....AA..AA.....", "....AAa..aAA....", "................",
};
const Map kGhost = {
    "................", ".....AAAAAA.....", "....AA**AAAA....", "...AA*AAAAAAA...",
    "...AAKKAAKKAA...", "...AAKXAAKXAA...", "...AAAAAAAAAA...", "..AAAAAKKAAAAA..",
    "..AAAAKKKKAAAA..", ".AAAAAAAAAAAAAA.", ".AAAAAAAAAAAAAA.", ".aAAAAAAAAAAAAa.",
    "..aAAAaAAaAAAa..", "..aAAa.aa.aAAa..", "...aa...a..aa...", "................",
};
const Map kGolem = {
    "................", ".....AAAAAA.....", "....AAAAAAAA....", "....AXXAAXXA....",
    "....aAAAAAAa....", "..AAAaaaaaaAAA..", ".AAAAAABBAAAAAA.", "AAAAAABBBBAAAAAA",
    "AAA.AAABBAAAA.AA", "AAa.AAAAAAAAa.AA", "aa..aAAAAAAAa.aa", "....AAAa.AAAA...",
    "....AAA..AAAA...", "...aAAA..AAAAa..", "...aaaa..aaaaa..", "................",
};
const Map kImp = {
    "................", "..B.........B...", ".BB..A...A..BB..", ".BBB.AAAAA.BBB..",
    "BBBBAAAAAAABBBB.", "BBBBAEAAAEABBBB.", ".BB.AAAKAAA.BB..", "....aAAAAAa.....",
    "...A.AAAAA.A....", "..A..AAAAA..A...", ".....aAAAa......", ".....AA.AA....A.",
    ".....AA.AA...A..", "....aA...Aa.A...", "...........A....", "................",
};
const Map kDragon = {
    "................", ".......B..B.....", "......AAAA......", ".....AAEAAAA....",
    "..BB.AAAAAAAA*..", ".BBBBAAAAAKK*...", "BBBBBAAAA.......", "BBBBBBAAAA......",
    ".BBBBBAAAAA.....", "..BBBAASSSAA....", "....AAASSSAAA...", "...AAAASSSAAAA.A",
    "...AAAAAAAAAAAAA", "....AA.AAAA.aa..", "...aAa..aAa.....", "................",
};
const Map kOrc = {
    "................", "....HHHHHH......", "...AAAAAAAA.....", "...AEAAAAEA..M..",
    "...AAAAAAAA.MMM.", "...A*AKKA*A.MMM.", "....aAAAAa...W..", "..MMBBBBBBMM.W..",
    ".AMBBBBBBBBMAW..", ".AA.BBBGBBB.AA..", ".AA.BBBBBBB.....", "....WWWGWWW.....",
    ".....BBa.aBB....", ".....BBa.aBB....", "....MMm..mMM....", "................",
};
// Five wide and three tall. figure() counts on both: it adds three rows of height and places the
// crown at w / 2 - 3, which on a 16-wide figure covers columns 5 to 9.
const Map kCrown = {
    "G.G.G",
    "GXGXG",
    "GGGGG",
};

// What figure() needs to draw one character. Several characters share a map and differ in palette,
// so this holds the map by pointer and the palette by value.
struct Figure {
    // Not owned and never null: it is read without a check, and points at one of the map constants
    // above, which live as long as the program.
    const Map* map;
    Pal pal;
    bool crown = false;
};

// Turns a map and palette into finished art: 18x18 for a 16x16 map, or 18x21 with the crown. The
// crown goes on before finish(), so the rim light and the outline run round head and crown as one
// shape.
Img figure(const Figure& f) {
    Img art = fromMap(*f.map, f.pal);
    if (f.crown) {
        Img c = fromMap(kCrown, {{'G', hex(0xf4c430)}, {'X', hex(0xe8364a)}});
        // Sits on the head: the first row that has any pixel.
        int top = 0;
        // top is both the result and the stop flag, so it must not stay 0 once a pixel is found.
        // That is why a figure whose first pixel is in row 0, such as kMage, records 1.
        for (int y = 0; y < art.h && !top; ++y)
            for (int x = 0; x < art.w; ++x)
                if (art.get(x, y).a) {
                    top = std::max(y, 1);
                    break;
                }
        // The art moves down three rows and the crown starts at top, so it fills the three rows
        // right above the head: kSlime begins in row 5, which becomes row 8, with the crown in 5
        // to 7. For a figure starting in row 0 the crown overlaps its first row by one.
        Img big(art.w, art.h + 3);
        big.draw(art, 0, 3);
        big.draw(c, art.w / 2 - 3, top);
        art = big;
    }
    return finish(art);
}

// Palette for the maps drawn with the figure letters. Gold, wood, eyes and K are fixed. The
// arguments are positional, so a caller who wants another magic colour has to repeat the default
// metal 0xb8c0cc first.
Pal humanPal(uint32_t a, uint32_t b, uint32_t skin, uint32_t hair, uint32_t metal = 0xb8c0cc,
             uint32_t magic = 0x7fe6ff) {
    return {{'A', hex(a)},        {'B', hex(b)},        {'S', hex(skin)},     {'H', hex(hair)},
            {'M', hex(metal)},    {'G', hex(0xf4c430)}, {'W', hex(0x8a5a34)}, {'X', hex(magic)},
            {'E', hex(0x201830)}, {'K', hex(0x2a1c2e)}};
}

// A portrait: the figure on a tile coloured by rarity.
Img portrait(const Img& fig, Col bg) {
    // 22x22 leaves a two-pixel border beside an 18-wide figure, and matches the size of the rarity
    // frames made in main(), so the two line up.
    Img o(22, 22);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) {
            bool corner = (x == 0 || x == 21) && (y == 0 || y == 21);
            if (corner) continue;
            bool edge = x == 0 || y == 0 || x == 21 || y == 21;
            // Runs from 0 in the top row to 1 in the bottom row, shading the tile from a lightened
            // to a darkened background. The border is a flat dark tone, and the four corner pixels
            // stay empty.
            float t = float(y) / 21.f;
            o.put(x, y, edge ? dark(bg, 0.55f) : mix(light(bg, 0.25f), dark(bg, 0.35f), t));
        }
    // A bright line just inside the left border, following the top-left light. It is drawn before
    // the figure, so the figure covers it where they meet.
    for (int y = 1; y < 21; ++y) o.put(1, y, light(bg, 0.4f));
    // Centred across, and standing one pixel above the bottom: an 18x18 figure lands at (2, 3). A
    // crowned one, 21 tall, gives exactly 0; the clamp below keeps anything taller from losing its
    // top, at the cost of its feet.
    int fx = (22 - fig.w) / 2, fy = 22 - fig.h - 1;
    o.draw(fig, fx, std::max(fy, 0));
    return o;
}

// Indexed by the rarity numbers 0 to 3 in main()'s tables. The order has to match rarityNames
// there, or frames and portraits of the same rarity would differ in colour.
const Col kRarity[4] = {hex(0x8d96a8), hex(0x3d7bd9), hex(0x9a4fd6), hex(0xe6a422)};

// ---------------------------------------------------------------------------------------------
// Items, 16x16.

const Map kPotion = {
    "................", "......WWWW......", "......wWWw......", ".......GG.......",
    "......G**G......", ".....G*..AG.....", "....GAAAAAAG....", "...GA*AAAAAAG...",
    "...GA*AAAAAAG...", "...GAAAAAAAaG...", "...GAAAAAAAaG...", "....GaAAAAaG....",
    ".....GGGGGG.....", "................", "................", "................",
};
const Map kFlask = {
    "................", "......WWWW......", "......GGGG......", ".......G*G......",
    ".......G.G......", "......G*.AG.....", ".....GA*AAAG....", "....GAAAAAAAG...",
    "...GA*AAAAAAAG..", "...GA*AAAAAAAG..", "..GAAAAAAAAAaaG.", "..GAAAAAAAAAAaG.",
    "...GaAAAAAAAaG..", "....GGGGGGGGG...", "................", "................",
};
const Map kRing = {
    "................", "................", "......XXX.......", ".....X**XX......",
    ".....XXXXX......", "....GGXXXGG.....", "...GG.....GG....", "..G*.......GG...",
    "..G.........G...", "..G.........G...", "..Gg.......gG...", "...Gg.....gG....",
    "....GGgggGG.....", "......GGG.......", "................", "................",
};
const Map kAmulet = {
    "...G........G...", "....G......G....", ".....G....G.....", "......G..G......",
    ".......GG.......", "......GGGG......", ".....GXXXXG.....", "....GX**XXXG....",
    "....GX*XXXXG....", "....GXXXXXxG....", "....GXXXXxxG....", ".....GxxxxG.....",
    "......GGGG......", ".......GG.......", "................", "................",
};
const Map kClover = {
    "................", ".....AA..AA.....", "....A*AA*AAA....", "....AAAAAAAa....",
    ".....aAAAAa.....", "..AAA.aAAa.AAA..", ".A*AAAAAAAAAAAA.", ".AAAAAAGGAAAAAa.",
    ".aAAAAAGGAAAAa..", "..aaA.aAAa.Aa...", ".....AAAAAA.....", "....A*AAAAAA....",
    "....aAAaaAAa....", ".....aa.WaA.....", ".........W......", "..........W.....",
};
const Map kEye = {
    "................", "................", "................", ".....GGGGGG.....",
    "...GG******GG...", "..G***XXXX***G..", ".G***XXKKXX***G.", "G****XKK*KX****G",
    ".G***XXKKXX***G.", "..G***XXXX***G..", "...GG******GG...", ".....GGGGGG.....",
    "................", "................", "................", "................",
};
const Map kDagger = {
    "..............M*", ".............M*M", "............M*M.", "...........M*M..",
    "..........M*M...", ".........M*M....", "........M*M.....", "...G...M*M......",
    "...GG.M*M.......", "....GGMM........", ".....GGG........", "....WWGGG.......",
    "...WWW..GG......", "..WWW....G......", ".XWW............", ".XX.............",
};
const Map kGauntlet = {
    "................", "....M.M.M.......", "...MMMMMMM......", "...M*MMMMMM.....",
    "...MMMMMMMM.....", "...MMMMMMMMMM...", "...MMMMMMMMMMM..", "...MMMMMMM.MMM..",
    "...GGGGGGGG.M...", "...MMMXMMMM.....", "...MMMMMMMM.....", "...mMMMMMMm.....",
    "...GGGGGGGG.....", "...mmmmmmmm.....", "................", "................",
};
const Map kCharm = {
    "................", ".......W........", "......W.W.......", ".....W...W......",
    "......WWW.......", ".....AAAAA......", "....AA*AAAA.....", "...AA*AAGAAA....",
    "...AAAAGGGAA....", "...AAAAAGAAA....", "...aAAAAAAAa....", "....aAAAAAa.....",
    ".....aaaaa......", "................", "................", "................",
};
const Map kScale = {
    "................", "......AAAA......", "....AA**AAAA....", "...A*AAAAAAAA...",
    "..A*AABBBBAAAA..", "..AAABAAAABAAA..", ".AAABAAAAAABAAA.", ".AAAAAAAAAAAAAA.",
    ".AAABBBBBBBBAAa.", "..AAAAAAAAAAAa..", "..aAAABBBBAAAa..", "...aAAAAAAAAa...",
    "....aAAAAAAa....", "......aAAa......", ".......aa.......", "................",
};
const Map kFoot = {
    "................", "......G.........", ".....GGG........", ".....GXG........",
    "......A.........", ".....AAA........", ".....A*A........", "....AAAAA.......",
    "....AAAAA.......", "....AAAAAA......", "....AAAAAAA.....", "....aAAAAAAA....",
    "....aAAAAAAAA...", ".....aAAaAAaAa..", "......aa.aa.a...", "................",
};
const Map kFeather = {
    "..............A.", "............AAA.", "..........AA*AA.", "........AAA*AAa.",
    ".......AAA*AAAa.", "......AAB*AAAa..", ".....AAB*AAAa...", "....AAB*BAAa....",
    "....AB*BAAa.....", "...AB*BAAa......", "...B*BAAa.......", "...*BAaa........",
    "..*Baa..........", ".*..............", "*...............", "................",
};
const Map kCrownItem = {
    "................", "................", "................", ".G.....G.....G..",
    ".GG...GXG...GG..", ".GGG.GGGGG.GGG..", ".GGGGGGGGGGGGG..", ".G*GGXGGGXGGGG..",
    ".G*GGGGGGGGGGG..", ".GGGXGGGGGXGGg..", ".gGGGGGGGGGGgg..", "..gggggggggggg..",
    "................", "................", "................", "................",
};
const Map kHeart = {
    "................", "................", "...MM.....MM....", "..MAAM...MAAM...",
    ".MA**AM.MAAAAM..", ".MA*AAAMAAAAAM..", ".MAAAAAAAAAAAM..", ".MAAAAAXAAAAaM..",
    "..MAAAAAAAAaM...", "...MAAAAAAaM....", "....MAAAAaM.....", ".....MAAaM......",
    "......MaM.......", ".......M........", "................", "................",
};
const Map kIdol = {
    "................", ".....AAAAAA.....", "....AA*AAAAA....", "....AXAAAAXA....",
    "....AAAAAAAA....", "....aAAKKAAa....", ".....aAAAAa.....", "...GGAAAAAAGG...",
    "..GA*AAAAAAAAG..", "..G.AAAGGAAA.G..", "....AAAAAAAA....", "....aAAAAAAa....",
    "...GGGGGGGGGG...", "...gggggggggg...", "................", "................",
};
const Map kGem = {
    "................", "................", "................", ".....AAAAAA.....",
    "....A**AAAAA....", "...A*AAAAAAAA...", "..AAAAAAAAAAAA..", "..aAAAAAAAAAAa..",
    "...aAAAAAAAAa...", "....aAAAAAAa....", ".....aAAAAa.....", "......aAAa......",
    ".......aa.......", "................", "................", "................",
};
// Head and shoulders: the account's avatar while nobody is signed in.
const Map kNobody = {
    "................", "................", "......AAAA......", ".....A*AAAA.....",
    ".....AAAAAA.....", ".....AAAAAA.....", "......aAAa......", ".......aa.......",
    "....AAAAAAAA....", "...A*AAAAAAAA...", "..AAAAAAAAAAAA..", "..AAAAAAAAAAAA..",
    "..aAAAAAAAAAAa..", "................", "................", "................",
};
// One of the three maps that item() recognises by address in order to draw G as glass instead of
// gold. Another glass container has to be added to that test.
const Map kVial = {
    "................", "................", "................", ".......WW.......",
    ".......GG.......", "......G*.G......", "......G*AG......", ".....GA*AAG.....",
    ".....GA*AAG.....", ".....GAAAaG.....", ".....GAAAaG.....", "......GGGG......",
    "................", "................", "................", "................",
};

// Draws one item as a finished 18x18 picture. Callers pass 0 for a colour whose letter their map
// does not use, as with kRing, which has no A or B; if the map gained that letter it would come
// out black.
Img item(const Map& m, uint32_t a, uint32_t b = 0xffffff, uint32_t x = 0xe8364a) {
    // M, W, K and the gold G are shared by the items; only A, B and X vary from call to call.
    Pal p{{'A', hex(a)},        {'B', hex(b)}, {'G', hex(0xe8c050)}, {'M', hex(0xb8c0cc)},
          {'W', hex(0x8a5a34)}, {'X', hex(x)}, {'K', hex(0x201830)}};
    // Glass is the outline of a potion: keep it pale so the liquid shows.
    if (&m == &kPotion || &m == &kFlask || &m == &kVial) p['G'] = hex(0xd8e8f0);
    // Compares addresses above, not contents, so the glass colour applies only when the named
    // constant itself is passed by reference. The palette has to be settled by now, since
    // fromMap() bakes the colours into pixels.
    return finish(fromMap(m, p));
}

// ---------------------------------------------------------------------------------------------
// Spell icons: a glyph on a badge coloured by kind.

const Map kGFlame = {
    "....A.....", "....AA....", "...AAA.A..", "...AAAAA..", "..AABAAAA.",
    "..ABBBAAA.", ".AABBBBAA.", ".ABB**BBA.", ".AB****BA.", "..ABBBBA..",
};
const Map kGFlake = {
    "....A.....", ".A..A..A..", "..A.A.A...", "...AAA....", "AAAA*AAAA.",
    "...AAA....", "..A.A.A...", ".A..A..A..", "....A.....", "..........",
};
const Map kGStar = {
    "....A.....", "....A.....", "...AAA....", "AAAA*AAAA.", ".AA***AA..",
    "..AA*AA...", "..AAAAA...", ".AA...AA..", ".A.....A..", "..........",
};
const Map kGSword = {
    "........AA", ".......A*A", "......A*A.", ".....A*A..", "..B.A*A...",
    "...BBA....", "...BB.....", "..W.BB....", ".W........", "W.........",
};
const Map kGShield = {
    ".AAAAAAAA.", "AA*AAAAAAA", "A*ABBBBAAA", "A*ABAABAAA", "AAABBBBAAA",
    "AAAABBAAAa", ".AAAABAAa.", "..AAAAAa..", "...AAAa...", "....aa....",
};
const Map kGCross = {
    "...AAAA...", "...A**A...", "...A**A...", "AAAA**AAAA", "A********A",
    "A********A", "AAAA**AAAA", "...A**A...", "...A**A...", "...AAAA...",
};
const Map kGArrow = {
    "......AAAA", "........AA", ".......A*A", "......A*.A", ".....A*...",
    "....A*....", ".B.A*.....", "..B*......", ".BBB......", "B.B.......",
};
const Map kGBolt = {
    "......AAA.", ".....AAA..", "....AAA...", "...AAA....", "..AAAAAA..",
    "....*AA...", "...*AA....", "..*AA.....", "..AA......", ".A........",
};
const Map kGLeaf = {
    "......AAA.", "....AAAAA.", "...AA*AAA.", "..AA*AAAA.", "..A*AAAAa.",
    ".AA*AAAa..", ".A*AAaa...", ".*aaa.....", "*.........", "..........",
};
const Map kGFang = {
    "AAAAAAAAAA", "AaaaaaaaaA", ".**.**.**.", ".**.**.**.", "..*..*..*.",
    "..........", "..*..*..*.", ".**.**.**.", ".**.**.**.", "AaaaaaaaaA",
};
const Map kGSkull = {
    "..AAAAAA..", ".AAAAAAAA.", "AA*AAAAAAA", "AKKAAAKKAA", "AKKAAAKKAA",
    "AAAAKAAAAA", ".AAAAAAAA.", "..AKAKAK..", "..AAAAAA..", "..........",
};
const Map kGFist = {
    "..........", "..AAAAAA..", ".AA*A*A*A.", ".AAAAAAAA.", ".AAAAAAAA.",
    "AA*AAAAAA.", "AAAAAAAAA.", ".AAAAAAA..", "..BBBBBB..", "..BBBBBB..",
};
const Map kGOrb = {
    "...AAAA...", ".AABBBBAA.", ".AB**BBBA.", "AB*BBBBBBA", "ABBBBBBBBA",
    "ABBBBBBBBA", "ABBBBBBBBA", ".ABBBBBBA.", ".AABBBBAA.", "...AAAA...",
};

// Builds an 18x18 badge. bg tells the kind of spell, while a and b colour the glyph's A and B. A
// glyph is 10x10, becomes 12x12 with its outline margin, and at offset 3 sits in the exact middle.
Img spellIcon(const Map& glyph, uint32_t bg, uint32_t a, uint32_t b) {
    Img o(18, 18);
    Col base = hex(bg);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            // Distances to the nearest vertical and horizontal side, so one rule serves the four
            // corners. A sum below 2 cuts three pixels from each corner, and the sum of exactly 2
            // adds the diagonal pixel that keeps the dark border closed round the cut.
            int dx = std::min(x, 17 - x), dy = std::min(y, 17 - y);
            if (dx + dy < 2) continue;  // rounded corners
            bool edge = dx == 0 || dy == 0 || dx + dy == 2;
            // Runs along the diagonal from 0 at the top left to (17 + 17) / 34 = 1 at the bottom
            // right, so the badge is lit from the same side as the figures.
            float t = float(x + y) / 34.f;
            o.put(x, y, edge ? dark(base, 0.6f) : mix(light(base, 0.3f), dark(base, 0.4f), t));
        }
    Img g =
        fromMap(glyph, {{'A', hex(a)}, {'B', hex(b)}, {'W', hex(0x8a5a34)}, {'K', hex(0x201830)}});
    // Only the glyph is outlined, before it is laid on the badge. On the badge itself there would
    // be no empty pixels around the glyph for outline() to fill.
    Img gg = grow(g, 1);
    outline(gg);
    o.draw(gg, 3, 3);
    return o;
}

// ---------------------------------------------------------------------------------------------
// Effects, drawn by code.

Img orb(uint32_t c, int r) {
    // The two spare pixels on each side hold the halo: radius 4 gives 12x12 with the centre at
    // 5.5, between the two middle pixels, so the ball is symmetric. r must be above 0, as the
    // distance is divided by it.
    int n = r * 2 + 4;
    Img o(n, n);
    float cx = n / 2.f - 0.5f, cy = cx;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance in units of the radius, so the bands scale with r: near-white core below
            // 0.45, lightened colour to 0.8, plain colour to 1.05, then a faint halo to 1.35. For
            // r 4 the plain colour ends at 4.2 pixels and the halo at 5.4.
            float d = std::hypot(x - cx, y - cy) / float(r);
            if (d > 1.35f) continue;
            Col col = d < 0.45f   ? hex(0xfffbe8)
                      : d < 0.8f  ? light(hex(c), 0.35f)
                      : d < 1.05f ? hex(c)
                                  : hex(c, 110);
            o.put(x, y, col);
        }
    return o;
}

// An arrow flying right in 16x7 pixels. The outline is drawn without a margin: the head leaves the
// top and bottom rows and the last column free for it, while the feathers start in column 0 and so
// have no line on their left.
Img arrowFx(uint32_t shaft, uint32_t head) {
    Img o(16, 7);
    o.rect(2, 3, 10, 1, hex(shaft));
    o.rect(0, 2, 3, 1, hex(0xf0f0f0));
    o.rect(0, 4, 3, 1, hex(0xf0f0f0));
    // Three columns that shrink by two pixels and move down by one: heights 5, 3 and 1 from rows
    // 1, 2 and 3, which narrows to a point on the shaft's row.
    for (int i = 0; i < 3; ++i) o.rect(12 + i, 1 + i, 1, 5 - 2 * i, hex(head));
    outline(o);
    return o;
}

Img slash(uint32_t c) {
    Img o(20, 20);
    // 120 steps over 2.2 radians move the point less than a fifth of a pixel at a time, so the arc
    // has no gaps.
    for (int a = 0; a < 120; ++a) {
        float t = float(a) / 119.f;
        // From -2.4 to -0.2 radians. As y grows downwards, that is the upper part of the circle,
        // swept from left to right.
        float ang = -2.4f + t * 2.2f;
        float r = 8.5f - 1.5f * std::fabs(t - 0.5f);
        for (int w = 0; w < 3; ++w) {
            // The three strokes lie a full pixel apart in the middle of the arc and 0.2 apart at
            // its ends, so the blade tapers. The outer one is near-white; the inner two have alpha
            // 170 and 110 and fade inwards.
            float rr = r - w * (1.f - std::fabs(t - 0.5f) * 1.6f);
            int x = int(10 + std::cos(ang) * rr), y = int(10 + std::sin(ang) * rr);
            o.put(x, y, w == 0 ? hex(0xfffbe8) : hex(c, uint8_t(230 - w * 60)));
        }
    }
    return o;
}

// A 22x22 shield bubble: a nearly solid ring between 9.2 and 10.4 pixels from the centre, and a
// see-through inside.
Img bubble(uint32_t c) {
    int n = 22;
    Img o(n, n);
    float cx = 10.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Inside, the alpha grows with the distance, from about 44 at the centre to 95 by the
            // ring, which makes the disc look like a hollow ball. The two small rectangles below
            // are its reflection at the top left.
            float d = std::hypot(x - cx, y - cx);
            if (d > 10.4f) continue;
            if (d > 9.2f)
                o.put(x, y, hex(c, 230));
            else
                o.put(x, y, hex(c, uint8_t(40 + d * 6)));
        }
    o.rect(5, 5, 3, 1, hex(0xffffff, 220));
    o.rect(5, 6, 1, 2, hex(0xffffff, 220));
    return o;
}

Img sparkles(uint32_t c) {
    Img o(20, 20);
    // Centre x, centre y and arm length of each sparkle. An arm length of 2 gives a plus sign five
    // pixels across.
    const int pts[][3] = {{10, 4, 3},  {4, 9, 2}, {15, 10, 2}, {8, 15, 2},
                          {13, 16, 1}, {5, 3, 1}, {16, 4, 1}};
    for (auto& p : pts) {
        for (int i = -p[2]; i <= p[2]; ++i) {
            o.put(p[0] + i, p[1], hex(c));
            o.put(p[0], p[1] + i, hex(c));
        }
        // After the arms, since both of them pass through the centre and would paint over the
        // white.
        o.put(p[0], p[1], hex(0xffffff));
    }
    return o;
}

Img burst(uint32_t c) {
    Img o(24, 24);
    for (int k = 0; k < 14; ++k) {
        // 0.4488 is a fourteenth of a full turn, so the 14 rays are spread evenly; changing the
        // number of rays means changing this too. Odd rays are longer than even ones, which gives
        // the ragged edge.
        float ang = k * 0.4488f;
        float len = (k % 2) ? 10.5f : 7.5f;
        // Starts at 2 because the core drawn afterwards covers the middle. Half-pixel steps keep
        // the ray unbroken. On a long ray of 10.5 the near-white part ends at 4.2 and the
        // lightened part just before 7.9.
        for (float r = 2; r < len; r += 0.5f) {
            float t = r / len;
            o.put(int(12 + std::cos(ang) * r), int(12 + std::sin(ang) * r),
                  t < 0.4f    ? hex(0xfffbe8)
                  : t < 0.75f ? light(hex(c), 0.3f)
                              : hex(c, 200));
        }
    }
    // Drawn last so that it hides the inner ends of the rays. At radius 4 it is 12x12 and goes to
    // (6, 6), the middle of the 24x24 picture.
    Img core = orb(c, 4);
    o.draw(core, 12 - core.w / 2, 12 - core.h / 2);
    return o;
}

// ---------------------------------------------------------------------------------------------
// Interface pieces.

Img panel(int w, int h, Col fill, Col border, int radius) {
    Img o(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances to the nearest sides, so one corner test covers the four corners. With
            // radius 3, pixel (0, 0) gives 9 + 9 = 18, above 10, and is left empty; (2, 0) gives 1
            // + 9 = 10 and is kept. Three pixels go from each corner.
            int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            if (dx < radius && dy < radius &&
                (radius - dx) * (radius - dx) + (radius - dy) * (radius - dy) > radius * radius + 1)
                continue;
            // From outside in: one pixel of darkened border, one of plain border, then the fill.
            // The alphas of fill and border are kept, so a translucent fill gives a translucent
            // panel and an alpha of 0 leaves the middle empty.
            bool edge = dx == 0 || dy == 0;
            bool inner = dx == 1 || dy == 1;
            Col c = edge ? dark(border, 0.5f) : inner ? border : fill;
            // A lighter line along the top row of the fill only. dy is 2 near the bottom as well,
            // which is why y is tested too.
            if (!edge && !inner && dy == 2 && y < h / 2) c = light(fill, 0.15f);
            o.put(x, y, c);
        }
    return o;
}

Img tile(Col base, Col border) {
    Img o(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            Col c = edge ? border : base;
            // The speckles come from fixed arithmetic, not random numbers, so a rerun gives the
            // same tile. At (1, 2), 7 + 26 = 33 divides by 11 and the pixel is darkened. Where
            // both patterns meet, the lighter speck wins because it is tested second.
            if (!edge && ((x * 7 + y * 13) % 11 == 0)) c = dark(base, 0.12f);
            if (!edge && ((x * 5 + y * 3) % 17 == 0)) c = light(base, 0.1f);
            o.put(x, y, c);
        }
    return o;
}

// Marks drawn over tiles, told apart by their shape: white with a dark outline, so they read on
// any ground and under any colour vision.
Img mark(const char* shape) {
    Img o(16, 16);
    // Copied into a string so that the comparisons below look at the text; comparing the pointers
    // would not. A name that matches none of the shapes gives an empty picture.
    const std::string k = shape;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool on = false;
            // The limit of 2.6 just takes in the pixels at (2.5, 0.5) from the centre, at a
            // distance of 2.55, and makes a round dot six pixels across.
            if (k == "dot") on = std::hypot(x - 7.5f, y - 7.5f) < 2.6f;
            if (k == "corners")
                on = (x < 2 || x > 13 || y < 2 || y > 13) &&
                     ((x < 5 || x > 10) && (y < 5 || y > 10));
            if (k == "cross")
                on = (std::abs(x - y) < 2 || std::abs(x + y - 15) < 2) && x > 1 && x < 14;
            if (k == "diamond") {
                // The centre lies between pixels, so this sum is always a whole number. The limits
                // 4.2 and 6.4 therefore pick 5 and 6, a ring two steps thick that leaves the tile
                // visible inside.
                float d = std::abs(x - 7.5f) + std::abs(y - 7.5f);
                on = d > 4.2f && d < 6.4f;
            }
            // Stripes of warning, in a colour of their own as well.
            if (k == "stripes" && (x + y) % 6 < 2 && x > 0 && y > 0 && x < 15 && y < 15)
                o.put(x, y, hex(0xffb040));
            if (on) o.put(x, y, hex(0xffffff));
        }
    // The margin leaves room for the outline of shapes that reach the border, such as the corners.
    // A mark is therefore 18x18, one pixel more on each side than the 16x16 tile it goes over.
    Img t = grow(o, 1);
    outline(t);
    return t;
}

Img tileOf(uint32_t base, uint32_t border) {
    return tile(hex(base), hex(border));
}

// A 3x5 pixel font for the few letters of the title.
const std::map<char, Map> kFont = {
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
};

// Writes s with its top left at (x, y), a font pixel becoming a scale by scale square. Only the
// seven letters in kFont and the space are known; for another character at() throws
// std::out_of_range.
void text(Img& o, const std::string& s, int x, int y, int scale, Col top, Col bottom) {
    for (char ch : s) {
        if (ch == ' ') {
            x += 2 * scale;
            continue;
        }
        const Map& g = kFont.at(ch);
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (g[size_t(gy)][size_t(gx)] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            o.put(x + gx * scale + sx, y + gy * scale + sy,
                                  mix(top, bottom, float(gy * scale + sy) / float(5 * scale)));
        // Three columns of letter and one of gap. At scale 3, TRIAD advances 12 a letter and
        // covers columns 23 to 79 of the title.
        x += 4 * scale;
    }
}

Img title() {
    // Sized for its contents: the triangle ends in row 16, TRIAD covers rows 19 to 33 and TACTICS
    // rows 36 to 45. Moving or enlarging a line has to respect these bounds, as put() silently
    // cuts off the rest.
    Img o(100, 48);
    // A triangle of three gems: the three heroes of a party.
    Col gold = hex(0xf4c430);
    for (int y = 0; y < 16; ++y)
        for (int x = 50 - y; x <= 49 + y; ++x)
            o.put(x, y + 1, y == 15 || x == 50 - y || x == 49 + y ? gold : hex(0x2a1f4a));
    // At radius 2 an orb is 8x8, so these offsets place one at the top and two in the lower
    // corners. They go on after the triangle, which would otherwise cover them.
    Img r = orb(0xe8364a, 2), b = orb(0x3d7bd9, 2), g = orb(0x4cc46a, 2);
    o.draw(r, 47, 4);
    o.draw(b, 40, 10);
    o.draw(g, 54, 10);
    text(o, "TRIAD", 23, 19, 3, hex(0xfff2b0), hex(0xe89a20));
    text(o, "TACTICS", 22, 36, 2, hex(0xd0e4ff), hex(0x7fa8e0));
    Img t = grow(o, 1);
    outline(t);
    return t;
}

Img coin() {
    Img o(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Distance from the centre picks the band: dark rim beyond 4.6, gold beyond 3.4,
            // brighter face inside. The bar and the single glint are painted over the face
            // afterwards.
            float d = std::hypot(x - 5.5f, y - 5.5f);
            if (d > 5.6f) continue;
            o.put(x, y, d > 4.6f ? hex(0xb07818) : d > 3.4f ? hex(0xf4c430) : hex(0xffd84a));
        }
    o.rect(5, 3, 2, 6, hex(0xb07818));
    o.put(3, 3, hex(0xfff4b0));
    return grow(o, 0);
}

// c colours both the triangle and the glyph's B. The triangle points down: its rows shrink from 12
// pixels to 2 while moving from row 9 to row 14. The 10x10 glyph goes on top afterwards and
// overlaps the triangle's first row.
Img cursorArrow(uint32_t c, const Map& glyph) {
    Img o(16, 16);
    // A bouncing marker that floats over the acting combatant.
    for (int y = 0; y < 6; ++y)
        for (int x = y; x < 12 - y; ++x) o.put(x + 2, y + 9, hex(c));
    Img g = fromMap(
        glyph, {{'A', hex(0xfffbe8)}, {'B', hex(c)}, {'W', hex(0x8a5a34)}, {'K', hex(0x201830)}});
    o.draw(g, 3, 0);
    Img t = grow(o, 1);
    outline(t);
    return t;
}

// The first-battle guide's pointer: a broad arrow pointing down at what to touch, light with a
// dark outline so it reads over the board and over the HUD's buttons alike.
Img guidePointer() {
    // The shaft takes rows 0 to 7 and the head rows 8 to 14, narrowing from 14 pixels to 2. The
    // head fills the whole width and the shaft touches the top, so the margin has to come before
    // the outline.
    Img o(14, 16);
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 10; ++x) o.put(x, y, hex(y < 2 ? 0xfff6c8 : 0xffd84a));
    for (int y = 0; y < 7; ++y)
        for (int x = y; x < 14 - y; ++x) o.put(x, y + 8, hex(y < 1 ? 0xfff6c8 : 0xffc020));
    Img t = grow(o, 1);
    outline(t);
    return t;
}

// A 14x14 disc with a darker rim and a 10x10 glyph in its middle, at offset 2. Unlike the spell
// badges, the glyph has no outline here.
Img roleIcon(const Map& glyph, uint32_t bg) {
    Img o(14, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            float d = std::hypot(x - 6.5f, y - 6.5f);
            if (d > 6.8f) continue;
            o.put(x, y, d > 5.8f ? dark(hex(bg), 0.5f) : hex(bg));
        }
    Img g = grow(fromMap(glyph, {{'A', hex(0xfffbe8)},
                                 {'B', hex(0xc8d0e0)},
                                 {'W', hex(0x8a5a34)},
                                 {'K', hex(0x201830)}}),
                 0);
    o.draw(g, 2, 2);
    return o;
}

// Paints from back to front: sky, then the ground column by column, then the sun or moon. kind
// selects 0 trees, 1 tombstones or 2 mountains, and accent colours the trees or stones; mountains
// do not use it.
Img scenery(uint32_t sky, uint32_t ground, uint32_t accent, int kind) {
    Img o(64, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            o.put(x, y, mix(light(hex(sky), 0.3f), hex(sky), float(y) / 36.f));
    for (int x = 0; x < 64; ++x) {
        // Two sine waves of different length keep the skyline from looking regular; it stays
        // within five rows of row 22. Smaller values are higher up.
        int hill = 22 + int(3 * std::sin(x * 0.15f) + 2 * std::sin(x * 0.41f));
        // Replaces the waves with a zigzag: x % 22 of 11 gives the peak in row 14, and 0 gives the
        // valley in row 25. Peaks fall at columns 11, 33 and 55.
        if (kind == 2) hill = 14 + std::abs((x % 22) - 11);  // mountains
        for (int y = hill; y < 36; ++y)
            o.put(x, y, y < hill + 1 ? light(hex(ground), 0.2f) : hex(ground));
        // Objects stand on the skyline of their own column. Columns further right are painted
        // later, so where the ground rises it covers the foot of a stone.
        if (kind == 1 && x % 9 == 3) o.rect(x, hill - 6, 3, 6, hex(accent));  // tombstones
        if (kind == 0 && x % 13 == 6) {                                       // trees
            o.rect(x, hill - 4, 1, 4, hex(0x6a4424));
            o.rect(x - 2, hill - 9, 5, 5, hex(accent));
        }
    }
    // An orb of radius 3 is 10x10, so from row 4 it ends in row 13, just above the highest peak.
    if (kind == 2) o.draw(orb(0xff7a30, 3), 48, 4);
    if (kind == 1) o.draw(orb(0xd8e0ff, 3), 50, 3);
    if (kind == 0) o.draw(orb(0xfff0a0, 3), 8, 3);
    return o;
}

// The home-screen icon: the title's triangle of three gems on the splash's night purple,
// drawn at the size asked. The gems are pixel art scaled by a whole number; the background is
// drawn at the icon's own pixels. A maskable icon fills its square (the phone cuts the shape)
// and keeps the picture inside the middle circle every mask leaves whole.
Img appIcon(int size, bool maskable) {
    // The art fits this frame exactly: the lower gems reach columns 0 and 29. Hence the one-pixel
    // margin before the outline, which makes it 32x30.
    Img art(30, 28);
    Col gold = hex(0xf4c430);
    for (int y = 0; y <= 20; ++y) {
        // Integer division widens the triangle by 13 pixels a side over 20 rows. Rows 0 and 1 give
        // half 0, where the loop runs from 15 to 14 and draws nothing; row 20 spans columns 2 to
        // 27.
        int half = y * 13 / 20;
        for (int x = 15 - half; x <= 14 + half; ++x)
            art.put(x, y + 4, y == 20 || x == 15 - half || x == 14 + half ? gold : hex(0x5a4490));
    }
    art.draw(orb(0xe8364a, 3), 10, 0);
    art.draw(orb(0x3d7bd9, 3), 0, 17);
    art.draw(orb(0x4cc46a, 3), 20, 17);
    Img a = grow(art, 1);
    outline(a);

    Img o(size, size);
    // A radius of 0 turns the rounding off, so a maskable icon keeps its full square.
    const float radius = maskable ? 0 : size * 0.18f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rounded corners: the distance past the corner circle's edge fades the pixel.
            float dx = std::max(0.f, std::max(radius - (x + 0.5f), (x + 0.5f) - (size - radius)));
            // Measured from pixel centres, hence the 0.5. dx and dy are above 0 only inside the
            // corner squares; along the straight sides one of them is 0, so nothing there is cut.
            float dy = std::max(0.f, std::max(radius - (y + 0.5f), (y + 0.5f) - (size - radius)));
            // How far the pixel lies past the rounded edge, shifted by half a pixel: 0 or less is
            // fully inside, 1 or more fully outside. A value of 0.25 gives alpha 191, which
            // smooths the curve.
            float out = radius > 0 ? std::hypot(dx, dy) - radius + 0.5f : 0;
            if (out >= 1) continue;
            Col c = mix(hex(0x3a2a66), hex(0x100d1a), float(y) / float(size));
            c.a = clamp8(255 * std::min(1.f, 1 - out));
            o.put(x, y, c);
        }
    // The largest whole factor that fits the allowed share of the width. For 192, 138 / 32 gives
    // 4, or 107 / 32 gives 3 when maskable. For 32, 23 / 32 would be 0, so the lower limit of 1
    // keeps the picture visible, filling the full width.
    const int k = std::max(1, int(size * (maskable ? 0.56f : 0.72f)) / a.w);
    // Centres the enlarged art: at 192 with factor 4 it is 128x120 and starts at (32, 36).
    const int ox = (size - a.w * k) / 2, oy = (size - a.h * k) / 2;
    for (int y = 0; y < a.h * k; ++y)
        for (int x = 0; x < a.w * k; ++x) o.put(ox + x, oy + y, a.get(x / k, y / k));
    return o;
}

}  // namespace

// Draws and saves the whole set in a fixed order, then the app icons and the contact sheet if
// asked. Wrong arguments return 2 before a picture is written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_sprites OUT_DIR [--sheet FILE.png] [--app-icons DIR]\n");
        return 2;
    }
    g_out = argv[1];
    std::string sheet, icons;
    // Options come as a flag followed by its value, so the loop moves two at a time. Given twice,
    // the later value wins.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--sheet")
            sheet = argv[i + 1];
        else if (flag == "--app-icons")
            icons = argv[i + 1];
        else {
            std::fprintf(stderr, "make_sprites: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Enlargement for figures and for smaller pictures: an 18-pixel figure becomes 108 pixels
    // wide, a 22-pixel portrait 88.
    const int kFig = 6, kIcon = 4;

    // Heroes: archetype, then colours that tell them apart.
    struct HeroArt {
        // Becomes part of the file names: bram gives hero_bram.png and icon_hero_bram.png. Two
        // equal slugs would overwrite each other's files.
        const char* slug;
        const Map* map;
        Pal pal;
        // Index into kRarity, so it has to stay between 0 and 3; it is not checked.
        int rarity;
    };
    const HeroArt heroes[] = {
        {"bram", &kKnight, humanPal(0x3c6fc4, 0xc8442e, 0xf2c29a, 0x7a4a22), 0},
        {"lyra", &kMage, humanPal(0xd04848, 0xf4c430, 0xf6d2b0, 0xf08a24, 0xb8c0cc, 0xffb030), 0},
        {"tobin", &kCleric, humanPal(0xe8e4d8, 0x4a8ad8, 0xd8a070, 0x5a3a20), 0},
        {"wren", &kArcher, humanPal(0x3f8a3a, 0x6d4a2a, 0xf2c29a, 0xc89040), 0},
        {"garrick", &kKnight, humanPal(0x707a88, 0x2f8a5a, 0xc08860, 0x2a1a10, 0x9aa4b4), 1},
        {"sela", &kRogue, humanPal(0x4a3a6a, 0x2a2a3a, 0xf0c8a8, 0x1a1a1a, 0xd0d8e0, 0xe85050), 1},
        {"mirela", &kCleric, humanPal(0x4f9a48, 0xa86a2a, 0xf6d2b0, 0xc04a1a), 1},
        {"kael", &kMage, humanPal(0x2a3a8a, 0x7fe6ff, 0xd8a878, 0x1a1a2a, 0xb8c0cc, 0x8ad8ff), 2},
        {"thorne", &kKnight, humanPal(0xe8e0c8, 0xe8b030, 0xc89070, 0x3a2a1a, 0xf0d890), 2},
        {"isolde", &kCleric, humanPal(0xfaf6ec, 0xf4c430, 0xf6d8c0, 0xf8e090), 2},
        {"aurelion", &kMage, humanPal(0x6a2a9a, 0xf4c430, 0xf0d0b0, 0xe8e8f0, 0xb8c0cc, 0xd080ff),
         3},
        {"valka", &kValkyrie, humanPal(0xc8d4e8, 0x3a6ab8, 0xf2c8a8, 0xf0d060, 0xe0e8f0), 3},
    };
    for (const HeroArt& h : heroes) {
        Img f = figure({h.map, h.pal, false});
        save(std::string("hero_") + h.slug, f, kFig);
        save(std::string("icon_hero_") + h.slug, portrait(f, kRarity[h.rarity]), kIcon);
    }

    // Palette for the creature maps, whose main letters are A, B, X and S; the rest is fixed. A 0
    // in the table below fills the place of a letter that the creature's map does not contain.
    auto crea = [](uint32_t a, uint32_t b = 0xf0f0f0, uint32_t x = 0xff4040,
                   uint32_t s = 0xf0c8a0) {
        return Pal{{'A', hex(a)},        {'B', hex(b)},        {'X', hex(x)},
                   {'S', hex(s)},        {'E', hex(0x201830)}, {'K', hex(0x201830)},
                   {'G', hex(0xf4c430)}, {'M', hex(0xb8c0cc)}, {'W', hex(0x8a5a34)},
                   {'H', hex(0x3a2a1a)}};
    };
    struct EnemyArt {
        const char* slug;
        Figure fig;
        int rarity;
    };
    // Humanoid enemies reuse the hero maps through humanPal(). The goblin archer and shaman pass
    // 0x6aa83a as skin, the body colour of the plain goblin, so they read as the same people. A
    // trailing true adds the crown.
    const EnemyArt enemies[] = {
        {"green_slime", {&kSlime, crea(0x5cc84a)}, 0},
        {"blue_slime", {&kSlime, crea(0x4a8ae8)}, 0},
        {"giant_rat", {&kRat, crea(0x8a7a6a, 0xe8a0a0, 0, 0xe8a0a0)}, 0},
        {"cave_bat", {&kBat, crea(0x5a4a6a, 0, 0, 0)}, 0},
        {"goblin", {&kGoblin, crea(0x6aa83a, 0x8a5a34)}, 0},
        {"goblin_archer", {&kArcher, humanPal(0x4a6a2a, 0x6d4a2a, 0x6aa83a, 0x3a2a1a)}, 0},
        {"grey_wolf", {&kWolf, crea(0x8a8a98, 0xe8e8f0)}, 0},
        {"goblin_shaman",
         {&kMage, humanPal(0x8a3a2a, 0xe8c050, 0x6aa83a, 0x2a1a10, 0xb8c0cc, 0x60ff80)},
         1},
        {"forest_spider", {&kSpider, crea(0x3a5a2a, 0xe8d040, 0xff3030)}, 0},
        {"sporecap", {&kMushroom, crea(0xc83a6a, 0xf8f0e0, 0, 0xe8dcc0)}, 0},
        {"wild_boar", {&kBoar, crea(0x7a4a2a, 0x3a2a1a, 0, 0xf0e8d0)}, 0},
        {"bandit",
         {&kRogue, humanPal(0x7a2a2a, 0x4a3a2a, 0xd8a878, 0x2a1a10, 0xb8c0cc, 0xffd040)},
         0},
        {"dire_wolf", {&kWolf, crea(0x3a3a4a, 0x9a9aaa)}, 1},
        {"bandit_archer", {&kArcher, humanPal(0x6a2a2a, 0x4a3a2a, 0xd8a878, 0xc04a1a)}, 0},
        {"goblin_chief", {&kGoblin, crea(0x4a8a2a, 0xb03a2a)}, 1},
        {"slime_queen", {&kSlime, crea(0xd860c8), true}, 1},
        {"goblin_king", {&kGoblin, crea(0x3a7a2a, 0x8a2ab0), true}, 2},
        {"skeleton", {&kSkeleton, crea(0xe8e4d0, 0, 0xff5030)}, 0},
        {"skeleton_archer", {&kSkeleton, crea(0xd8d0b8, 0, 0x60c0ff)}, 0},
        {"zombie", {&kOrc, humanPal(0x4a6a8a, 0x5a4a3a, 0x8aa878, 0x3a3a2a)}, 0},
        {"ghost", {&kGhost, crea(0xd8e8f8, 0, 0x60a0ff)}, 0},
        {"vampire_bat", {&kBat, crea(0x8a2a3a, 0, 0, 0)}, 0},
        {"necromancer",
         {&kMage, humanPal(0x2a2a3a, 0x8a2ab0, 0xc8c0b0, 0xe8e8e8, 0xb8c0cc, 0x70ff70)},
         1},
        {"ghoul", {&kGoblin, crea(0x7a8a6a, 0x4a3a4a)}, 0},
        {"wraith", {&kGhost, crea(0x6a5a8a, 0, 0xff4080)}, 1},
        {"bone_knight", {&kKnight, humanPal(0x3a3a4a, 0x6a2a8a, 0xe8e4d0, 0xe8e4d0, 0x8a8a9a)}, 1},
        {"banshee", {&kGhost, crea(0xa8f0d8, 0, 0xffffff)}, 1},
        {"lich_acolyte", {&kCleric, humanPal(0x3a2a4a, 0x70ff70, 0xc8c0b0, 0x2a2a2a)}, 1},
        {"lich_lord",
         {&kMage, humanPal(0x1a1a2a, 0x70ff70, 0xd8d4c0, 0xe8e8e8, 0xb8c0cc, 0x70ff70), true},
         2},
        {"orc_warrior", {&kOrc, humanPal(0x5a8a3a, 0x7a4a2a, 0xd8a878, 0x1a1a1a)}, 0},
        {"orc_shaman", {&kOrc, humanPal(0x5a8a3a, 0x3a5ab0, 0xd8a878, 0xe8e8e8, 0xb8c0cc)}, 1},
        {"stone_golem", {&kGolem, crea(0x8a8478, 0x5ac8e8, 0x5ac8e8)}, 1},
        {"fire_imp", {&kImp, crea(0xe84a2a, 0x8a2a2a)}, 0},
        {"wyvern", {&kDragon, crea(0x3a8a6a, 0x2a5a4a, 0, 0xd8d090)}, 1},
        {"frost_golem", {&kGolem, crea(0x9ad8f0, 0x3a6ab8, 0x3a6ab8)}, 1},
        {"orc_warlord",
         {&kOrc, humanPal(0x3a6a2a, 0x8a1a1a, 0xd8a878, 0x1a1a1a, 0xd8b040), true},
         2},
        {"red_dragon", {&kDragon, crea(0xc83a2a, 0xe8a030, 0, 0xf0d080), true}, 3},
    };
    for (const EnemyArt& e : enemies) {
        Img f = figure(e.fig);
        // Same steps as for the heroes, except that the portrait's background is darkened by 0.35,
        // which tells an enemy's icon from a hero's of the same rarity.
        save(std::string("enemy_") + e.slug, f, kFig);
        save(std::string("icon_enemy_") + e.slug, portrait(f, dark(kRarity[e.rarity], 0.35f)),
             kIcon);
    }

    // Items.
    struct ItemArt {
        const char* slug;
        Img img;
    };
    // The pictures are drawn while this table is built; the loop after it only saves them. The
    // greater potions keep the colours of the small ones and change only the bottle.
    const ItemArt items[] = {
        {"health_potion", item(kPotion, 0xe8364a)},
        {"mana_potion", item(kPotion, 0x3a7ae8)},
        {"greater_health_potion", item(kFlask, 0xe8364a)},
        {"greater_mana_potion", item(kFlask, 0x3a7ae8)},
        {"herbal_tonic", item(kVial, 0x5cc84a)},
        {"lucky_clover", item(kClover, 0x4cc46a)},
        {"falcon_eye", item(kEye, 0, 0, 0xe8a020)},
        {"assassin_mark", item(kDagger, 0, 0, 0xe8364a)},
        {"iron_ring", item(kRing, 0, 0, 0x9aa4b4)},
        {"warrior_band", item(kRing, 0, 0, 0xe8364a)},
        {"titan_gauntlet", item(kGauntlet, 0, 0, 0x9a4fd6)},
        {"leather_charm", item(kCharm, 0x9a6a3a)},
        {"steel_amulet", item(kAmulet, 0, 0, 0x9aa4b4)},
        {"dragon_scale", item(kScale, 0xc83a2a, 0xe8a030)},
        {"rabbit_foot", item(kFoot, 0xe8e0d0, 0, 0xe8364a)},
        {"sapphire_ring", item(kRing, 0, 0, 0x3a7ae8)},
        {"guardian_idol", item(kIdol, 0x6a9a8a, 0, 0x7fe6ff)},
        {"phoenix_feather", item(kFeather, 0xf08a24, 0xf4c430)},
        {"ancient_crown", item(kCrownItem, 0, 0, 0x4cc46a)},
        {"heart_of_the_mountain", item(kHeart, 0xd03a6a, 0, 0xffffff)},
        {"ember_stone", item(kGem, 0xf06a24)},
        {"royal_elixir", item(kFlask, 0xf4c430)},
    };
    for (const ItemArt& it : items) save(std::string("item_") + it.slug, it.img, kIcon);

    // Spells: icon and effect. Badge colours by kind.
    const uint32_t kThrow = 0xb8402a, kBlow = 0x5a6478, kShield = 0x2a5ab0, kHeal = 0x2a8a4a;
    // Chooses the drawing function in the loop below. Sparkle is the final else there, so a value
    // added here without a branch of its own would be drawn as sparkles.
    enum Fx { Orb, Arrow, Slash, Bubble, Sparkle };
    struct SpellArt {
        const char* slug;
        const Map* glyph;
        // Badge background, then the colours of the glyph's A and B.
        uint32_t bg, a, b;
        Fx fx;
        // Colour of the effect picture, independent of the icon. For an Arrow it colours only the
        // head, as the shaft is the same brown for each of them.
        uint32_t fxc;
    };
    const SpellArt spells[] = {
        {"fireball", &kGFlame, kThrow, 0xf06a24, 0xffd040, Orb, 0xf06a24},
        {"frost_shard", &kGFlake, kThrow, 0x9ae8ff, 0xffffff, Orb, 0x7fd8ff},
        {"arcane_bolt", &kGStar, kThrow, 0xd080ff, 0xffffff, Orb, 0xb060ff},
        {"sword_strike", &kGSword, kBlow, 0xe8eef8, 0xf4c430, Slash, 0xe8eef8},
        {"shield_bash", &kGShield, kBlow, 0xb8c0cc, 0x3a6ab8, Slash, 0xb8c0cc},
        {"holy_smite", &kGStar, kBlow, 0xffe070, 0xffffff, Slash, 0xffe070},
        {"iron_ward", &kGShield, kShield, 0xb8c0cc, 0x5a6478, Bubble, 0x9ab8e0},
        {"divine_aegis", &kGShield, kShield, 0xf4c430, 0xfff0b0, Bubble, 0xf4d060},
        {"mend", &kGCross, kHeal, 0x6ae070, 0xffffff, Sparkle, 0x6ae070},
        {"renewal", &kGLeaf, kHeal, 0x8ae050, 0xffffff, Sparkle, 0xa8f060},
        {"arrow_shot", &kGArrow, kThrow, 0xe8eef8, 0x8a5a34, Arrow, 0x8a5a34},
        {"piercing_arrow", &kGArrow, kThrow, 0x9ae8ff, 0xb8c0cc, Arrow, 0x5a6478},
        {"backstab", &kGSword, kBlow, 0xe85050, 0x2a2a3a, Slash, 0xe85050},
        {"lightning", &kGBolt, kThrow, 0xfff070, 0xffffff, Orb, 0xfff070},
        {"meteor", &kGFlame, kThrow, 0xff4020, 0xf4c430, Orb, 0xff5020},
        {"cleave", &kGSword, kBlow, 0xf0a040, 0x8a5a34, Slash, 0xf0c080},
        {"radiant_heal", &kGCross, kHeal, 0xffe070, 0xffffff, Sparkle, 0xffe070},
        {"bulwark", &kGShield, kShield, 0x7fd8ff, 0x2a5ab0, Bubble, 0x60b8ff},
        {"throwing_knives", &kGSword, kThrow, 0xd0d8e0, 0x2a2a3a, Arrow, 0xd0d8e0},
        {"thorn_whip", &kGLeaf, kThrow, 0x4cc46a, 0x8a5a34, Orb, 0x4cc46a},
        {"holy_light", &kGStar, kThrow, 0xffe070, 0xffffff, Orb, 0xfff0a0},
        {"valkyrie_strike", &kGArrow, kBlow, 0xf4c430, 0xe8eef8, Slash, 0xf4d060},
        {"slime_spit", &kGOrb, kThrow, 0x5cc84a, 0x8ae070, Orb, 0x5cc84a},
        {"bite", &kGFang, kBlow, 0xe8e4d0, 0xe8364a, Slash, 0xe8364a},
        {"claw", &kGFang, kBlow, 0xd8d0c0, 0x8a5a34, Slash, 0xe8e0d0},
        {"dark_bolt", &kGOrb, kThrow, 0x2a1a4a, 0x8a40d0, Orb, 0x8a40d0},
        {"bone_arrow", &kGArrow, kThrow, 0xe8e4d0, 0xc8c0a8, Arrow, 0xe8e4d0},
        {"club_smash", &kGFist, kBlow, 0x8a5a34, 0x6a4424, Slash, 0xc89060},
        {"fire_breath", &kGFlame, kThrow, 0xff8030, 0xffe060, Orb, 0xff6a20},
        {"stone_fist", &kGFist, kBlow, 0x9a948a, 0x6a645a, Slash, 0xb8b0a0},
        {"shadow_orb", &kGSkull, kThrow, 0xb080e0, 0x2a1a3a, Orb, 0x6a30a0},
        {"crushing_blow", &kGFist, kBlow, 0xe85050, 0x8a2a2a, Slash, 0xff7060},
        {"spore_cloud", &kGOrb, kThrow, 0xa8c040, 0xe8f080, Orb, 0xa8c040},
    };
    // Writes two files a spell, such as spell_fireball.png for the badge and fx_fireball.png for
    // the effect.
    for (const SpellArt& s : spells) {
        save(std::string("spell_") + s.slug, spellIcon(*s.glyph, s.bg, s.a, s.b), kIcon);
        Img fx = s.fx == Orb      ? orb(s.fxc, 4)
                 : s.fx == Arrow  ? arrowFx(0x8a5a34, s.fxc)
                 : s.fx == Slash  ? slash(s.fxc)
                 : s.fx == Bubble ? bubble(s.fxc)
                                  : sparkles(s.fxc);
        save(std::string("fx_") + s.slug, fx, kIcon);
    }
    const std::pair<const char*, uint32_t> bursts[] = {
        {"fire", 0xf06a24},   {"frost", 0x7fd8ff}, {"arcane", 0xb060ff}, {"dark", 0x6a30a0},
        {"nature", 0x5cc84a}, {"holy", 0xffe070},  {"hit", 0xe8eef8}};
    for (auto [n, c] : bursts) save(std::string("fx_explosion_") + n, burst(c), kIcon);

    // Interface.
    save("title_logo", title(), 5);
    save("tile_normal", tile(hex(0x6a8a4a), hex(0x4a6a34)), 4);
    save("tile_selected", tile(hex(0xe8e0a0), hex(0xf4c430)), 4);
    save("tile_valid", tile(hex(0x8ae070), hex(0x4cc46a)), 4);
    save("tile_invalid", tile(hex(0xe86a5a), hex(0xb03a2a)), 4);
    // The board of each map section but the meadows, whose grass is tile_normal.
    save("tile_crypt", tileOf(0x5a5a66, 0x3a3a46), 4);
    save("tile_peaks", tileOf(0x8a6a52, 0x5a4232), 4);
    save("mark_move", mark("dot"), 4);
    save("mark_picked", mark("corners"), 4);
    save("mark_refused", mark("cross"), 4);
    save("mark_reach", mark("diamond"), 4);
    save("mark_danger", mark("stripes"), 4);
    save("cursor_move", cursorArrow(0x4cc46a, kGArrow), 4);
    save("cursor_cast", cursorArrow(0xb060ff, kGStar), 4);
    save("cursor_pass", cursorArrow(0xe8c050, kGOrb), 4);
    save("cursor_item", cursorArrow(0xe8364a, kGCross), 4);
    save("guide_pointer", guidePointer(), 4);
    save("slot_empty", panel(18, 18, hex(0x2a2238), hex(0x4a3e5a), 3), 4);
    {
        // The figure from item() is 18x18, the same as the slot, so it goes on at (0, 0). Its
        // empty pixels let the slot show through.
        Img nobody = panel(18, 18, hex(0x2a2238), hex(0x4a3e5a), 3);
        nobody.draw(item(kNobody, 0x8a7aa8), 0, 0);
        save("avatar_empty", nobody, 4);
    }
    save("slot_inventory", panel(18, 18, hex(0x1e1a2a), hex(0x3a3248), 3), 4);
    // The alphas of 140 and 160 survive panel()'s shading, so this slot stays see-through in the
    // saved file.
    save("buff_empty", panel(12, 12, hex(0x1e1a2a, 140), hex(0x3a3248, 160), 2), 4);
    save("coin", coin(), 4);
    save("gem", item(kGem, 0x3ad0e8), 4);
    save("crystal", item(kGem, 0xb060ff), 4);
    save("role_dps", roleIcon(kGSword, 0xb8402a), 4);
    save("role_tank", roleIcon(kGShield, 0x2a5ab0), 4);
    save("role_heal", roleIcon(kGCross, 0x2a8a4a), 4);
    const char* rarityNames[4] = {"common", "rare", "epic", "legendary"};
    for (int i = 0; i < 4; ++i) {
        // 22x22 like a portrait, in the same rarity colour. The inside is written straight into
        // px, because put() ignores transparent colours and could not clear anything.
        Img f = panel(22, 22, Col{0, 0, 0, 0}, kRarity[i], 3);
        // Only the frame: clear the inside so a portrait shows through.
        for (int y = 2; y < 20; ++y)
            for (int x = 2; x < 20; ++x) f.px[size_t(y * 22 + x)] = Col{};
        save(std::string("frame_") + rarityNames[i], f, 4);
    }
    save("button", panel(40, 14, hex(0x3d7bd9), hex(0x8ab8ff), 3), 4);
    save("button_pressed", panel(40, 14, hex(0x2a5ab0), hex(0x5a8ae0), 3), 4);
    save("button_red", panel(40, 14, hex(0xc0402e), hex(0xf08060), 3), 4);
    save("button_green", panel(40, 14, hex(0x3a9a4a), hex(0x8ae070), 3), 4);
    save("panel", panel(48, 48, hex(0x2a2238, 235), hex(0x8a7aa8), 4), 4);
    save("frame_window", panel(48, 48, hex(0x3a3050), hex(0xe8c050), 4), 4);
    // The four bars share size and radius, so a filled one laid over the background matches its
    // outline exactly. Six rows leave two for the fill, and the upper one is the highlight.
    save("bar_back", panel(40, 6, hex(0x1a1424), hex(0x3a3248), 2), 4);
    save("bar_health", panel(40, 6, hex(0xe8364a), hex(0xff8a8a), 2), 4);
    save("bar_mana", panel(40, 6, hex(0x3a7ae8), hex(0x8ab8ff), 2), 4);
    save("bar_exp", panel(40, 6, hex(0xe8c050), hex(0xfff0a0), 2), 4);
    {
        // The shackle is a block with its middle columns 4 to 7 left out from row 2 down. The body
        // starts in row 6, right where the shackle ends, and reaches the last row, so the margin
        // is needed before the outline.
        Img lock(12, 14);
        for (int y = 0; y < 6; ++y)
            for (int x = 2; x < 10; ++x)
                if (x < 4 || x > 7 || y < 2) lock.put(x, y, hex(0xb8c0cc));
        lock.rect(1, 6, 10, 8, hex(0xe8c050));
        lock.rect(5, 8, 2, 3, hex(0x3a2a1a));
        Img l = grow(lock, 1);
        rim(l);
        outline(l);
        save("lock", l, 4);
    }
    {
        // The settings button's gear: a toothed ring round a hole.
        Img gear(14, 14);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const float dx = float(x) - 6.5f, dy = float(y) - 6.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Cuts the full turn into twelve sectors of 30 degrees and keeps whether the
                // number is even. Adding pi first makes the angle positive, from 0 up to a full
                // turn.
                const int sector =
                    int(std::floor((std::atan2(dy, dx) + 3.14159265f) / (2 * 3.14159265f) * 12)) %
                    2;
                // The ring is solid from 2.2 to 4.4; beyond it only even sectors are filled, which
                // gives six teeth. Pixel (13, 7) is 6.52 from the centre in sector 6, so it
                // belongs to a tooth. The hole stays empty and gets an outline on its inside too.
                if ((r >= 2.2f && r <= 4.4f) || (r > 4.4f && r <= 6.6f && sector == 0))
                    gear.put(x, y, hex(0xd8dce6));
            }
        Img g = grow(gear, 1);
        rim(g);
        outline(g);
        save("gear", g, 4);
    }
    // The last argument picks the landscape and must agree with the colours: 0 trees for the
    // meadows, 1 tombstones for the crypt, 2 mountains for the peaks.
    save("map_meadows", scenery(0x7fb8f0, 0x4a8a3a, 0x2f6a2a, 0), 4);
    save("map_crypt", scenery(0x2a2a4a, 0x3a3a3a, 0x8a8a9a, 1), 4);
    save("map_peaks", scenery(0xe8906a, 0x6a4a3a, 0x3a2a2a, 2), 4);

    if (!icons.empty()) {
        // The sizes phones and browsers ask for: Android's launcher and install screen (192,
        // 512, maskable), iOS's home screen (180) and the tab (32).
        std::string keep = g_out;
        const size_t sheetSize = g_sheet.size();  // the sheet shows the game's pictures only
        // save() takes its directory from g_out, so it is switched for these files and put back
        // below.
        g_out = icons;
        // Scale 1, because appIcon() already draws at the final size and enlarges the gems itself.
        save("icon-192", appIcon(192, false), 1);
        save("icon-512", appIcon(512, false), 1);
        save("icon-maskable-192", appIcon(192, true), 1);
        save("icon-maskable-512", appIcon(512, true), 1);
        // Asks for the maskable form to get a full opaque square: iOS rounds the corners itself.
        save("apple-touch-icon", appIcon(180, true), 1);
        save("favicon-32", appIcon(32, false), 1);
        g_out = keep;
        // save() has added the icons to g_sheet as well. Cutting the list back to its earlier
        // length leaves the pictures saved before them in place.
        g_sheet.erase(g_sheet.begin() + long(sheetSize), g_sheet.end());
    }

    if (!sheet.empty()) {
        // Contact sheet for review: every picture at 3x on a dark grid, in order.
        const int cell = 26 * 3, cols = 16;
        // Rounds up so that a last row that is not full still gets its space: 17 pictures need (17
        // + 15) / 16 = 2 rows.
        int rows = int((g_sheet.size() + cols - 1) / cols);
        // Laid out at the unscaled size, 26 pixels a cell and 416 across; the enlargement by 3
        // comes when the surface is filled.
        Img s(cols * cell / 3, rows * cell / 3);
        // Written directly to set an opaque ground, over which put() then blends the translucent
        // pictures.
        for (auto& p : s.px) p = hex(0x24202c);
        for (size_t i = 0; i < g_sheet.size(); ++i) {
            const Img& im = g_sheet[i].second;
            int cx = int(i % cols) * 26, cy = int(i / cols) * 26;
            // Large pictures are shown shrunk by taking every other pixel.
            int step = std::max(1, std::max(im.w, im.h) / 24 + (std::max(im.w, im.h) > 24 ? 1 : 0));
            for (int y = 0; y < im.h / step; ++y)
                for (int x = 0; x < im.w / step; ++x)
                    s.put(cx + 1 + x, cy + 1 + y, im.get(x * step, y * step));
        }
        std::string keep = g_out;
        g_out = ".";
        g_sheet.clear();
        SDL_Surface* surf = nullptr;
        (void)surf;
        std::string path = sheet;
        Img big = s;
        SDL_Surface* o =
            SDL_CreateRGBSurfaceWithFormat(0, big.w * 3, big.h * 3, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<uint8_t*>(o->pixels);
        for (int y = 0; y < o->h; ++y)
            for (int x = 0; x < o->w; ++x) {
                // The same enlargement by integer division as in save(), with a fixed factor of 3.
                Col c = big.get(x / 3, y / 3);
                uint8_t* d = px + y * o->pitch + x * 4;
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = 255;
            }
        IMG_SavePNG(o, path.c_str());
        SDL_FreeSurface(o);
        g_out = keep;
    }
    return 0;
}
