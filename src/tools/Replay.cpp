/*
 * Records battles as JSON replays and plays them back frame by frame. The recorder wraps the
 * battle scene's builder to capture the state just before the battle is built; around each frame
 * beforeFrame then notes the inputs and the frame's length, and afterFrame opens or closes a
 * recording. A replay holds that start, the frame lengths, the inputs and a dump of the world at
 * the end. The player checks all of this on construction, start rebuilds the starting state, and
 * next hands out one frame's input at a time. dumpDifferences then compares two end dumps.
 */
#include "tools/Replay.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/Platform.h"
#include "front/headless/Headless.h"
#include "state/RUK_GameMaster.h"
#include "tools/BattleWorld.h"

namespace tools {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The recorder wraps this scene's builder and ends a recording when another scene becomes active;
// the player loads the same scene to begin.
const char* kBattleScene = "MAIN";

// The seed and the number of draws together fix the generator's position; restore takes the same
// pair.
ordered_json randomJson(const engine::Random& r) {
    return {{"seed", r.seed()}, {"draws", r.draws()}};
}

}  // namespace

// Both sides of a comparison have to come through this function, or the parts removed here would
// show up as differences. firstLogLine cuts off what was logged before the battle; a value past
// the end of the log gives an empty list.
json replayDump(engine::World& world, size_t firstLogLine) {
    json d = front::dumpWorld(world, front::Take::Nothing);
    const auto& lines = world.log.lines();
    json log = json::array();
    // The save worker's reports come in whichever frame the disk is done: not compared. Nor
    // are the advertising client's events, which a script's `ads` lines raise without a trace
    // in the replay's inputs, and one posted just before the battle began reaches only the
    // recorded run.
    auto notCompared = [](const std::string& l) {
        // rfind with position 0 can only match at the very start, so this tests for a prefix
        // without searching the rest of the line.
        return l == "Saved." || l.rfind("Could not save progress to ", 0) == 0 ||
               l.rfind("HandleRewardBasedVideo", 0) == 0;
    };
    for (size_t i = std::min(firstLogLine, lines.size()); i < lines.size(); ++i)
        if (!notCompared(lines[i])) log.push_back(lines[i]);
    d["log"] = std::move(log);
    if (d.contains("gameMaster")) d["gameMaster"].erase("pathReference");
    // The service clients keep what they were asked since the program began and the account
    // what its service told it, outside the battle; the advertising controller and its panel
    // follow its client, which a script may drive. Where they stood at the start is in the
    // replay's start.
    d.erase("admob");
    d.erase("account");
    if (d.contains("ui"))
        for (auto it = d["ui"].begin(); it != d["ui"].end();) {
            // The loop header has no increment because erase already returns the element after the
            // removed one; stepping on as well would skip an entry.
            const std::string& k = it.key();
            const bool advert = k.rfind("canvasAdvert", 0) == 0 || k.rfind("advert", 0) == 0 ||
                                k.rfind("closeAdvert", 0) == 0;
            it = advert ? d["ui"].erase(it) : std::next(it);
        }
    return d;
}

// ---- recording ----

Recorder::Recorder(const Catalogue& catalogue, std::string folder)
    : m_catalogue(catalogue), m_folder(std::move(folder)) {
    // The fingerprint is taken once, here, so every replay of this recorder carries the catalogue
    // files as they were at construction. An unreadable folder makes the constructor throw.
    m_fingerprint = fingerprintCatalogue(catalogue.dir);
}

// Has to be called after the battle scene is registered; without a builder to wrap it does nothing
// and no battle is recorded. The new builder holds `this`, so the recorder must outlive the
// world's use of it.
void Recorder::attach(engine::World& world) {
    engine::World::SceneBuilder build = world.sceneBuilder(kBattleScene);
    if (!build) return;
    world.registerScene(kBattleScene, [this, build](engine::World& w) {
        snapshot(w);
        build(w);
    });
}

