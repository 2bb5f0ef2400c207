// Killed while saving [save]: a child process saves two progress states by turns as fast as it
// can, and the test kills it at random moments, a few dozen times. Every data.dat left behind
// loads and is one of the two: never half a save, never nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "state/save/SaveFile.h"
#include "support/TestWorld.h"

namespace {

DatosAGuardar progress(int32_t gold, int heroes) {
    DatosAGuardar d;
    d.gold = gold;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    for (int i = 1; i <= heroes; ++i)
        d.charData.emplace_back("Hero " + std::to_string(i), i, 2, 10, 1, 2, 3, 4, 5, 0, true);
    d.isDisponible.assign(20, true);
    return d;
}

}  // namespace

TEST(SaveKill, a_kill_at_any_moment_leaves_the_old_or_the_new_save) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.dat");
    // Of different sizes, so a mix of the two cannot pass for either.
    const DatosAGuardar a = progress(100, 3), b = progress(200, 40);
    std::string error;
    ASSERT_TRUE(writeSave(path, a, &error)) << error;

    std::mt19937 rng(20261223);
    int sawA = 0, sawB = 0;
    for (int kill = 0; kill < 40; ++kill) {
        int done[2];
        ASSERT_EQ(pipe(done), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // One byte on the pipe after each save that finished.
            close(done[0]);
            for (unsigned i = 0;; ++i) {
                writeSave(path, i % 2 ? a : b, nullptr);
                if (write(done[1], "s", 1) != 1) _exit(1);
            }
        }
        close(done[1]);
        // A random number of saves first, so the save under way at the kill is one or the
        // other however slow the machine is; then a random moment within the next ones.
        char c;
        for (unsigned n = 1 + rng() % 4; n > 0; --n) ASSERT_EQ(read(done[0], &c, 1), 1);
        usleep(rng() % 3000);
        ::kill(child, SIGKILL);
        close(done[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        DatosAGuardar d;
        std::string reason;
        ASSERT_EQ(loadSaveFile(path, d, reason), LoadResult::Loaded)
            << "after kill " << kill << ": " << reason;
        ASSERT_TRUE(d == a || d == b) << "after kill " << kill;
        (d == a ? sawA : sawB)++;
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    // Both states were caught, so the kills did land between and during saves.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}
