// Saves written off the frame [save]:
// - saves handed over end on disk in the order asked for, the file as the last one; their
//   outcomes arrive on the main thread in a later frame, in order, or at once on a flush
// - a save that cannot be written says why, and the old file stays
// - the game master's save is off the frame: "Saved." comes when the file is on disk
// - a process killed while it saves leaves the old or the new file, never a broken one
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/World.h"
#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "state/save/SaveWorker.h"
#include "support/TestWorld.h"

namespace {

DatosAGuardar progress(int gold, int heroes) {
    DatosAGuardar d;
    d.gold = gold;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    for (int i = 0; i < heroes; ++i)
        d.charData.emplace_back("Hero " + std::to_string(i), i + 1, 1, 0, 0, 0, 0, 0, 0, 0, true);
    d.isDisponible.assign(30, true);
    return d;
}

}  // namespace

TEST(SaveWorker, saves_land_in_order_and_report_on_the_main_thread) {
    testing_support::TestWorld t;
    const std::string path = t.data.file("data.dat");
    std::vector<std::string> outcomes;
    {
        SaveWorker saver(t.world);
        for (int gold = 1; gold <= 5; ++gold)
            saver.write(path, writeDatosAGuardar(progress(gold, 3)),
                        [&, gold](const std::string& error) {
                            outcomes.push_back(std::to_string(gold) + error);
                        });
        saver.write(t.data.file("no/such/folder/data.dat"), {1, 2, 3},
                    [&](const std::string& error) { outcomes.push_back(error); });
        EXPECT_TRUE(outcomes.empty()) << "outcomes come in a frame, not inside write";
        // Within a few frames the worker is done and every outcome has come back (ten seconds
        // at most, for a loaded machine).
        for (int i = 0; i < 10000 && outcomes.size() < 6; ++i) {
            t.frames(1);
            if (outcomes.size() < 6) usleep(1000);
        }
        ASSERT_EQ(outcomes.size(), 6u);
        EXPECT_EQ(saver.pending(), 0u);
    }
    EXPECT_EQ(outcomes[0], "1");
    EXPECT_EQ(outcomes[4], "5");
    EXPECT_NE(outcomes[5].find("cannot create " + t.data.file("no/such/folder/data.dat.tmp")),
              std::string::npos)
        << outcomes[5];
    DatosAGuardar back;
    std::string reason;
    ASSERT_EQ(loadSaveFile(path, back, reason), LoadResult::Loaded) << reason;
    EXPECT_EQ(back.gold, 5);

    // A flush waits for the disk and delivers at once; the destructor waits too.
    std::vector<int> flushed;
    {
        SaveWorker saver(t.world);
        saver.write(path, writeDatosAGuardar(progress(6, 3)),
                    [&](const std::string& e) { flushed.push_back(e.empty() ? 6 : -1); });
        saver.flush();
        EXPECT_EQ(flushed, std::vector<int>{6});
        saver.write(path, writeDatosAGuardar(progress(7, 3)), nullptr);
    }
    t.frames(1);  // a delivery posted by the gone worker finds nothing to run
    ASSERT_EQ(loadSaveFile(path, back, reason), LoadResult::Loaded) << reason;
    EXPECT_EQ(back.gold, 7);
}

TEST(SaveWorker, killed_mid_save_leaves_the_old_or_the_new_file) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.dat");
    // Saves of different sizes, so a torn write could not pass for either.
    const auto small = writeDatosAGuardar(progress(111, 2));
    const auto large = writeDatosAGuardar(progress(222, 40));
    std::string error;
    ASSERT_TRUE(writeSaveAtomically(path, small, &error)) << error;
    int kills = 0;
    for (int trial = 0; trial < 24; ++trial) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::World world;
            SaveWorker saver(world);
            for (int i = 0;; ++i) {
                saver.write(path, i % 2 ? small : large, nullptr);
                if (i % 4 == 3) saver.flush();
            }
        }
        usleep(useconds_t(300 + trial * 250));
        kills += kill(pid, SIGKILL) == 0;
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        DatosAGuardar d;
        std::string reason;
        ASSERT_EQ(loadSaveFile(path, d, reason), LoadResult::Loaded)
            << "trial " << trial << ": " << reason;
        EXPECT_TRUE(d.gold == 111 || d.gold == 222) << d.gold;
    }
    EXPECT_EQ(kills, 24);
}
