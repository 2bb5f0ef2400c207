// The simulators' worker processes [tools]: every task's bytes come back to that task, whatever
// their size (none, or more than one read of the pipe takes) and however many workers; a
// worker that fails, or a result this process refuses, is an error that counts what came back.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "tools/Workers.h"

namespace {

std::string bytesOf(size_t task) {
    // Task 2 sends nothing, task 4 more than one read of the pipe takes.
    const size_t size = task == 2 ? 0 : task == 4 ? 200000 : 10 + task;
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = char('a' + (task + i) % 26);
    return s;
}

}  // namespace

TEST(Workers, EveryTaskGetsItsOwnBytesBack) {
    for (int jobs : {1, 3, 8}) {
        std::map<size_t, std::string> got;
        tools::runInWorkers(
            jobs, 6, bytesOf,
            [&](size_t i, const std::string& bytes) { EXPECT_TRUE(got.emplace(i, bytes).second); },
            "tasks");
        ASSERT_EQ(got.size(), 6u) << jobs << " workers";
        for (const auto& [i, bytes] : got) EXPECT_EQ(bytes, bytesOf(i)) << "task " << i;
    }
}

TEST(Workers, AFailureCountsWhatCameBack) {
    struct Case {
        const char* name;
        bool workerThrows;
        const char* message;
    };
    for (const Case& c : {Case{"a worker fails", true, "stopped after 4 of 6 tasks"},
                          Case{"a result refused", false, "of 6 tasks: task 3 is no good"}}) {
        int done = 0;
        try {
            tools::runInWorkers(
                2, 6,
                [&](size_t i) {
                    if (c.workerThrows && i == 3) throw std::runtime_error("no");
                    return bytesOf(i);
                },
                [&](size_t i, const std::string&) {
                    ++done;
                    if (!c.workerThrows && i == 3) throw std::runtime_error("task 3 is no good");
                },
                "tasks");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
        // The other worker's tasks still come in: none is left blocked on its pipe.
        EXPECT_EQ(done, c.workerThrows ? 4 : 6) << c.name;
    }
}
