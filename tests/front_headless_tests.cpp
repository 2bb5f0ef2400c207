// The headless front end driven by scripts:
// - the dump reports scene, frame, time, ui fields, floating texts, log, sounds, sections
// - each bad line stops the run with "script:LINE: message" and status 2, counts past what a
//   command may run included, and `service` lines (their words, and a run with no games
//   service)
// - a dump holds any bytes of texts and log lines: what is not UTF-8 reads U+FFFD
// - a game failure while a line runs stops it with the line, its text, what failed, status 1
// - frame counts of wait, frames, click, tap, hold, drag and wheel; where a drag's pointer
//   ends and how far the wheel turned
// - tap on a button's rectangle presses it; tile taps where the tile is drawn and its
//   collider is hit, so drawing and picking agree
// - stdin mode writes each dump before reading the next command
// - a quit request ends the run with 0; type keeps '#'; screenshots are real pictures
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>

#include "front/headless/Headless.h"
#include "front_fixture.h"

using front_test::TempDir;
using nlohmann::json;

namespace {

// What one run leaves behind: its status and the whole text of both streams. rc starts at -1,
// which matches none of the statuses 0, 1 and 2 that these tests expect.
struct ScriptRun {
    int rc = -1;
    std::string out, err;
    // Parses each line of out as one JSON value, so it relies on every dump being a single line.
    // Anything else printed to out makes json::parse throw and fails the test.
    std::vector<json> dumps() const {
        std::vector<json> d;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) d.push_back(json::parse(l));
        return d;
    }
};

constexpr int kW = 540, kH = 960;

// Feeds the script through opt.in, with "-" as the path, and collects both streams in memory. The
// world stays the caller's, so a test can prepare it before the run and look into it afterwards.
ScriptRun runScript(engine::World& w, const std::string& script, std::string content = "") {
    std::istringstream in(script);
    std::ostringstream out, err;
    front::HeadlessOptions opt;
    opt.scriptPath = "-";
    opt.in = &in;
    opt.out = &out;
    opt.err = &err;
    opt.screenW = kW;
    opt.screenH = kH;
    opt.contentDir = content;
    ScriptRun r;
    r.rc = front::runHeadless(w, opt);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Makes a fresh world for each call, so frame counts and the probe's counters start anew. The
// world is gone on return; a test that has to inspect it calls runScript itself.
ScriptRun runScene(const std::string& script) {
    engine::World w;
    front_test::loadScene(w);
    return runScript(w, script);
}

}  // namespace