// The old scene is gone and the new one not yet built: what the battle starts from.
void Recorder::snapshot(engine::World& world) {
    const RUK_GameMaster* gm = findGameMaster(world);
    // The battle itself still gets built; only its recording is given up, with an entry in
    // m_errors.
    if (!gm) {
        m_errors.push_back("replay: the battle began without a game master; not recorded");
        return;
    }
    const engine::Time& t = world.time;
    // Kept apart from m_start because an earlier battle may still be recording when this one is
    // built; afterFrame closes that one with its own start before taking this over.
    m_pendingStart = {{"frame", t.frameCount},
                      {"time", t.time},
                      {"unscaledTime", t.unscaledTime},
                      {"deltaTime", t.deltaTime},
                      {"unscaledDeltaTime", t.unscaledDeltaTime},
                      {"timeScale", t.timeScale},
                      {"targetFrameRate", t.targetFrameRate},
                      {"screen", {world.screenWidth, world.screenHeight}},
                      {"pointer", {m_pointer.x, m_pointer.y}},
                      {"random", randomJson(world.random)},
                      {"gameMaster", progressJson(*gm)}};
    m_pendingLog = world.log.lines().size();
    m_pending = true;
}

// Call it just before the world steps, once the frame's clicks are queued: it reads the pending
// clicks, and it numbers the entry frameCount + 1, the frame about to run.
void Recorder::beforeFrame(engine::World& world, const engine::Input& in, float dt) {
    if (!m_recording) {
        // Outside a battle only the pointer is followed, so that the start can say where it stood.
        m_pointer = in.pointer;
        return;
    }
    // Equal frame lengths are run-length encoded: three frames of one dt followed by one of
    // another become [[3, a], [1, b]]. The float survives the trip through JSON's double exactly,
    // so == is enough.
    if (!m_steps.empty() && m_steps.back()[1].get<float>() == dt)
        m_steps.back()[0] = m_steps.back()[0].get<uint64_t>() + 1;
    else
        m_steps.push_back({1, dt});

    ordered_json e = {{"frame", world.time.frameCount + 1}};
    // The pointer counts as input only when it differs from the last one noted. The flags below
    // are written only when true, and the player reads a missing one as false.
    bool any = in.pointer != m_pointer;
    if (in.pointerDown) e["down"] = any = true;
    if (in.pointerHeld) e["held"] = any = true;
    if (in.pointerUp) e["up"] = any = true;
    if (!in.keysPressed.empty()) {
        e["keys"] = in.keysPressed;
        any = true;
    }
    if (!in.textTyped.empty()) {
        e["text"] = in.textTyped;
        any = true;
    }
    if (!world.pendingClicks().empty()) {
        e["clicks"] = world.pendingClicks();
        any = true;
    }
    // Only a script reseeds between frames.
    if (world.random.seed() != m_seed || world.random.draws() != m_draws) {
        // m_seed and m_draws hold the generator as afterFrame last saw it, so a difference here
        // arose between the frames and has to be replayed as an input.
        e["random"] = randomJson(world.random);
        any = true;
    }
    // A frame without input leaves no entry; the player then repeats the last pointer with nothing
    // pressed.
    if (!any) return;
    e["pointer"] = {in.pointer.x, in.pointer.y};
    m_pointer = in.pointer;
    m_inputs.push_back(std::move(e));
}

// Call it after every frame. A snapshot taken during the frame becomes the current recording here,
// so the frame that built the battle is not among its steps and the first step is the one after
// it.
void Recorder::afterFrame(engine::World& world) {
    if (m_pending) {
        // A battle that follows directly on another ends the earlier recording first, while
        // m_start, m_steps and m_inputs still belong to it.
        if (m_recording) close(world);
        m_start = std::move(m_pendingStart);
        m_firstLog = m_pendingLog;
        m_inputs = ordered_json::array();
        m_steps = ordered_json::array();
        m_pending = false;
        m_recording = true;
    } else if (m_recording && world.activeScene() != kBattleScene) {
        close(world);
    }
    // Noted after each frame, recording or not, so that the next beforeFrame compares with the
    // generator's latest state.
    m_seed = world.random.seed();
    m_draws = world.random.draws();
}

void Recorder::finish(engine::World& world) {
    // A battle built since the last afterFrame is still pending; this turns it into a recording,
    // so that the next line can close it even with no steps.
    if (m_pending) afterFrame(world);
    if (m_recording) close(world);
}

