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
    }
};

SaveWorker::SaveWorker(engine::World& world) : m_state(std::make_shared<State>()) {
    m_state->world = &world;
    m_thread = std::thread(&State::run, m_state);
}

SaveWorker::~SaveWorker() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->wake.notify_all();
    m_thread.join();
}

void SaveWorker::write(std::string path, std::vector<uint8_t> bytes, Done done) {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back({std::move(path), std::move(bytes), std::move(done)});
    }
    m_state->wake.notify_one();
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
