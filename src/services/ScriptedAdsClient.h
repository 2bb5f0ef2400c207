#pragma once
// The advertising client of tests and automation: it records every request and loads, fails,
// rewards and closes only when a script says so (the `ads` command, docs/automation.md), so a
// run can raise every event order the game must answer. Showing a loaded video raises its
// opening and started events at once, as a video that begins to play does.
#include <string>
#include <vector>

#include "services/AdSlots.h"

class ScriptedAdsClient : public SlottedAdsClient {
public:
    explicit ScriptedAdsClient(engine::World* world = nullptr) : SlottedAdsClient(world) {}

    // One `ads` line, its words after "ads": does what it says and returns "", or returns the
    // message naming what is wrong, having done nothing.
    std::string command(const std::vector<std::string>& args);

    // The same, for tests in C++.
    void loadRewarded() { videoLoaded(); }
    void failRewarded(const std::string& message) { videoFailed(message); }
    void loadInterstitial() { interstitialLoaded(); }
    void reward(double amount = 10, const std::string& type = "coins") {
        videoRewarded(amount, type);
    }
    void leave() { videoLeftApplication(); }
    void close();

protected:
    void rewardedShown() override { videoStarted(); }
    const char* clientName() const override { return "scripted"; }
};