void Recorder::close(engine::World& world) {
    m_recording = false;
    ordered_json catalogue = m_fingerprint.toJson();
    // The folder goes in beside the fingerprint; the player reads it back as m_content.
    catalogue["dir"] = m_catalogue.dir;
    m_last = {{"replay", kReplayFormat},
              {"catalogue", catalogue},
              {"start", m_start},
              {"steps", m_steps},
              {"inputs", m_inputs},
              {"end", {{"frame", world.time.frameCount}, {"dump", replayDump(world, m_firstLog)}}}};
    // Without a folder the replay stays in m_last only.
    if (m_folder.empty()) return;
    engine::makeFolders(m_folder);
    std::string path;
    // Takes the first free number: with battle-1 and battle-2 present it writes battle-3, so
    // earlier replays stay.
    for (int i = 1;; ++i) {
        path = fmt::format("{}/battle-{}.replay", m_folder, i);
        if (!engine::fileExists(path)) break;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    // Text that is not valid UTF-8 is written with replacement characters; the default handler
    // would throw instead.
    if (f) f << m_last.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
    if (f)
        m_saved.push_back(path);
    else
        m_errors.push_back("replay: cannot write " + path);
}

// ---- playing ----

json readReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        auto at = what.find("parse error at ");
        throw ReplayError(fmt::format("{}: not a replay (not valid JSON: {})", path,
                                      at == std::string::npos ? what : what.substr(at + 15)));
    }
}

namespace {

// The result refers into j, so j has to outlive it. `where` only names the place in the message.
const json& need(const json& j, const char* key, const char* where) {
    if (!j.is_object() || !j.contains(key))
        throw ReplayError(fmt::format("{}: \"{}\" is missing", where, key));
    return j[key];
}

template <class T>
T get(const json& j, const char* key, const char* where) {
    // Stands outside the try, so a missing key keeps its own message and only a failed conversion
    // is reported as the wrong kind.
    const json& v = need(j, key, where);
    try {
        return v.get<T>();
    } catch (const json::exception&) {
        throw ReplayError(fmt::format("{}: \"{}\" = {} has the wrong kind", where, key, v.dump()));
    }
}

engine::Vec2 vec2(const json& j, const char* key, const char* where) {
    auto v = get<std::vector<float>>(j, key, where);
    if (v.size() != 2) throw ReplayError(fmt::format("{}: \"{}\" is not [x, y]", where, key));
    return {v[0], v[1]};
}

}  // namespace