TEST(FrontHeadless, dump_reports_what_the_scene_shows) {
    // The two frames and the one that click runs give frame 3 and a time of 3/60. No frame runs
    // between the dumps, so the second shows only what the first has taken away.
    ScriptRun r = runScene("frames 2\nclick ok   # press it\ndump\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    const json& j = d[0];
    EXPECT_EQ(j["scene"], "TEST");
    EXPECT_EQ(j["frame"], 3);
    EXPECT_NEAR(j["time"].get<double>(), 3.0 / 60, 1e-6);

    const json& ui = j["ui"];
    // Whole objects are compared, so an extra or a missing key fails too. The text keeps its
    // colour markup as written.
    EXPECT_EQ(ui["title"], (json{{"rect", {70, 100, 400, 60}},
                                 {"text", "Hello <color=red>world</color>"},
                                 {"color", "#FFFFFFFF"},
                                 {"visible", true}}));
    // The button is centred on the 540x960 screen: (540 - 200) / 2 = 170 and (960 - 75) / 2 =
    // 442.5, so rectangles may hold half pixels.
    EXPECT_EQ(ui["ok"], (json{{"rect", {170, 442.5, 200, 75}},
                              {"color", "#00FF00FF"},
                              {"sprite", ""},
                              {"fill", 1.0},
                              {"interactable", true},
                              {"touch", {170, 442.5, 200, 75}},
                              {"visible", true}}));
    EXPECT_EQ(ui["locked"]["interactable"], false);
    EXPECT_EQ(ui["panel"]["state"], "OPEN");
    EXPECT_EQ(ui["name"]["text"], "");
    EXPECT_EQ(ui["offLabel"]["visible"], false);
    // A scene object outside every canvas has no screen rectangle.
    EXPECT_EQ(ui["Tile_00"], (json{{"visible", true}}));
    // Click calls both offLabel and secret hidden, yet the dump lists offLabel with visible false
    // and leaves secret out altogether.
    EXPECT_FALSE(ui.contains("secret"));

    EXPECT_EQ(j["probe"]["clicks"], 1);
    EXPECT_EQ(j["floating"], json::array({{{"text", "-12"}}}));
    EXPECT_EQ(j["log"], json::array({"ok pressed"}));
    EXPECT_EQ(j["sounds"], json::array({"click"}));
    // A dump takes the log lines and sounds it reports.
    EXPECT_EQ(d[1]["log"], json::array());
    EXPECT_EQ(d[1]["sounds"], json::array());
}

TEST(FrontHeadless, bad_lines_stop_the_run_with_their_line_and_a_message) {
    // Declared before the table because the last case builds its path from it. The folder is new,
    // so the subfolders named there do not exist and the write has to fail.
    TempDir dir;
    // Comment lines and blank lines count towards the line number. The limit of wait follows from
    // that of frames: 100000000 / 60 = 1666666.67, so 1666667 is the first whole number of seconds
    // refused. 9223372036854775807 still fits a signed 64-bit integer and fails on the range;
    // 99999999999999999999 does not fit and is reported as no whole number.
    struct Case {
        std::string script, error;
    } cases[] = {
        {"frames 1\n# fine\njump 3\n", "script:3: unknown command \"jump\""},
        // A carriage return ends the command word too (found by fuzzing: it once cut the
        // line shorter than its command, and the run stopped with an exception).
        {"jump\r #x\n", "script:1: unknown command \"jump\""},
        {"frames\n", "script:1: frames takes 1 argument (N), got 0"},
        {"frames two\n", "script:1: frames: N must be a whole number, not \"two\""},
        {"wait -1\n", "script:1: wait: S must not be negative, not -1"},
        {"tap 10\n", "script:1: tap takes 2 arguments (X Y), got 1"},
        {"tap 10 10000\n", "script:1: tap: (10, 10000) is off the 540x960 screen"},
        {"hold 1 1 0\n", "script:1: hold: N must be at least 1, not 0"},
        {"drag 1 1 5 5\n", "script:1: drag takes 5 arguments (X1 Y1 X2 Y2 N), got 4"},
        {"drag 1 1 5 5 0\n", "script:1: drag: N must be at least 1, not 0"},
        {"drag 1 1 5 5 100001\n", "script:1: drag: N must be at most 100000, not 100001"},
        {"drag 1 1 5 2000 3\n", "script:1: drag: (5, 2000) is off the 540x960 screen"},
        {"wheel 1 1 up\n", "script:1: wheel: N must be a number, not \"up\""},
        {"hold 1 1 100000001\n", "script:1: hold: N must be at most 100000000, not 100000001"},
        {"frames 9223372036854775807\n",
         "script:1: frames: N must be at most 100000000, not 9223372036854775807"},
        {"frames 99999999999999999999\n",
         "script:1: frames: N must be a whole number, not \"99999999999999999999\""},
        {"wait 1e30\n",
         "script:1: wait: S must be at most 1666666 seconds at 60 frames a second, "
         "not 1e30"},
        {"wait 1666667\n",
         "script:1: wait: S must be at most 1666666 seconds at 60 frames a "
         "second, not 1666667"},
        {"\nclick secret\n", "script:2: click secret: object secret is hidden"},
        {"click locked\n", "script:1: click locked: button locked is not interactable"},
        {"click nobody\n", "script:1: click nobody: no active object is named nobody"},
        {"click title\n", "script:1: click title: object title has no button or pointer trigger"},
        {"click offLabel\n", "script:1: click offLabel: object offLabel is hidden"},
        {"tile 7 3\n", "script:1: tile 7 3: no active tile is named Tile_73"},
        {"type nobody x\n", "script:1: type nobody: no active input field is named nobody"},
        {"key space\n", "script:1: key: unknown key \"space\" (escape, f12, backspace, return)"},
        {"seed -\n", "script:1: seed: N must be a whole number, not \"-\""},
        {"service\n",
         "script:1: service takes signin ok|fail|hold, answer ok|fail, score N, avatar "
         "NAME|none or name NAME"},
        {"service signin maybe\n", "script:1: service signin takes ok|fail|hold, not \"maybe\""},
        {"service answer ok now\n", "script:1: service answer takes ok|fail, not \"ok now\""},
        {"service score lots\n", "script:1: service score: N must be a whole number, not \"lots\""},
        {"service avatar\n", "script:1: service avatar takes 1 argument (NAME or none), got 0"},
        {"service name\n", "script:1: service name takes the player's name"},
        // This scene has no games service at all.
        {"service signin ok\n",
         "script:1: service signin: this run has no games service that a script drives"},
        {"dump " + dir.path() + "/no/such/dir/d.json\n",
         "script:1: dump: cannot write " + dir.path() + "/no/such/dir/d.json"},
    };
    for (const Case& c : cases) {
        ScriptRun r = runScene(c.script);
        EXPECT_EQ(r.rc, 2) << c.script;
        // The whole error stream is compared, so a run may report only the one line that stopped
        // it.
        EXPECT_EQ(r.err, c.error + "\n") << c.script;
    }
    // What ran before the bad line stands; nothing after it runs.
    ScriptRun crlf = runScene("frames 2\r #two\ndump\r\n");
    // The script has a carriage return before a comment and another before a line end. Neither may
    // become part of an argument or a command word.
    ASSERT_EQ(crlf.rc, 0) << crlf.err;
    EXPECT_EQ(crlf.dumps().at(0)["frame"], 2);
    ScriptRun r = runScene("dump\nbogus\ndump\n");
    EXPECT_EQ(r.rc, 2);
    EXPECT_EQ(r.dumps().size(), 1u);
}

TEST(FrontHeadless, commands_run_the_frames_they_promise) {
    struct Case {
        std::string script;
        // Expected after the command: the world's frame count, the frames in which the probe saw
        // the pointer held, and the times it saw it go up.
        int frame, held, ups;
    } cases[] = {
        {"wait 0.5", 30, 0, 0},        {"wait 0.01", 1, 0, 0},      {"wait 0", 0, 0, 0},
        {"frames 7", 7, 0, 0},         {"click ok", 1, 0, 0},       {"tap 5 5", 2, 1, 1},
        {"hold 5 5 4", 5, 4, 1},       {"key escape", 1, 0, 0},     {"seed 9", 0, 0, 0},
        {"drag 5 5 50 80 3", 5, 4, 1}, {"wheel 5 5 -2.5", 1, 0, 0},
    };
    // A wait is rounded up to whole frames: 0.01 s is less than 1/60 s and still takes one, while
    // 0 takes none. A tap is one held frame and one for going up; hold with 4 is 4 + 1 = 5 frames;
    // drag with 3 is 4 held frames and one going up. Click runs a frame without any held pointer.
    for (const Case& c : cases) {
        // The dump runs no frame before it reports, or "wait 0" and "seed 9" could not show frame
        // 0.
        ScriptRun r = runScene(c.script + "\ndump\n");
        ASSERT_EQ(r.rc, 0) << c.script << ": " << r.err;
        json j = r.dumps().at(0);
        EXPECT_EQ(j["frame"], c.frame) << c.script;
        EXPECT_EQ(j["probe"]["heldFrames"], c.held) << c.script;
        EXPECT_EQ(j["probe"]["ups"], c.ups) << c.script;
    }
    json drag = runScene("drag 5 5 50 80 3\ndump\n").dumps().at(0)["probe"];
    EXPECT_EQ(drag["last"], (json{50.0, 80.0})) << "held at the end before going up";
    // The sign and the fraction both have to reach the game unrounded.
    EXPECT_EQ(runScene("wheel 5 5 -2.5\ndump\n").dumps().at(0)["probe"]["wheel"], -2.5);
}

TEST(FrontHeadless, tap_presses_the_button_under_it) {
    engine::World w;
    front_test::loadScene(w);
    // The rectangles are read before the run starts, to write their coordinates into the script,
    // so the world needs the run's screen size already.
    w.screenWidth = kW;
    w.screenHeight = kH;
    engine::ScreenRect ok = w.find("ok")->screenRect();
    engine::ScreenRect locked = w.find("locked")->screenRect();
    // The first tap is 3 pixels inside the button's lower left corner, at (173, 514.5), where a
    // shifted or smaller touch area would miss. The taps on the locked button and on (2, 2) must
    // leave the click count at 1.
    ScriptRun r = runScript(
        w, fmt::format("tap {} {}\ndump\ntap {} {}\ntap 2 2\ndump\n", ok.x + 3, ok.y + ok.h - 3,
                       locked.x + locked.w / 2, locked.y + locked.h / 2));
    ASSERT_EQ(r.rc, 0) << r.err;
    auto d = r.dumps();
    EXPECT_EQ(d[0]["probe"]["clicks"], 1);
    EXPECT_EQ(d[1]["probe"]["clicks"], 1);
    // The dump's rectangle is the one a tap lands in, at this screen's size.
    EXPECT_EQ(d[0]["ui"]["ok"]["rect"], (json{ok.x, ok.y, ok.w, ok.h}));
}

TEST(FrontHeadless, tile_taps_where_the_tile_is_drawn) {
    // The two numbers differ in the first command, so swapped axes would hit Tile_01 instead of
    // Tile_10. The second tile shows that lastHit is not left over from the first.
    ScriptRun r = runScene("tile 1 0\ndump\ntile 0 0\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    auto d = r.dumps();
    EXPECT_EQ(d[0]["probe"]["lastHit"], "Tile_10");
    EXPECT_EQ(d[1]["probe"]["lastHit"], "Tile_00");
}

namespace {
// Hands out one line at a time and notes how many dumps had been written by then.
class Feed : public std::streambuf {
public:
    // Keeps a reference to out, so that stream has to outlive the Feed.
    Feed(std::vector<std::string> lines, const std::ostringstream& out)
        : m_lines(std::move(lines)), m_out(out) {}
    // One entry for each line handed out, in order: the newlines in the output when that line was
    // asked for. The end of input adds none.
    std::vector<size_t> seen;

protected:
    // The stream calls this only when its buffer is used up. As the buffer holds a single line, a
    // reader gets the next command only by asking again, and that moment is what seen records.
    int_type underflow() override {
        if (m_next >= m_lines.size()) return traits_type::eof();
        std::string s = m_out.str();
        seen.push_back(size_t(std::count(s.begin(), s.end(), '\n')));
        // The text must live in a member because setg keeps pointers into it. The added newline
        // also means m_cur[0] exists for an empty line.
        m_cur = m_lines[m_next++] + "\n";
        setg(m_cur.data(), m_cur.data(), m_cur.data() + m_cur.size());
        return traits_type::to_int_type(m_cur[0]);
    }

private:
    std::vector<std::string> m_lines;
    const std::ostringstream& m_out;
    std::string m_cur;
    size_t m_next = 0;
};
}  // namespace

TEST(FrontHeadless, stdin_answers_each_dump_before_the_next_command) {
    engine::World w;
    front_test::loadScene(w);
    std::ostringstream out, err;
    Feed feed({"dump", "click ok", "dump", "frames 1"}, out);
    std::istream in(&feed);
    front::HeadlessOptions opt;
    opt.scriptPath = "-";
    opt.in = &in;
    opt.out = &out;
    opt.err = &err;
    ASSERT_EQ(front::runHeadless(w, opt), 0) << err.str();
    // Before the first dump nothing is written; before "click ok" one dump is; the click writes
    // nothing, so it is still one before the second dump, and two before "frames 1". A front end
    // that read ahead would give smaller numbers.
    EXPECT_EQ(feed.seen, (std::vector<size_t>{0, 1, 1, 2}));
    // Everything after the first newline is the second dump, which must already show the click.
    EXPECT_EQ(json::parse(out.str().substr(out.str().find('\n') + 1))["probe"]["clicks"], 1);
}

namespace {

// Fails in its frame handler of the third frame.
struct FailsInFrameThree : engine::Component {
    void frame() override {
        if (world().time.frameCount == 3) throw std::runtime_error("the board has no tiles");
    }
};

}  // namespace

TEST(FrontHeadless, a_game_failure_names_the_line_and_what_failed) {
    engine::World w;
    w.log.setEcho(false);
    w.create("Main Camera").add<FailsInFrameThree>();
    // The first two lines end at frame 1, so the failure in frame 3 comes in the second of the
    // five frames asked for. The message quotes the line without its indentation but with its
    // comment.
    ScriptRun r = runScript(w, "dump\nframes 1\n  frames 5   # fails in the third\ndump\n");
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err,
              "script:3: while running \"frames 5   # fails in the third\": frame handler of "
              "FailsInFrameThree on \"Main Camera\" failed: the board has no tiles\n");
    EXPECT_EQ(r.dumps().size(), 1u);
}

TEST(FrontHeadless, quit_request_ends_the_run_with_success) {
    // The second line would give status 2 if it were reached, so this also shows that lines are
    // not checked ahead of running them.
    ScriptRun r = runScene("click quit\nnot a command\n");
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.err, "");
}

