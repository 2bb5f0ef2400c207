/*
 * Waits in a coroutine, lets the supplied function prepare the battle, then loads its scene or
 * logs the error and quits.
 */
#include "battle/BattleLaunch.h"

#include "engine/World.h"

void BattleLaunch::start() {
    startSequence(launch());
}

engine::Sequence BattleLaunch::launch() {
    co_await engine::wait(0.2f);
    std::string error = m_handOver(world());
    if (!error.empty()) {
        world().log.write("--battle: " + error);
        world().platform.quitRequested = true;
        co_return;
    }
    world().loadScene("MAIN");
}
