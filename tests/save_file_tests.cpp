// The save file on disk and the save tools. [save]
// Cases:
// - an atomic write creates or replaces the save and leaves no temporary file behind;
// - a folder that cannot be written: false with a reason naming the file, the old save kept;
// - loading: no file; a good file; a damaged file is reported in one line, copied beside the
//   save as data.dat.damaged and left as it was; a folder in the save's place;
// - fitting slot arrays to the game's slot counts;
// - `save show` prints the save as JSON; `save check` says whether it loads and why not; both
//   fail on a bad or missing file without copying anything aside.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "state/save/SaveTool.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

DatosAGuardar sample() {
    DatosAGuardar d;
    d.gold = 40;
    d.perlas = 3;
    d.inventory = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.artifacts = {0, 0, 12};
    d.charData.emplace_back("Ana", 1, 3, 20, 1, 2, 3, 4, 5, 2, true);
    d.charData.emplace_back("Bo", 2, 1, 0, 0, 0, 1, 1, 1, 0, false);
    d.isDisponible = {true, true, true, false};
    d.languageSelection = 1;
    d.languageSaved = true;
    return d;
}

class SaveFileTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string save;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("triad_save_file_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        save = (dir / "data.dat").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    void put(const Bytes& bytes) {
        std::ofstream out(save, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace

TEST_F(SaveFileTest, atomic_write_creates_and_replaces_the_save) {
    std::string error;
    ASSERT_TRUE(writeSaveAtomically(save, {1, 2, 3}, &error)) << error;
    EXPECT_EQ(readBytes(save), (Bytes{1, 2, 3}));
    ASSERT_TRUE(writeSaveAtomically(save, {9}, &error)) << error;
    EXPECT_EQ(readBytes(save), (Bytes{9}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST_F(SaveFileTest, unwritable_folder_is_reported_and_the_old_save_kept) {
    std::string error;
    std::string missing = (dir / "no-such-folder" / "data.dat").string();
    EXPECT_FALSE(writeSaveAtomically(missing, {1}, &error));
    EXPECT_EQ(error, "cannot create " + missing + ".tmp: No such file or directory");

    // A failure after the save exists must not touch it: here the temporary name is taken by
    // a folder.
    put({7, 7});
    fs::create_directory(save + ".tmp");
    EXPECT_FALSE(writeSaveAtomically(save, {1}, &error));
    EXPECT_TRUE(error.starts_with("cannot create " + save + ".tmp")) << error;
    EXPECT_EQ(readBytes(save), (Bytes{7, 7}));
}

TEST_F(SaveFileTest, loading_tells_no_file_from_a_good_and_a_damaged_one) {
    DatosAGuardar loaded;
    std::string reason;
    EXPECT_EQ(loadSaveFile(save, loaded, reason), LoadResult::NoFile);
    EXPECT_FALSE(fs::exists(save + ".damaged"));

    put(writeDatosAGuardar(sample()));
    EXPECT_EQ(loadSaveFile(save, loaded, reason), LoadResult::Loaded);
    EXPECT_EQ(loaded, sample());

    Bytes cut = writeDatosAGuardar(sample());
    cut.resize(100);
    put(cut);
    DatosAGuardar untouched;
    EXPECT_EQ(loadSaveFile(save, untouched, reason), LoadResult::Damaged);
    EXPECT_EQ(reason, save +
                          " does not load: string of 13 bytes runs past the end of the file "
                          "(record 3, ClassWithMembersAndTypes, at offset 90); kept a copy as " +
                          save + ".damaged");
    EXPECT_EQ(readBytes(save), cut);
    EXPECT_EQ(readBytes(save + ".damaged"), cut);
    EXPECT_EQ(untouched, DatosAGuardar{});

    fs::remove(save);
    fs::create_directory(save);
    EXPECT_EQ(loadSaveFile(save, untouched, reason), LoadResult::Damaged);
    EXPECT_EQ(reason, save + " does not load: " + save + " is not a file");
}

TEST(SaveSlots, fit_keeps_what_fits_and_pads_with_empty_slots) {
    struct Case {
        std::vector<int32_t> slots;
        size_t n;
        std::vector<int32_t> fitted;
        bool changed;
    };
    const Case cases[] = {
        {{1, 2, 3}, 3, {1, 2, 3}, false},
        {{}, 3, {0, 0, 0}, true},
        {{4, 5}, 3, {4, 5, 0}, true},
        {{1, 2, 3, 4, 5}, 3, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> slots = c.slots;
        EXPECT_EQ(fitSlots(slots, c.n), c.changed);
        EXPECT_EQ(slots, c.fitted);
    }
}

TEST_F(SaveFileTest, show_prints_the_save_as_json) {
    put(writeDatosAGuardar(sample()));
    std::ostringstream out, err;
    EXPECT_EQ(saveShow(save, out, err), 0) << err.str();
    nlohmann::json j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["gold"], 40);
    EXPECT_EQ(j["perlas"], 3);
    EXPECT_EQ(j["inventory"].size(), 15u);
    EXPECT_EQ(j["artifacts"], nlohmann::json::parse("[0, 0, 12]"));
    EXPECT_EQ(j["charData"][0], nlohmann::json::parse(R"({"name": "Ana", "id": 1, "level": 3,
        "exp": 20, "critical": 1, "hit": 2, "armor": 3, "stamina": 4, "intellect": 5,
        "skills": 2, "buyed": true})"));
    EXPECT_EQ(j["charData"][1]["buyed"], false);
    EXPECT_EQ(j["isDisponible"], nlohmann::json::parse("[true, true, true, false]"));
    EXPECT_EQ(j["languageSelection"], 1);
    EXPECT_EQ(j["languageSaved"], true);
}

TEST_F(SaveFileTest, check_says_whether_the_save_loads) {
    std::ostringstream out, err;
    EXPECT_EQ(saveCheck(save, out, err), 1);
    EXPECT_EQ(err.str(), save + ": does not load: there is no such file\n");

    put(writeDatosAGuardar(sample()));
    out.str("");
    err.str("");
    EXPECT_EQ(saveCheck(save, out, err), 0);
    EXPECT_EQ(out.str(), save + ": loads (2 heroes, 4 levels)\n");

    put({0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 0x2a});
    out.str("");
    err.str("");
    EXPECT_EQ(saveCheck(save, out, err), 1);
    EXPECT_EQ(err.str(), save + ": does not load: unknown record type 0x2A at offset 17\n");
    EXPECT_EQ(saveShow(save, out, err), 1);
    EXPECT_FALSE(fs::exists(save + ".damaged"));
}