TEST(FrontHeadless, type_sets_the_field_text_verbatim) {
    // One space ends the field's name; the second already belongs to the text, which therefore
    // begins with a space.
    ScriptRun r = runScene("type name  Ana #1 <b>\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.dumps()[0]["ui"]["name"]["text"], " Ana #1 <b>");
}

TEST(FrontHeadless, a_dump_holds_any_bytes) {
    engine::World w;
    front_test::loadScene(w);
    w.log.setEcho(false);
    // The literal is split because "A" is a hex digit and would otherwise be read as part of the
    // \xFE escape.
    w.log.write(
        "Could not read \xFF\xFE"
        "Ana");
    // C3 opens a two-byte sequence, but 28, an opening bracket, cannot continue it. Only C3 is
    // replaced and the bracket stays.
    ScriptRun r = runScript(w, "type name Br\xC3\x28m\ndump\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    json d = r.dumps().at(0);
    EXPECT_EQ(d["ui"]["name"]["text"], "Br\xEF\xBF\xBD(m");
    // FF and FE are each replaced by a U+FFFD of their own, not both by one.
    EXPECT_EQ(d["log"][0],
              "Could not read \xEF\xBF\xBD\xEF\xBF\xBD"
              "Ana");
}

TEST(FrontHeadless, script_file_runs_and_a_missing_one_is_named) {
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run opens it.
    std::ofstream(dir.file("s.txt")) << "frames 2\ndump " << dir.file("d.json") << "\n";
    engine::World w;
    front_test::loadScene(w);
    std::ostringstream out, err;
    front::HeadlessOptions opt;
    opt.scriptPath = dir.file("s.txt");
    opt.out = &out;
    opt.err = &err;
    ASSERT_EQ(front::runHeadless(w, opt), 0) << err.str();
    // A dump given a path goes to that file alone.
    EXPECT_EQ(out.str(), "");
    std::ifstream d(dir.file("d.json"));
    EXPECT_EQ(json::parse(d)["frame"], 2);

    opt.scriptPath = dir.file("none.txt");
    EXPECT_EQ(front::runHeadless(w, opt), 2);
    // No line number here, as no line was read. The comparison is with the whole stream, so the
    // first run must have written no error either.
    EXPECT_EQ(err.str(), "script: cannot open " + dir.file("none.txt") + "\n");
}

TEST(FrontHeadless, screenshot_saves_the_frame_as_a_png) {
    TempDir dir;
    engine::World w;
    front_test::loadScene(w);
    w.platform.dataFolder = dir.path();
    ScriptRun r = runScript(w, "frames 20\nscreenshot " + dir.file("shot.png") +
                                   "\nkey f12\nscreenshot /no/such/dir/x.png\n");
    EXPECT_EQ(r.rc, 2);
    // rfind with position 0 tests for a prefix, which leaves the rest of the message open.
    EXPECT_EQ(r.err.rfind("script:4: screenshot: cannot write /no/such/dir/x.png", 0), 0u) << r.err;
    EXPECT_TRUE(w.log.contains("screenshot: " + dir.file("screenshot-1.png")));

    SDL_Surface* s = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    // Converted to three bytes a pixel in the order red, green, blue, so px need not depend on the
    // format the PNG was loaded in.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, kW);
    EXPECT_EQ(rgb->h, kH);
    auto px = [&](int x, int y) {
        // Rows are stepped by pitch, since a surface may pad them beyond width * 3 bytes.
        auto* p = static_cast<uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    std::set<uint32_t> colours;
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7) colours.insert(px(x, y));
    // A blank or single-coloured picture would fail here; every seventh pixel each way is enough
    // to tell.
    EXPECT_GT(colours.size(), 4u);
    // The ok button's green fills its rectangle (away from its label).
    w.screenWidth = kW;
    w.screenHeight = kH;
    engine::ScreenRect ok = w.find("ok")->screenRect();
    EXPECT_EQ(px(int(ok.x + 4), int(ok.y + 4)), 0x00FF00u);
    SDL_FreeSurface(rgb);
    EXPECT_TRUE(std::filesystem::exists(dir.file("screenshot-1.png")));
}
