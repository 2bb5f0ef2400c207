/*
 * Forks the workers, then collects their results in the parent through one pipe per worker. A
 * worker goes through its share of the tasks and writes each result as a header followed by its
 * bytes; the parent polls the pipes, puts the pieces together in a buffer per worker and hands
 * over whole results in the order they arrive, not in task order. Once every pipe has closed it
 * waits for the processes, and their exit statuses and the count of results decide whether the run
 * succeeded.
 */
#include "tools/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace tools {

namespace {

// A pipe may take only part of the data at a time, so this goes on from where the last write
// stopped; a write broken off by a signal is tried again.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// A result on the pipe: the task's number, the length of its bytes, the bytes.
struct Header {
    uint32_t task;
    uint32_t size;
};

}  // namespace

void runInWorkers(int jobs, size_t count, const std::function<std::string(size_t)>& work,
                  const std::function<void(size_t, const std::string&)>& done, const char* what) {
    struct Worker {
        pid_t pid;
        int fd;
        std::string buffer;
    };
    std::vector<Worker> workers;
    // No more workers than tasks and at least one if there is a task: 8 jobs for 3 tasks become 3,
    // 0 jobs become 1. With no tasks there are no workers and the function falls through to its
    // end.
    jobs = int(std::min(size_t(std::max(jobs, 1)), count));
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("simulate: cannot make a pipe for a worker");
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("simulate: cannot start a worker process");
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the workers started before it. Held open here,
            // they would keep those pipes looking as if they still had a reader after the parent
            // had gone.
            for (auto& other : workers) ::close(other.fd);
            int status = 0;
            try {
                // With 3 jobs and 8 tasks, worker 1 does tasks 1, 4 and 7.
                for (size_t i = size_t(w); i < count; i += size_t(jobs)) {
                    const std::string bytes = work(i);
                    const Header h{uint32_t(i), uint32_t(bytes.size())};
                    if (!writeAll(fds[1], &h, sizeof h) ||
                        !writeAll(fds[1], bytes.data(), bytes.size())) {
                        status = 3;
                        break;
                    }
                }
            } catch (...) {
                // An exception must not leave this block, or the child would carry on in the
                // parent's code. The status is passed to _exit, which skips the exit handlers and
                // the flushing of output buffers copied from the parent.
                status = 4;
            }
            ::close(fds[1]);
            ::_exit(status);
        }
        ::close(fds[1]);
        // The parent has closed its write end by now, so the worker's exit brings end of file on
        // this pipe, and later workers do not inherit that end.
        workers.push_back({pid, fds[0], {}});
    }

    std::vector<bool> got(count, false);
    size_t received = 0;
    std::string error;
    std::vector<pollfd> polls;
    for (auto& w : workers) polls.push_back({w.fd, POLLIN, 0});
    size_t open = workers.size();
    while (open > 0) {
        int n = ::poll(polls.data(), nfds_t(polls.size()), -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        for (size_t k = 0; k < polls.size(); ++k) {
            if (polls[k].fd < 0 || !(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[65536];
            ssize_t r = ::read(polls[k].fd, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                ::close(polls[k].fd);
                // poll passes over negative descriptors. The entry stays in place because polls[k]
                // and workers[k] must go on meaning the same worker.
                polls[k].fd = -1;
                --open;
                continue;
            }
            std::string& b = workers[k].buffer;
            b.append(buf, size_t(r));
            // Whole results only; the rest waits for the next read.
            while (b.size() >= sizeof(Header)) {
                Header h;
                // Copied out, since the bytes in the buffer need not be aligned for a Header.
                std::memcpy(&h, b.data(), sizeof h);
                if (b.size() < sizeof h + h.size) break;
                if (h.task < count && !got[h.task]) {
                    got[h.task] = true;
                    ++received;
                    // A result this process cannot take is named, and the others still read,
                    // so no worker is left blocked on a full pipe.
                    try {
                        done(h.task, b.substr(sizeof h, h.size));
                    } catch (const std::exception& e) {
                        // Only the first message is kept for the final error.
                        if (error.empty()) error = e.what();
                    }
                }
                b.erase(0, sizeof h + h.size);
            }
        }
    }
    bool failed = false;
    for (auto& w : workers) {
        int status = 0;
        // Each child is waited for, even after a failure, so none is left as a zombie. One killed
        // by a signal counts as failed too.
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (failed || received != count || !error.empty())
        throw std::runtime_error(
            fmt::format("simulate: a worker process stopped after {} of {} {}{}", received, count,
                        what, error.empty() ? "" : ": " + error));
}

}  // namespace tools
