#pragma once
// Saves written off the frame. The caller turns the progress into bytes (fast) and hands them
// over; one worker thread writes, flushes and renames each in turn, so two writes never run at
// once and the file always ends as the last save asked for. Each save's outcome comes back on
// the main thread through World::post, in the order the saves were asked for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class World;
}

class SaveWorker {
public:
    // Run on the main thread: "" when the save is on disk, or why it is not.
    using Done = std::function<void(const std::string& error)>;

    explicit SaveWorker(engine::World& world);
    // Waits until every save handed over is on disk (quitting must not lose the last one);
    // outcomes not yet delivered are dropped with the world.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    void write(std::string path, std::vector<uint8_t> bytes, Done done);
    // Waits until every save handed over is on disk and runs their outcomes now, in order.
    // Before anything reads the file, or when the caller must know at once.
    void flush();
    // Saves handed over whose outcome has not been delivered.
    size_t pending() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
