/*
 * Parses one line of the automation script into a ScriptCommand, or throws ScriptError with a
 * message meant for the script's author. parseScriptLine trims the line, takes the first word as
 * the command, strips a trailing comment and then fills the fields that command uses. The helpers
 * check argument counts, numbers and ranges, so the runner gets finite numbers and bounded frame
 * counts. Nothing here looks at the world: whether a name exists or a point is on screen is
 * checked when the command runs.
 */
#include "front/headless/ScriptLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <vector>

#include <fmt/core.h>

namespace front {

namespace {

// Every character that ends a word, for the command as for its arguments (a '\r' from a file
// written on another system among them).
constexpr const char* kSpace = " \t\r\n\v\f";

// Strips separators from both ends; a string of nothing but separators becomes empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(kSpace);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

// A '#' at the start of a word begins a comment, so '#' inside a name or a colour stays.
std::string stripComment(const std::string& line) {
    // For example, "click a#b # note" becomes "click a#b " with a trailing space, which the caller
    // trims.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// strtoll stops at the first character it cannot use, so 12x is caught by the test of *end. Empty
// text needs its own test, as end would then point at the terminator, and overflow shows in errno,
// hence the reset beforehand.
long long wholeNumber(const std::string& cmd, const std::string& what, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw ScriptError(
            fmt::format("{}: {} must be a whole number, not \"{}\"", cmd, what, text));
    return v;
}

// A frame count: at least `least`, at most MAX_SCRIPT_FRAMES.
long long frameCount(const std::string& cmd, const std::string& text, long long least) {
    long long n = wholeNumber(cmd, "N", text);
    if (n < least)
        throw ScriptError(least == 0
                              ? fmt::format("{}: N must not be negative, not {}", cmd, n)
                              : fmt::format("{}: N must be at least {}, not {}", cmd, least, n));
    if (n > MAX_SCRIPT_FRAMES)
        throw ScriptError(
            fmt::format("{}: N must be at most {}, not {}", cmd, MAX_SCRIPT_FRAMES, n));
    return n;
}

// strtof accepts inf and nan as words, so the finite test is needed to refuse them; a NaN would
// slip through range comparisons made later, such as the runner's screen check.
float number(const std::string& cmd, const std::string& what, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        throw ScriptError(fmt::format("{}: {} must be a number, not \"{}\"", cmd, what, text));
    return v;
}

// w holds the command word itself at index 0, so it must not be empty, and the argument count is
// one less than its size.
void expectArgs(const std::string& cmd, const std::vector<std::string>& w, size_t n,
                const char* usage) {
    if (w.size() - 1 != n)
        throw ScriptError(fmt::format("{} takes {} argument{} ({}), got {}", cmd, n,
                                      n == 1 ? "" : "s", usage, w.size() - 1));
}

// `service WHAT ...`: how the scripted games service answers from now on.
std::vector<std::string> serviceArgs(const std::vector<std::string>& w, const std::string& rest) {
    static const char* usage =
        "service takes signin ok|fail|hold, answer ok|fail, score N, avatar NAME|none or "
        "name NAME";
    if (w.size() < 2) throw ScriptError(usage);
    const std::string& what = w[1];
    // Accepts the line if exactly one word follows WHAT and that word is listed; otherwise throws
    // with the choices joined, as in ok|fail|hold.
    auto oneOf = [&](std::initializer_list<const char*> allowed) {
        std::string list;
        for (const char* a : allowed) {
            if (w.size() == 3 && w[2] == a) return;
            list += (list.empty() ? "" : "|") + std::string(a);
        }
        // rest starts with WHAT, and a third word means a separator follows it, so the start given
        // to substr is within the string.
        throw ScriptError(fmt::format("service {} takes {}, not \"{}\"", what, list,
                                      w.size() > 2 ? rest.substr(what.size() + 1) : ""));
    };
    if (what == "signin") {
        oneOf({"ok", "fail", "hold"});
    } else if (what == "answer") {
        oneOf({"ok", "fail"});
    } else if (what == "score") {
        // Dropping the first word makes score stand as the command, so exactly one argument must
        // follow it.
        expectArgs("service score", {w.begin() + 1, w.end()}, 1, "N");
        wholeNumber("service score", "N", w[2]);
    } else if (what == "avatar") {
        expectArgs("service avatar", {w.begin() + 1, w.end()}, 1, "NAME or none");
    } else if (what == "name") {
        // A name may have spaces: the rest of the line.
        std::string name = rest.size() > what.size() ? trim(rest.substr(what.size())) : "";
        if (name.empty()) throw ScriptError("service name takes the player's name");
        // The words stay together: "service name Red Fox" gives two arguments, name and Red Fox.
        return {what, name};
    } else {
        throw ScriptError(usage);
    }
    return {w.begin() + 1, w.end()};
}

}  // namespace

// fps serves only to turn the seconds of a wait into frames, and must be positive.
ScriptCommand parseScriptLine(const std::string& rawLine, int fps) {
    using K = ScriptCommand::Kind;
    ScriptCommand c;
    std::string line = trim(rawLine);
    // A blank line or a whole-line comment gives back the command as constructed, with no error.
    if (line.empty() || line[0] == '#') return c;
    // Without a separator find_first_of gives npos, and the whole line is the command.
    std::string cmd = line.substr(0, line.find_first_of(kSpace));
    // `type` keeps the rest of its line as typed, '#' included.
    std::string body = cmd == "type" ? line : trim(stripComment(line));
    std::vector<std::string> w = words(body);
    std::string rest = body.size() > cmd.size() ? trim(body.substr(cmd.size())) : "";

    if (cmd == "wait") {
        expectArgs(cmd, w, 1, "seconds");
        float s = number(cmd, "S", w[1]);
        if (s < 0) throw ScriptError(fmt::format("wait: S must not be negative, not {}", w[1]));
        // In double, where S x fps cannot overflow; the bound keeps the count a whole number
        // that fits.
        double n = std::ceil(double(s) * fps - 1e-6);
        // n is the time rounded up to whole frames: at 60 a second, 0.01 seconds is 0.6 and
        // becomes 1. The 1e-6 taken off absorbs float error: 0.1 arrives as about 0.1000000015,
        // giving 6.00000009 frames, which would otherwise round up to 7.
        if (n > double(MAX_SCRIPT_FRAMES))
            throw ScriptError(
                fmt::format("wait: S must be at most {} seconds at {} frames a "
                            "second, not {}",
                            MAX_SCRIPT_FRAMES / fps, fps, w[1]));
        c.kind = K::Wait;
        c.frames = n > 0 ? (long long)n : 0;
    } else if (cmd == "frames") {
        expectArgs(cmd, w, 1, "N");
        c.kind = K::Frames;
        c.frames = frameCount(cmd, w[1], 0);
    } else if (cmd == "click") {
        if (rest.empty()) throw ScriptError("click takes the name of an object");
        c.kind = K::Click;
        // The whole rest of the line, so an object's name may contain spaces.
        c.name = rest;
    } else if (cmd == "tap" || cmd == "hold") {
        const bool hold = cmd == "hold";
        expectArgs(cmd, w, hold ? 3 : 2, hold ? "X Y N" : "X Y");
        c.kind = hold ? K::Hold : K::Tap;
        c.x = number(cmd, "X", w[1]);
        c.y = number(cmd, "Y", w[2]);
        c.xText = w[1];
        c.yText = w[2];
        // hold 0 is refused; a tap counts as a hold of 1, and the runner plays both through the
        // same method.
        c.frames = hold ? frameCount(cmd, w[3], 1) : 1;
    } else if (cmd == "drag") {
        expectArgs(cmd, w, 5, "X1 Y1 X2 Y2 N");
        c.kind = K::Drag;
        c.x = number(cmd, "X", w[1]);
        c.y = number(cmd, "Y", w[2]);
        c.x2 = number(cmd, "X", w[3]);
        c.y2 = number(cmd, "Y", w[4]);
        c.xText = w[1];
        c.yText = w[2];
        c.x2Text = w[3];
        c.y2Text = w[4];
        // Bounded by MAX_DRAG_STEPS rather than MAX_SCRIPT_FRAMES: the runner makes one queue
        // entry per step, so n sets the length of the queue.
        long long n = wholeNumber(cmd, "N", w[5]);
        if (n < 1) throw ScriptError(fmt::format("drag: N must be at least 1, not {}", n));
        if (n > MAX_DRAG_STEPS)
            throw ScriptError(fmt::format("drag: N must be at most {}, not {}", MAX_DRAG_STEPS, n));
        c.frames = n;
    } else if (cmd == "wheel") {
        expectArgs(cmd, w, 3, "X Y N");
        c.kind = K::Wheel;
        c.x = number(cmd, "X", w[1]);
        c.y = number(cmd, "Y", w[2]);
        c.xText = w[1];
        c.yText = w[2];
        // Any finite number passes, negative or fractional.
        c.wheel = number(cmd, "N", w[3]);
    } else if (cmd == "tile") {
        expectArgs(cmd, w, 2, "C R");
        c.kind = K::Tile;
        c.x = number("tile", "C", w[1]);
        c.y = number("tile", "R", w[2]);
        c.xText = w[1];
        c.yText = w[2];
    } else if (cmd == "type") {
        // The text itself may be missing: "type box" alone gives an empty text.
        if (w.size() < 2) throw ScriptError("type takes the name of an input field and the text");
        c.kind = K::Type;
        c.name = w[1];
        // The search must start behind the command: in "type e hello" the name e would otherwise
        // be found inside the word type. Cutting the text from the line, rather than joining
        // words, keeps its inner spacing.
        c.text = line.substr(line.find(c.name, cmd.size()) + c.name.size());
        // Just one separator goes, so with two spaces after the name the text begins with a space.
        // Spaces at the end of the line were already trimmed.
        if (!c.text.empty() && (c.text[0] == ' ' || c.text[0] == '\t')) c.text.erase(0, 1);
    } else if (cmd == "key") {
        expectArgs(cmd, w, 1, "NAME");
        static const char* known[] = {"escape", "f12", "backspace", "return"};
        bool ok = false;
        for (auto* k : known) ok = ok || w[1] == k;
        if (!ok)
            throw ScriptError(
                fmt::format("key: unknown key \"{}\" (escape, f12, backspace, return)", w[1]));
        c.kind = K::Key;
        c.name = w[1];
    } else if (cmd == "seed") {
        expectArgs(cmd, w, 1, "N");
        c.kind = K::Seed;
        // A negative seed is accepted and wraps modulo 2 to the power 64: -1 becomes
        // 18446744073709551615.
        c.seed = uint64_t(wholeNumber(cmd, "N", w[1]));
    } else if (cmd == "dump") {
        c.kind = K::Dump;
        // Left empty when no file is named; the runner then writes to its output stream.
        c.name = rest;
    } else if (cmd == "screenshot") {
        if (rest.empty()) throw ScriptError("screenshot takes the name of a PNG file");
        c.kind = K::Screenshot;
        c.name = rest;
    } else if (cmd == "service") {
        c.kind = K::Service;
        c.args = serviceArgs(w, rest);
    } else if (cmd == "ads") {
        // What an `ads` line may say depends on the advertising client's state: the client
        // checks it when the line runs.
        c.kind = K::Ads;
        // w holds at least the command word, so begin() + 1 is valid; a bare ads line leaves args
        // empty.
        c.args.assign(w.begin() + 1, w.end());
    } else {
        throw ScriptError(fmt::format("unknown command \"{}\"", cmd));
    }
    return c;
}

}  // namespace front
