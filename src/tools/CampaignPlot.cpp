// `--plot`: the campaign's curve drawn into a PNG with SDL's surfaces and the game's own PNG
// writer; the labels in DejaVu Sans through SDL_ttf when the font is there.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "front/render/Png.h"
#include "tools/Campaign.h"

namespace tools {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Sizes are in pixels. A panel takes kPanel rows, and panel() keeps 60 of them for the labels
// under the axis, which leaves 320 for the plot.
constexpr int kWidth = 1200, kPanel = 380, kTop = 50, kLeft = 80, kRight = 30;

// Owns the surface and, when it could be opened, the font, and releases both in the destructor.
// Colours are given as 0xRRGGBB.
class Canvas {
public:
    Canvas(int w, int h) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        // Throwing here leaves nothing to release, and the destructor does not run for a
        // half-built object.
        if (!m_surface) throw std::runtime_error(fmt::format("no surface: {}", SDL_GetError()));
        // Without the font the picture is drawn without its labels.
        if (TTF_WasInit() || TTF_Init() == 0) m_font = TTF_OpenFont(kFont, 15);
        fill({0, 0, w, h}, 0xffffff);
    }
    ~Canvas() {
        if (m_font) TTF_CloseFont(m_font);
        SDL_FreeSurface(m_surface);
    }
    void fill(SDL_Rect r, uint32_t rgb) {
        SDL_FillRect(
            m_surface, &r,
            SDL_MapRGB(m_surface->format, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
    }
    // A line of `width` pixels, drawn as squares along it.
    void line(double x0, double y0, double x1, double y1, uint32_t rgb, int width) {
        // Taking the longer of the two distances keeps neighbouring squares at most a pixel apart
        // on both axes, so the line has no gaps. The added 1 keeps the division below valid when
        // both ends are the same point.
        const double steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        for (int i = 0; i <= int(steps); ++i) {
            const double t = i / steps;
            fill({int(x0 + (x1 - x0) * t) - width / 2, int(y0 + (y1 - y0) * t) - width / 2, width,
                  width},
                 rgb);
        }
    }
    // Here y is the label's vertical middle, and x its left edge, or its right edge when `right`
    // is set. A label that cannot be rendered is left out without an error.
    void text(const std::string& s, int x, int y, uint32_t rgb, bool right = false) {
        if (!m_font) return;
        SDL_Color c{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
        SDL_Surface* t = TTF_RenderUTF8_Blended(m_font, s.c_str(), c);
        if (!t) return;
        SDL_Rect at{right ? x - t->w : x, y - t->h / 2, t->w, t->h};
        SDL_BlitSurface(t, nullptr, m_surface, &at);
        SDL_FreeSurface(t);
    }
    void save(const std::string& path) {
        // writePng answers with the reason it failed, and an empty text means the file was
        // written.
        std::string why = front::writePng(path, m_surface);
        if (!why.empty()) throw std::runtime_error(why);
    }

private:
    SDL_Surface* m_surface = nullptr;
    TTF_Font* m_font = nullptr;
};

// What one panel shows: the spread at index l belongs to level l, and its values may be infinite.
struct Series {
    std::string title, unit;
    std::vector<Spread> levels;
};

// Rounds a fifth of `top` up to 1, 2, 5 or 10 times a power of ten. For 37 the raw step is 7.4 and
// the power 1, so the step is 10; for 12 it is 2.4, which gives 5.
double niceStep(double top) {
    const double raw = top / 5, mag = std::pow(10.0, std::floor(std::log10(std::max(raw, 1e-9))));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    // The loop finds a step for ordinary values, since raw lies below ten times mag; this catches
    // a rounding error in the logarithm.
    return 10 * mag;
}

// `top` is the upper edge of the plot area, and the title and unit are written 22 pixels above it.
void panel(Canvas& c, const Series& s, int top, int levels) {
    const int left = kLeft, right = kWidth - kRight, bottom = top + kPanel - 60;
    // Starting at 1 keeps the scale above zero when no level has a finite value. Infinite values
    // are passed over because they would leave no usable scale.
    double most = 1;
    for (const Spread& sp : s.levels)
        for (double v : {sp.median, sp.high})
            if (std::isfinite(v)) most = std::max(most, v);
    // The axis ends on a whole step: 37 with a step of 10 gives a ceiling of 40.
    const double step = niceStep(most), ceiling = std::ceil(most / step) * step;
    // Pixel rows grow downwards, so the value is subtracted from the bottom. With the plot from 80
    // to 400 and a ceiling of 40, the value 20 lands on row 240.
    auto yOf = [&](double v) { return bottom - (bottom - top) * std::min(v, ceiling) / ceiling; };
    auto xOf = [&](int l) { return left + (right - left) * (l + 0.5) / std::max(levels, 1); };
    c.text(s.title, left, top - 22, 0x202020);
    // The small tolerance keeps the topmost grid line when repeated adding of a fractional step
    // overshoots the ceiling slightly.
    for (double v = 0; v <= ceiling + 1e-9; v += step) {
        c.fill({left, int(yOf(v)), right - left, 1}, 0xdddddd);
        c.text(fmt::format("{:g}", v), left - 8, int(yOf(v)), 0x404040, true);
    }
    c.fill({left, bottom, right - left, 2}, 0x404040);
    c.fill({left, top, 2, bottom - top}, 0x404040);
    double lastX = 0, lastY = 0;
    bool have = false;
    for (int l = 0; l < levels && l < int(s.levels.size()); ++l) {
        const Spread& sp = s.levels[size_t(l)];
        const double x = xOf(l);
        c.text(std::to_string(l), int(x) - 4, bottom + 14, 0x404040);
        // The spread: a bar from the 10th to the 90th percentile; one that never came reaches
        // the top, drawn in red.
        const bool endless = !std::isfinite(sp.high);
        const double low = std::isfinite(sp.low) ? sp.low : ceiling;
        const double high = endless ? ceiling : sp.high;
        // A spread whose ends coincide would have no height, so the bar is at least two pixels
        // tall.
        c.fill({int(x) - 9, int(yOf(high)), 18, std::max(2, int(yOf(low) - yOf(high)))},
               endless ? 0xf0b0b0 : 0xb8cff0);
        // Without a finite median there is no point to mark, and clearing `have` breaks the curve,
        // so the next point is not joined across the gap.
        if (!std::isfinite(sp.median)) {
            have = false;
            continue;
        }
        const double y = yOf(sp.median);
        if (have) c.line(lastX, lastY, x, y, 0x1f4e9a, 3);
        c.fill({int(x) - 5, int(y) - 5, 11, 11}, 0x1f4e9a);
        lastX = x;
        lastY = y;
        have = true;
    }
    c.text("level", right - 40, bottom + 34, 0x404040);
    c.text(s.unit, left - 70, top - 22, 0x404040);
}

}  // namespace

void plotCampaign(const CampaignReport& report, const std::string& path) {
    size_t levels = 0;
    for (const auto& run : report.runs) levels = std::max(levels, run.levels.size());
    Series battles{
        "Battles from a new game to each level's first win (median, 10th to 90th "
        "percentile)",
        "battles",
        {}},
        minutes{"Minutes of play to each level's first win", "minutes", {}};
    for (size_t l = 0; l < levels; ++l) {
        std::vector<double> b, m;
        for (const auto& run : report.runs) {
            // A level with no win, or one beyond the end of a run's list, counts as infinite
            // instead of 0, which would look like an instant win. If 2 of 8 campaigns never win
            // it, the 90th percentile is the 8th value and so infinite, while the median, the 4th,
            // stays finite.
            const bool won = l < run.levels.size() && run.levels[l].battles > 0;
            b.push_back(won ? run.levels[l].battles : std::numeric_limits<double>::infinity());
            m.push_back(won ? run.levels[l].minutes : std::numeric_limits<double>::infinity());
        }
        battles.levels.push_back(spreadOf(b));
        minutes.levels.push_back(spreadOf(m));
    }
    const CampaignOptions& o = report.options;
    // The height comes to 830: the plots span rows 80 to 400 and 460 to 780, and the lower panel's
    // \"level\" label sits around row 814.
    Canvas c(kWidth, 2 * kPanel + kTop + 20);
    c.text(
        fmt::format("{} campaigns, seed {}: skill points {}, shop {}, videos {}, replay {}",
                    report.runs.size(), o.seed, skillPolicyName(o.skills), shopPolicyName(o.shop),
                    o.videos ? "watched" : "not watched", replayPolicyName(o.replay)),
        kLeft, 18, 0x000000);
    panel(c, battles, kTop + 30, int(levels));
    panel(c, minutes, kTop + 30 + kPanel, int(levels));
    c.save(path);
}

}  // namespace tools