// Checks the replay's layout up front, so that start and next can index into it without looking
// again. The order matters in places: each check may rely on those before it.
ReplayPlayer::ReplayPlayer(json replay) : m_replay(std::move(replay)) {
    const json& r = m_replay;
    if (!r.is_object() || !r.contains("replay"))
        throw ReplayError("not a replay: \"replay\" is missing");
    // Checked before the other fields, so a replay of another format is refused for its format and
    // not for some key it lacks.
    int format = get<int>(r, "replay", "replay");
    if (format != kReplayFormat)
        throw ReplayError(fmt::format("replay format {} is not the one this game reads ({})",
                                      format, kReplayFormat));
    try {
        // The result is dropped; the call is here for its checks, which catalogueDifference relies
        // on when it parses the same object.
        Fingerprint::fromJson(need(r, "catalogue", "replay"));
    } catch (const std::runtime_error& e) {
        throw ReplayError(e.what());
    }
    m_content = get<std::string>(r["catalogue"], "dir", "catalogue");
    const json& start = need(r, "start", "replay");
    m_frame = get<uint64_t>(start, "frame", "start");
    auto screen = get<std::vector<int>>(start, "screen", "start");
    if (screen.size() != 2 || screen[0] < 64 || screen[1] < 64 || screen[0] > 8192 ||
        screen[1] > 8192)
        throw ReplayError("start: \"screen\" is not a size [width, height]");
    m_screenW = screen[0];
    m_screenH = screen[1];
    m_pointer = vec2(start, "pointer", "start");
    // Values read without being stored are only tested for presence and kind; start reads them
    // again.
    for (const char* k : {"time", "unscaledTime", "deltaTime", "unscaledDeltaTime", "timeScale"})
        get<double>(start, k, "start");
    get<int>(start, "targetFrameRate", "start");
    get<uint64_t>(need(start, "random", "start"), "seed", "start.random");
    get<uint64_t>(start["random"], "draws", "start.random");
    // Only its presence is tested here; applyProgress checks the contents once start has a game
    // master to fill.
    need(start, "gameMaster", "start");

    const json& end = need(r, "end", "replay");
    m_endFrame = get<uint64_t>(end, "frame", "end");
    m_dump = need(end, "dump", "end");
    // This also keeps the subtraction of the two unsigned frame numbers below from wrapping.
    if (m_endFrame < m_frame) throw ReplayError("end: \"frame\" comes before the start's");

    uint64_t frames = 0;
    const json& steps = need(r, "steps", "replay");
    if (!steps.is_array()) throw ReplayError("steps: is not a list");
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& s = steps[i];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
            s[0].get<int64_t>() < 1 || !s[1].is_number() || !(s[1].get<double>() >= 0) ||
            s[1].get<double>() > 10)
            throw ReplayError(fmt::format("steps: entry {} is not [frames, seconds]", i + 1));
        frames += s[0].get<uint64_t>();
    }
    // The steps must cover the battle exactly, since next takes one from the list for each frame:
    // from frame 100 to 160, [[59, a], [1, b]] adds up to 60 and passes.
    if (frames != m_endFrame - m_frame)
        throw ReplayError(fmt::format("steps: {} frames, but the battle runs from frame {} to {}",
                                      frames, m_frame, m_endFrame));
    const json& inputs = need(r, "inputs", "replay");
    if (!inputs.is_array()) throw ReplayError("inputs: is not a list");
    uint64_t last = m_frame;
    for (size_t i = 0; i < inputs.size(); ++i) {
        std::string where = fmt::format("inputs: entry {}", i + 1);
        uint64_t f = get<uint64_t>(inputs[i], "frame", where.c_str());
        // Frames must rise strictly and lie after the start, up to and including the end. next
        // only ever looks at one entry, so one with a frame already past would never match and
        // would hold back all that follow.
        if (f <= last || f > m_endFrame)
            throw ReplayError(where + ": frame " + std::to_string(f) +
                              " is out of order or outside the battle");
        last = f;
        vec2(inputs[i], "pointer", where.c_str());
        if (inputs[i].contains("clicks"))
            get<std::vector<std::string>>(inputs[i], "clicks", where.c_str());
        if (inputs[i].contains("keys"))
            get<std::vector<std::string>>(inputs[i], "keys", where.c_str());
        if (inputs[i].contains("text")) get<std::string>(inputs[i], "text", where.c_str());
        if (inputs[i].contains("random")) {
            get<uint64_t>(inputs[i]["random"], "seed", where.c_str());
            get<uint64_t>(inputs[i]["random"], "draws", where.c_str());
        }
    }
}

