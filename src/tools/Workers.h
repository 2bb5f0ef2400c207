#pragma once
// Worker processes for the simulators: tasks spread over forked workers, each result sent back
// over a pipe. Every worker has its own copy of the process, so nothing one task does can reach
// another.
#include <cstddef>
#include <functional>
#include <string>

namespace tools {

// Runs tasks 0 to count - 1 in `jobs` forked workers, task i in worker i % jobs. `work(i)` runs
// in a worker and returns task i's result as bytes; `done(i, bytes)` runs in this process as
// each result comes in. Throws std::runtime_error, counting `what` ("battles", "campaigns"),
// when a pipe or a worker cannot be made, a worker fails or stops early, or `done` throws (its
// message is added).
void runInWorkers(int jobs, size_t count, const std::function<std::string(size_t)>& work,
                  const std::function<void(size_t, const std::string&)>& done, const char* what);

}  // namespace tools
