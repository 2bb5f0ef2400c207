// The player's other files beside the save, kept as the save is [settings][services]:
// - settings.json and profile.json larger than a save may be are kept as .damaged (never over
//   an earlier copy) before the new file is written
// - a named pipe in their place is refused at once, with a message, and never opened
// - the data folder's write test is not fooled by a probe an earlier process left behind
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "services/LocalGamesClient.h"
#include "state/PlayerSettings.h"
#include "state/save/SaveFile.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Each file, read the way the game reads it at start, and written the way the game writes it
// next. `read` returns the warning or log line it gave.
struct PlayerFile {
    const char* name;
    std::function<std::string(testing_support::TestWorld&)> read;
    std::function<void(testing_support::TestWorld&)> write;
};

const PlayerFile kFiles[] = {
    {"settings.json",
     [](testing_support::TestWorld& t) {
         std::vector<std::string> warnings;
         loadPlayerSettings(t.data.path(), &warnings);
         return warnings.empty() ? std::string() : warnings[0];
     },
     [](testing_support::TestWorld& t) {
         std::string error;
         EXPECT_TRUE(savePlayerSettings(t.data.path(), PlayerSettings{}, &error)) << error;
     }},
    {"profile.json",
     [](testing_support::TestWorld& t) {
         LocalGamesClient c(t.world, t.data.path(), "Ana");
         auto lines = t.world.log.takeNew();
         return lines.empty() ? std::string() : lines[0];
     },
     [](testing_support::TestWorld& t) {
         // A sign-in stores the profile.
         LocalGamesClient c(t.world, t.data.path(), "Ana");
         c.authenticate([](bool) {});
         t.frames(1);
     }},
};

}  // namespace

TEST(PlayerFiles, TooLargeIsKeptAsDamagedBeforeTheNewOneIsWritten) {
    for (const PlayerFile& f : kFiles) {
        testing_support::TestWorld t;
        const std::string path = t.data.file(f.name);
        const std::string big = "{\"x\": \"" + std::string(2 << 20, 'a') + "\"}";
        std::ofstream(t.data.file(std::string(f.name) + ".damaged")) << "an earlier one";
        std::ofstream(path) << big;
        const std::string said = f.read(t);
        EXPECT_NE(
            said.find("more than the 1048576 a save may have; set aside as " + path + ".damaged.2"),
            std::string::npos)
            << said;
        f.write(t);
        EXPECT_EQ(fs::file_size(path + ".damaged.2"), big.size()) << f.name;
        EXPECT_EQ(fs::file_size(path + ".damaged"), 14u) << f.name << ": the earlier copy stays";
        EXPECT_LT(fs::file_size(path), 1000u) << f.name << ": written afresh";
        EXPECT_EQ(f.read(t), "") << f.name << ": the new one loads";
    }
}

TEST(PlayerFiles, NamedPipeIsRefusedAtOnce) {
    for (const PlayerFile& f : kFiles) {
        testing_support::TestWorld t;
        const std::string path = t.data.file(f.name);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        auto reading = std::async(std::launch::async, [&] { return f.read(t); });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opened for reading: it waits for a writer. Give it one, so the test can end.
            int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            ::close(fd);
            FAIL() << f.name << ": the pipe was opened and blocked the read";
        }
        const std::string said = reading.get();
        EXPECT_NE(said.find(path + " is not a file (a named pipe)"), std::string::npos) << said;
        f.write(t);
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << f.name << ": a real file took the pipe's place";
    }
}

TEST(PlayerFiles, StaleWriteTestLeftBehindDoesNotMakeTheFolderLookUnwritable) {
    testing_support::TempDir dir;
    // What an earlier run with this process id would have left after a crash.
    std::ofstream(dir.file(".triad-write-test-" + std::to_string(::getpid()))) << "";
    EXPECT_EQ(checkSaveFolder(dir.path()), "");
    size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) left += e.is_regular_file();
    EXPECT_EQ(left, 1u) << "the probe it made is removed again";
}
