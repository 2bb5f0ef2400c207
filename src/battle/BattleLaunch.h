#pragma once
// The straight way into a battle (--battle): waits for the progress (a first start fills it in
// after 0.1 s), hands the level and the party over, then enters "MAIN". A hand-over refused is
// written to the log, naming what was wrong, and the game quits.
//
// Lifecycle: start() starts launch().
#include <functional>
#include <string>

#include "engine/Object.h"

class BattleLaunch : public engine::Component {
public:
    // Writes the level and the party into the game master; returns what was wrong, or "".
    using HandOver = std::function<std::string(engine::World&)>;
    explicit BattleLaunch(HandOver handOver) : m_handOver(std::move(handOver)) {}

    void start() override;

private:
    engine::Sequence launch();
    HandOver m_handOver;
};
