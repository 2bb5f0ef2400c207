#include "state/save/SaveWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/World.h"
#include "state/save/SaveFile.h"

struct SaveWorker::State {
    struct Job {
        std::string path;
        std::vector<uint8_t> bytes;
        Done done;
    };
    struct Outcome {
        Done done;
        std::string error;
    };
    engine::World* world;
    mutable std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    std::deque<Outcome> outcomes;
    bool writing = false;
    bool stop = false;

    // On the main thread: the outcomes finished so far, oldest first. A flush and a posted
    // delivery may both call it; each outcome runs once.
    static void deliver(const std::shared_ptr<State>& s) {
        std::deque<Outcome> ready;
        {
            std::lock_guard lock(s->mutex);
            ready.swap(s->outcomes);
        }
        for (auto& o : ready)
            if (o.done) o.done(o.error);
    }

    // Writes one save taken off the queue (`writing` set); its outcome goes to the main thread.
    static void writeOne(const std::shared_ptr<State>& s, Job job) {
        std::string error;
        if (!writeSaveAtomically(job.path, job.bytes, &error) && error.empty())
            error = "the save was not written";
        {
            std::lock_guard lock(s->mutex);
            s->writing = false;
            s->outcomes.push_back({std::move(job.done), std::move(error)});
        }
        s->idle.notify_all();
        s->world->post([s] { deliver(s); });
    }

    static void run(std::shared_ptr<State> s) {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(s->mutex);
                s->wake.wait(lock, [&] { return s->stop || !s->jobs.empty(); });
                if (s->jobs.empty()) return;  // stopping, and nothing left to write
                job = std::move(s->jobs.front());
                s->jobs.pop_front();
                s->writing = true;
            }
            writeOne(s, std::move(job));
        }
    }
};

SaveWorker::SaveWorker(engine::World& world) : m_state(std::make_shared<State>()) {
    m_state->world = &world;
#ifndef __EMSCRIPTEN__
    m_thread = std::thread(&State::run, m_state);
#endif
}

SaveWorker::~SaveWorker() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SaveWorker::write(std::string path, std::vector<uint8_t> bytes, Done done) {
#ifdef __EMSCRIPTEN__
    // A web page runs on one thread: the save is written now, its outcome still posted.
    m_state->writing = true;
    State::writeOne(m_state, {std::move(path), std::move(bytes), std::move(done)});
#else
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back({std::move(path), std::move(bytes), std::move(done)});
    }
    m_state->wake.notify_one();
#endif
}

void SaveWorker::flush() {
    {
        std::unique_lock lock(m_state->mutex);
        m_state->idle.wait(lock, [&] { return m_state->jobs.empty() && !m_state->writing; });
    }
    State::deliver(m_state);
}

size_t SaveWorker::pending() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->jobs.size() + (m_state->writing ? 1 : 0) + m_state->outcomes.size();
}
