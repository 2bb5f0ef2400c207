/*
 * Turns the words of one script line into advert events. command() checks the words and the state
 * of the slot first, and only then raises the event through the inherited video and interstitial
 * calls, so a refused line returns its message with no event raised. The slot states impose an
 * order: a load or failure needs a requested advert, while reward, leave and close need one that
 * is showing.
 */
#include "services/ScriptedAdsClient.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace {

constexpr const char* kUsage =
    "load rewarded|interstitial|fail [MESSAGE], reward [AMOUNT [TYPE]], leave or close";

std::string joined(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
    return out;
}

}  // namespace

void ScriptedAdsClient::close() {
    // Whatever is not a showing rewarded video is closed as an interstitial, so one of the two
    // should be showing; command() makes sure of that before it calls this.
    if (rewarded() == AdState::Showing)
        videoClosed();
    else
        interstitialClosed();
}

std::string ScriptedAdsClient::command(const std::vector<std::string>& args) {
    // Repeated at the head of the error messages below, so a script's author sees which line
    // failed: "load", "x" gives "ads load x: load takes rewarded, interstitial or fail".
    const std::string line = "ads " + joined(args, 0);
    if (args.empty()) return fmt::format("ads takes one of: {}", kUsage);
    const std::string& what = args[0];
    auto state = [](const char* slot, AdState s) {
        return fmt::format("the {} is {}", slot, adStateName(s));
    };
    if (what == "load") {
        const std::string kind = args.size() > 1 ? args[1] : "";
        // A failure answers the same request as a rewarded load, so both share the check that a
        // video was requested.
        if (kind == "rewarded" || kind == "fail") {
            // Only "fail" may carry more words. They become its message: "load fail no network"
            // fails with "no network", and a bare "load fail" with "no fill".
            if (kind == "rewarded" && args.size() > 2)
                return fmt::format("{}: load rewarded takes nothing more", line);
            if (rewarded() != AdState::Requested)
                return fmt::format("{}: no rewarded video was requested ({})", line,
                                   state("rewarded video", rewarded()));
            if (kind == "rewarded")
                videoLoaded();
            else
                videoFailed(args.size() > 2 ? joined(args, 2) : "no fill");
            return "";
        }
        if (kind == "interstitial") {
            if (args.size() > 2)
                return fmt::format("{}: load interstitial takes nothing more", line);
            if (interstitial() != AdState::Requested)
                return fmt::format("{}: no interstitial was asked to load ({})", line,
                                   state("interstitial", interstitial()));
            interstitialLoaded();
            return "";
        }
        return fmt::format("{}: load takes rewarded, interstitial or fail", line);
    }
    if (what == "reward") {
        if (args.size() > 3) return fmt::format("{}: reward takes AMOUNT and TYPE at most", line);
        double amount = 10;
        if (args.size() > 1) {
            // strtod sets errno on a range error but does not clear it on success, so an old
            // ERANGE would otherwise refuse a good number.
            errno = 0;
            char* end = nullptr;
            amount = std::strtod(args[1].c_str(), &end);
            // Each test catches another kind of bad input: "5x" stops at the x, "1e999" overflows
            // with ERANGE, and "inf" or "nan" parses in full but is not finite.
            if (*end != '\0' || errno == ERANGE || !std::isfinite(amount))
                return fmt::format("{}: AMOUNT must be a number, not \"{}\"", line, args[1]);
        }
        if (rewarded() != AdState::Showing)
            return fmt::format("{}: no rewarded video is showing ({})", line,
                               state("rewarded video", rewarded()));
        // One showing of a video grants one reward, so a second "reward" line is refused here.
        if (rewardGranted()) return fmt::format("{}: this video has granted its reward", line);
        videoRewarded(amount, args.size() > 2 ? args[2] : "coins");
        return "";
    }
    if (what == "leave" || what == "close") {
        if (args.size() > 1) return fmt::format("{}: {} takes nothing more", line, what);
        if (what == "leave") {
            if (rewarded() != AdState::Showing)
                return fmt::format("{}: no rewarded video is showing ({})", line,
                                   state("rewarded video", rewarded()));
            videoLeftApplication();
            return "";
        }
        // Either kind of advert will do here; close() then works out which of the two to end.
        if (rewarded() != AdState::Showing && interstitial() != AdState::Showing)
            return fmt::format("{}: no advert is showing", line);
        close();
        return "";
    }
    return fmt::format("{}: unknown ads command \"{}\" (one of: {})", line, what, kUsage);
}
