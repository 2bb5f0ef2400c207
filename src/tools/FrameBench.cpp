/*
 * Plays a script against a world one frame at a time, draws the changes on a bench target and
 * times each frame. Every played frame is followed by a bare frame on the same target, and the
 * median of those bare frames is the yardstick for the ratios. The samples are grouped by frame
 * kind and condensed into medians, percentiles and worst cases once the script has ended. The
 * table and the JSON are then formatted from that finished result.
 */
#include "tools/FrameBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <ostream>
#include <sstream>

#include <fmt/core.h>

#include "front/headless/Script.h"
#include "front/render/Renderer.h"
#include "tools/BenchTarget.h"

namespace tools {

namespace {

// Only differences between two readings mean anything. The steady clock is used because it does
// not jump when the system time is set.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Seconds of processor time this thread has used.
double threadTime() {
    // Time spent waiting, and work done by other threads, is not counted. A frame with a high ms
    // and a low cpuMs therefore mostly waited.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Bare frames fill in only ms, frame and line; their other fields stay 0.
struct Sample {
    double ms = 0, stepMs = 0, cpuMs = 0, redrawn = 0;
    long frame = 0;
    int line = 0;
};

FrameFigures figures(const std::vector<Sample>& samples) {
    FrameFigures f;
    f.frames = int(samples.size());
    // With no samples the figures keep their defaults and frames is 0, which printFrameBench uses
    // to skip the row. It also keeps front() below off an empty vector.
    if (samples.empty()) return f;
    std::vector<double> ms, step, cpu;
    double redrawn = 0;
    const Sample* worst = &samples.front();
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        step.push_back(s.stepMs);
        cpu.push_back(s.cpuMs);
        redrawn += s.redrawn;
        f.mostRedrawnPercent = std::max(f.mostRedrawnPercent, s.redrawn);
        // The worst frame is chosen by elapsed time, not processor time, and the first one is kept
        // when several are equal.
        if (s.ms > worst->ms) worst = &s;
    }
    f.medianMs = percentile(ms, 0.5);
    f.p99Ms = percentile(ms, 0.99);
    f.worstMs = worst->ms;
    f.stepP99Ms = percentile(step, 0.99);
    f.cpuP99Ms = percentile(cpu, 0.99);
    // A quantile of 1 picks the largest value.
    f.cpuWorstMs = percentile(cpu, 1);
    f.redrawnPercent = redrawn / double(samples.size());
    f.worstFrame = worst->frame;
    f.worstLine = worst->line;
    return f;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

// Uses the nearest rank, so the answer is a value that was measured and never an average. For 4
// values the median is the 2nd smallest; for 50 values the 0.99 quantile has rank 49.5, rounded up
// to 50, the largest. The clamp gives a quantile of 0 the smallest value.
double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(q * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// Returns 2 when the script, the target or the frames file cannot be opened, or on a ScriptError,
// and 1 when a line fails with another exception while it is handled.
int runFrameBench(engine::World& world, const FrameBenchOptions& opt, FrameBenchResult& result,
                  std::ostream& err) {
    std::ifstream file(opt.scriptPath);
    if (!file) {
        err << "bench: cannot open " << opt.scriptPath << '\n';
        return 2;
    }
    BenchTarget target(opt.front, opt.screenW, opt.screenH);
    if (!target.ok()) {
        err << "bench: " << target.why() << '\n';
        return 2;
    }
    std::ofstream framesOut;
    if (!opt.framesPath.empty()) {
        framesOut.open(opt.framesPath, std::ios::trunc);
        if (!framesOut) {
            err << "bench: cannot write " << opt.framesPath << '\n';
            return 2;
        }
        framesOut << "frame\tline\tkind\tms\tstepMs\tcpuMs\tredrawnPercent\tbareMs\tlabels\t"
                     "labelsAhead\tlabelMs\n";
    }
    world.screenWidth = opt.screenW;
    world.screenHeight = opt.screenH;
    // Without a handler of its own, the world gets one that logs the address and reports success,
    // so nothing is opened during a measurement.
    if (!world.platform.openURL)
        world.platform.openURL = [&world](const std::string& address) {
            world.log.write("open address: " + address);
            return true;
        };

    front::Renderer renderer(target.renderer(), opt.contentDir, target.output());
    renderer.spreadSceneStart = true;  // as the window draws
    std::ostringstream dumps;          // the script's dumps go nowhere
    front::ScriptRunner runner(world, opt.contentDir, opt.fps, dumps);
    FrameKinds kinds;
    // One list for each frame kind, indexed by the kind's number. `bare` gets one entry for every
    // played frame, whatever its kind.
    std::vector<Sample> byKind[kFrameKinds];
    std::vector<Sample> bare;
    const double pixels = double(opt.screenW) * double(opt.screenH);
    bool whole = true;  // the target has never been drawn

    // The first frame of the first scene, before any line runs.
    auto drawFrame = [&](int line, double stepMs, double t0, double c0) {
        // A frame that changes nothing is neither composed nor presented, but it is still sampled.
        // The first frame is drawn in any case because `whole` starts out true.
        const bool changed = renderer.prepare(world);
        if (changed || whole) {
            renderer.compose();
            target.present(renderer, whole);
            whole = false;
        }
        Sample s;
        // t0 was read before the game step, so ms covers the step and the drawing together, and
        // stepMs is a part of it. Both clocks are read before the bare frame, which keeps the
        // yardstick out of the frame's own time.
        s.ms = (now() - t0) * 1e3;
        s.cpuMs = (threadTime() - c0) * 1e3;
        s.stepMs = stepMs;
        s.redrawn = 100.0 * double(renderer.lastFrame().dirtyPixels) / pixels;
        s.frame = long(world.time.frameCount);
        s.line = line;
        const double b0 = now();
        // Bare frames alternate with the played ones, so a slow spell of the machine weighs on
        // both sides of the ratio.
        target.bareFrame();
        Sample b;
        b.ms = (now() - b0) * 1e3;
        b.frame = s.frame;
        b.line = line;
        bare.push_back(b);
        const FrameKind k = kinds.classify(world);
        byKind[int(k)].push_back(s);
        if (framesOut)
            framesOut << s.frame << '\t' << line << '\t' << frameKindKey(k) << '\t'
                      << fmt::format("{:.3f}\t{:.3f}\t{:.3f}\t{:.2f}\t{:.3f}", s.ms, s.stepMs,
                                     s.cpuMs, s.redrawn, b.ms)
                      << fmt::format("\t{}\t{}\t{:.3f}", renderer.lastFrame().labels,
                                     renderer.lastFrame().labelsAhead, renderer.lastFrame().labelMs)
                      << '\n';
    };

    int lineNo = 0;
    for (std::string line; !runner.quit() && std::getline(file, line);) {
        // Skipped lines are counted too, so the numbers in messages and samples match the script
        // file.
        ++lineNo;
        try {
            // Pictures and dumps are not play: they would only slow the frames around them.
            using K = front::ScriptCommand::Kind;
            const K kind = front::parseScriptLine(line, opt.fps).kind;
            if (kind == K::Screenshot || kind == K::Dump) continue;
            // Running a line can leave frames queued. They are taken one by one below, so that
            // each gets its own timing.
            runner.run(line);
            while (runner.framesQueued()) {
                if (!target.pump()) return 0;
                // The processor clock is read before the wall clock here and after it in
                // drawFrame, so its interval slightly encloses the other.
                const double c0 = threadTime();
                const double t0 = now();
                runner.runQueuedFrame();
                const double stepMs = (now() - t0) * 1e3;
                // The sounds are taken and dropped. This happens after stepMs is fixed, so its
                // cost counts in ms but not in the step.
                world.takeSounds();
                drawFrame(lineNo, stepMs, t0, c0);
            }
        } catch (const front::ScriptError& e) {
            err << "script:" << lineNo << ": " << e.what() << '\n';
            return 2;
        } catch (const std::exception& e) {
            err << "script:" << lineNo << ": while running \"" << trim(line) << "\": " << e.what()
                << '\n';
            return 1;
        }
    }

    // The result is filled in only here, after the script has ended. Every earlier return,
    // including the one when pump() gives false, leaves it as the caller passed it.
    result.front = opt.front;
    result.how = target.how();
    result.w = opt.screenW;
    result.h = opt.screenH;
    result.frames = long(bare.size());
    result.bare = figures(bare);
    for (int k = 0; k < kFrameKinds; ++k) result.kinds[k] = figures(byKind[k]);
    return 0;
}

void printFrameBench(const FrameBenchResult& r, const std::string& script, std::ostream& out) {
    out << fmt::format("bench: {}, {} ({}) {}x{}, {} frames\n", script, r.front, r.how, r.w, r.h,
                       r.frames);
    out << fmt::format("bare present: median {:.2f} ms, p99 {:.2f} ms, worst {:.2f} ms\n",
                       r.bare.medianMs, r.bare.p99Ms, r.bare.worstMs);
    // The column widths match the rows below once the units are added: nine characters here are
    // six for the number and three for \" ms\" there.
    out << fmt::format("{:<21} {:>6} {:>9} {:>9} {:>9} {:>9} {:>10} {:>9} {:>9} {:>8}  {}\n",
                       "kind", "frames", "median", "p99", "worst", "p99/bare", "worst/bare",
                       "cpu p99", "cpu worst", "redrawn", "worst at");
    // A bare median of 0 is replaced by 1 to avoid dividing by zero. With a median of 1.5 ms, a
    // p99 of 6 ms prints as 4.0x.
    const double floor = r.bare.medianMs > 0 ? r.bare.medianMs : 1;
    for (int k = 0; k < kFrameKinds; ++k) {
        const FrameFigures& f = r.kinds[k];
        const char* name = frameKindName(FrameKind(k));
        if (f.frames == 0) {
            out << fmt::format("{:<21} {:>6}\n", name, 0);
            continue;
        }
        out << fmt::format(
            "{:<21} {:>6} {:>6.2f} ms {:>6.2f} ms {:>6.2f} ms {:>8.1f}x {:>9.1f}x {:>6.2f} ms "
            "{:>6.2f} ms {:>7.1f}%  frame {} (line {})\n",
            name, f.frames, f.medianMs, f.p99Ms, f.worstMs, f.p99Ms / floor, f.worstMs / floor,
            f.cpuP99Ms, f.cpuWorstMs, f.redrawnPercent, f.worstFrame, f.worstLine);
    }
}

// Carries two figures that the table leaves out, the step's p99 and the largest redrawn share.
nlohmann::json frameBenchJson(const FrameBenchResult& r, const std::string& script) {
    auto fig = [](const FrameFigures& f) {
        return nlohmann::json{{"frames", f.frames},
                              {"medianMs", f.medianMs},
                              {"p99Ms", f.p99Ms},
                              {"worstMs", f.worstMs},
                              {"stepP99Ms", f.stepP99Ms},
                              {"cpuP99Ms", f.cpuP99Ms},
                              {"cpuWorstMs", f.cpuWorstMs},
                              {"redrawnPercent", f.redrawnPercent},
                              {"mostRedrawnPercent", f.mostRedrawnPercent},
                              {"worstFrame", f.worstFrame},
                              {"worstLine", f.worstLine}};
    };
    nlohmann::json j{{"script", script},     {"front", r.front},   {"how", r.how},
                     {"screen", {r.w, r.h}}, {"frames", r.frames}, {"bare", fig(r.bare)}};
    for (int k = 0; k < kFrameKinds; ++k) {
        // Kinds without frames are written as well, with frames at 0, so a reader finds the same
        // keys after every run.
        nlohmann::json f = fig(r.kinds[k]);
        const double floor = r.bare.medianMs > 0 ? r.bare.medianMs : 1;
        f["name"] = frameKindName(FrameKind(k));
        f["p99Ratio"] = r.kinds[k].p99Ms / floor;
        f["worstRatio"] = r.kinds[k].worstMs / floor;
        j["kinds"][frameKindKey(FrameKind(k))] = f;
    }
    return j;
}

}  // namespace tools