// Empty when the folder matches the recorded fingerprint. A folder that cannot be read is not
// thrown but returned as the text of the difference.
std::string ReplayPlayer::catalogueDifference(const std::string& contentDir) const {
    Fingerprint recorded = Fingerprint::fromJson(m_replay["catalogue"]);
    try {
        return fingerprintDifference(recorded, fingerprintCatalogue(contentDir));
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

// The order is essential. startGameMaster runs frames of its own, which move the clock and may
// log, so the time, the generator and the log position are set after it, and the battle scene is
// loaded last, from the restored state.
void ReplayPlayer::start(engine::World& world, const Catalogue& catalogue) {
    const json& s = m_replay["start"];
    world.screenWidth = m_screenW;
    world.screenHeight = m_screenH;
    RUK_GameMaster& gm = startGameMaster(world, catalogue, 1.0f / 60, Files::DataFolder,
                                         servicesOf(s["gameMaster"]));
    try {
        applyProgress(gm, s["gameMaster"]);
    } catch (const std::runtime_error& e) {
        throw ReplayError(fmt::format("start: game master: {}", e.what()));
    }
    engine::Time& t = world.time;
    t.frameCount = s["frame"].get<uint64_t>();
    t.time = s["time"].get<double>();
    t.unscaledTime = s["unscaledTime"].get<double>();
    t.deltaTime = s["deltaTime"].get<float>();
    t.unscaledDeltaTime = s["unscaledDeltaTime"].get<float>();
    t.timeScale = s["timeScale"].get<float>();
    t.targetFrameRate = s["targetFrameRate"].get<int>();
    world.random.restore(s["random"]["seed"].get<uint64_t>(), s["random"]["draws"].get<uint64_t>());
    // Leaves out the lines logged while the game master was starting, as the recorder leaves out
    // those before its battle.
    m_firstLog = world.log.lines().size();
    world.loadSceneNow(kBattleScene);
}

// Returns false once the end frame has been handed out, leaving in and dt as they were. Otherwise
// it may also restore the generator and queue clicks on the world, so the caller has to step the
// world once after each call that returns true.
bool ReplayPlayer::next(engine::World& world, engine::Input& in, float& dt) {
    if (m_frame >= m_endFrame) return false;
    ++m_frame;
    const json& step = m_replay["steps"][m_step];
    dt = step[1].get<float>();
    // With steps [[2, a], [1, b]] the first two calls give a; the second brings m_stepUsed to 2
    // and moves on to b. After the last entry m_step points past the list, but the end-frame test
    // above returns before it is used.
    if (++m_stepUsed >= step[0].get<uint64_t>()) {
        ++m_step;
        m_stepUsed = 0;
    }
    in = engine::Input{};
    const json& inputs = m_replay["inputs"];
    if (m_input < inputs.size() && inputs[m_input]["frame"].get<uint64_t>() == m_frame) {
        const json& e = inputs[m_input++];
        m_pointer = vec2(e, "pointer", "inputs");
        in.pointerDown = e.value("down", false);
        in.pointerHeld = e.value("held", false);
        in.pointerUp = e.value("up", false);
        if (e.contains("keys")) in.keysPressed = e["keys"].get<std::vector<std::string>>();
        in.textTyped = e.value("text", std::string());
        if (e.contains("random"))
            world.random.restore(e["random"]["seed"].get<uint64_t>(),
                                 e["random"]["draws"].get<uint64_t>());
        if (e.contains("clicks"))
            for (const auto& name : e["clicks"]) {
                // click gives back a reason when it cannot be done, empty on success. A refusal
                // means the world no longer matches the recording, so playback stops here.
                std::string why = world.click(name.get<std::string>());
                if (!why.empty())
                    throw ReplayError(
                        fmt::format("frame {}: click {}: {}: the battle has gone another way than "
                                    "the recorded one",
                                    m_frame, name.get<std::string>(), why));
            }
    }
    // Set on every frame, with or without an entry, since the recorder writes the pointer only
    // along with other input or when it moves.
    in.pointer = m_pointer;
    return true;
}

// Gives one line per difference, as "path: was -> now", and none when the dumps agree. With max 2
// and five differences the list holds two lines and a closing "...".
std::vector<std::string> dumpDifferences(const json& recorded, const json& replayed, size_t max) {
    std::vector<std::string> out;
    auto shortText = [](const json& v) {
        std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
        // A text longer than 80 bytes is cut to 77 plus the three dots, so 80 is the limit either
        // way.
        return s.size() > 80 ? s.substr(0, 77) + "..." : s;
    };
    for (const auto& op : json::diff(recorded, replayed)) {
        if (out.size() >= max) {
            out.push_back("...");
            break;
        }
        std::string path = op["path"].get<std::string>();
        std::string kind = op["op"].get<std::string>();
        json::json_pointer ptr(path);
        // An added path has no value in the recorded dump, where at() would throw, and a removed
        // one carries no "value" in the patch.
        std::string was = kind == "add" ? "(none)" : shortText(recorded.at(ptr));
        std::string now = kind == "remove" ? "(none)" : shortText(op["value"]);
        out.push_back(fmt::format("{}: {} -> {}", path, was, now));
    }
    return out;
}

}  // namespace tools
