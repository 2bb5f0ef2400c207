/*
 * Runs the splash as two chained sequences, a timed wait and then a frame-by-frame watch over the
 * scene load.
 */
#include "startup/RUK_Logo.h"

#include <nlohmann/json.hpp>

#include "engine/World.h"

void RUK_Logo::start() {
    startSequence(load());
}

engine::Sequence RUK_Logo::load() {
    co_await engine::wait(timer);
    startSequence(AsynchronousLoad("MENU"));
}

engine::Sequence RUK_Logo::AsynchronousLoad(std::string scene) {
    co_await engine::nextFrame();
    auto op = world().loadSceneAsync(scene);
    // Holds the new scene back until the loop below has read a progress of exactly 0.9f and
    // releases it.
    op->allowSceneActivation = false;
    // The switch to the loaded scene ends this scene, and this sequence with it.
    while (!op->isDone) {
        m_progress = op->progress;
        if (op->progress == 0.9f) op->allowSceneActivation = true;
        co_await engine::nextFrame();
    }
}

void RUK_Logo::dumpFields(nlohmann::json& out) const {
    out["timer"] = timer;
    out["progress"] = m_progress;
}
