// The save file on disk and the save tools. [save]
// Cases:
// - an atomic write creates or replaces the save and leaves no temporary file behind;
// - a folder that cannot be written: false with a reason naming the file, the old save kept;
// - loading: no file; a good file; a damaged file is reported in one line, copied beside the
//   save as data.dat.damaged and left as it was; a folder in the save's place;
// - strings must be well-formed UTF-8: a bad sequence in a name or a class name is refused
//   with its offset, good multi-byte text loads;
// - the writer refuses a save the reader would refuse (too large, or not reading back), and
//   the old file stays;
// - every refused file is kept (too large, damaged), under numbered names that never replace
//   an earlier copy; a file refused again is not kept twice; when every name is taken the
//   reason says so;
// - fitting slot arrays to the game's slot counts;
// - `save show` prints the save as JSON; `save check` says whether it loads and why not; both
//   fail on a bad or missing file without copying anything aside.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    EXPECT_EQ(reason, save + " does not load: " + save + " is not a file (a folder)");
}

TEST(SaveStrings, only_well_formed_utf8_loads) {
    struct Case {
        std::string name;
        bool loads;
    };
    const Case cases[] = {
        {"Ana", true},
        {"Begoña \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // two-, three- and four-byte forms
        {"\xFF\xFE"
         "Ana",
         false},                       // not UTF-8 at all
        {"A\x80", false},              // a stray continuation byte
        {"A\xC0\x80", false},          // an overlong NUL
        {"A\xED\xA0\x80", false},      // a surrogate
        {"A\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"A\xE2\x82", false},          // cut short at the end
    };
    for (const Case& c : cases) {
        DatosAGuardar d = sample();
        d.charData[1].name = c.name;
        Bytes bytes = writeDatosAGuardar(d);
        if (c.loads) {
            EXPECT_EQ(readDatosAGuardar(bytes), d) << c.name;
            continue;
        }
        // The name's bytes follow their one-byte length; the bad sequence starts at index 1 or
        // 0 of the name.
        const Bytes name(c.name.begin(), c.name.end());
        auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
        ASSERT_NE(at, bytes.end());
        size_t start = size_t(at - bytes.begin());
        size_t bad = start + (c.name[0] == 'A' ? 1 : 0);
        try {
            readDatosAGuardar(bytes);
            ADD_FAILURE() << "loaded a name with bad UTF-8";
        } catch (const SaveError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(
                fmt::format("the string at offset {} is not valid UTF-8 (byte 0x{:02X} at offset "
                            "{}) (record ",
                            start, uint8_t(bytes[bad]), bad)))
                << e.what();
        }
    }

    // A class name is a string as well, and its message would otherwise quote the bytes.
    Bytes bytes = writeDatosAGuardar(sample());
    const Bytes cls{'D', 'a', 't', 'o', 's'};
    auto at = std::search(bytes.begin(), bytes.end(), cls.begin(), cls.end());
    ASSERT_NE(at, bytes.end());
    *at = 0xC1;
    EXPECT_THROW(readDatosAGuardar(bytes), SaveError);
}

TEST_F(SaveFileTest, the_writer_refuses_a_save_the_reader_would_refuse) {
    std::string error;
    ASSERT_TRUE(writeSave(save, sample(), &error)) << error;
    const Bytes good = readBytes(save);
    EXPECT_EQ(readDatosAGuardar(good), sample());

    // A catalogue of many heroes with long names: each record is small, all of them are not.
    DatosAGuardar big = sample();
    for (int i = 0; i < 300; ++i)
        big.charData.emplace_back(std::string(4000, 'a' + char(i % 26)), i + 3, 1, 0, 0, 0, 1, 1, 1,
                                  0, false);
    ASSERT_GT(writeDatosAGuardar(big).size(), MAX_SAVE_BYTES);
    EXPECT_FALSE(writeSave(save, big, &error));
    EXPECT_EQ(error, fmt::format("the save would have {} bytes, more than the 1048576 a save may "
                                 "have; {} is left as it was",
                                 writeDatosAGuardar(big).size(), save));
    EXPECT_EQ(readBytes(save), good);

    DatosAGuardar bad = sample();
    bad.charData[0].name = "\xFF";
    EXPECT_FALSE(writeSave(save, bad, &error));
    EXPECT_TRUE(error.starts_with("the save would not load again (the string at offset")) << error;
    EXPECT_EQ(readBytes(save), good);
}

TEST_F(SaveFileTest, every_refused_file_is_kept_without_replacing_an_earlier_copy) {
    DatosAGuardar d;
    std::string reason;
    // Too large to read: kept all the same.
    {
        std::ofstream out(save, std::ios::binary);
        out.seekp(std::streamoff(MAX_SAVE_BYTES));
        out.put(1);
    }
    EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
    EXPECT_EQ(reason, fmt::format("{0} does not load: {0} has 1048577 bytes, more than the "
                                  "1048576 a save may have; kept a copy as {0}.damaged",
                                  save));
    EXPECT_EQ(fs::file_size(save + ".damaged"), MAX_SAVE_BYTES + 1);
    // Refused again at the next start, before any save: not kept twice.
    EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
    EXPECT_TRUE(reason.ends_with("; kept already as " + save + ".damaged")) << reason;

    // A save replaced the file (a new name, as the writer renames), then that one broke too.
    ASSERT_TRUE(writeSave(save, sample(), &reason)) << reason;
    Bytes cut = readBytes(save);
    cut.resize(cut.size() - 1);
    put(cut);
    EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
    EXPECT_TRUE(reason.ends_with("; kept a copy as " + save + ".damaged.2")) << reason;
    EXPECT_EQ(fs::file_size(save + ".damaged"), MAX_SAVE_BYTES + 1);
    EXPECT_EQ(readBytes(save + ".damaged.2"), cut);
    EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
    EXPECT_TRUE(reason.ends_with("; kept already as " + save + ".damaged.2")) << reason;

    // Every name taken: the reason says so, and nothing kept is touched.
    for (int i = 3; i <= DAMAGED_COPIES; ++i) {
        fs::remove(save);
        put({uint8_t(i)});
        EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
        EXPECT_EQ(readBytes(save + ".damaged." + std::to_string(i)), Bytes{uint8_t(i)});
    }
    fs::remove(save);
    put({42});
    EXPECT_EQ(loadSaveFile(save, d, reason), LoadResult::Damaged);
    EXPECT_TRUE(
        reason.ends_with(fmt::format("; no copy kept: {0}.damaged to {0}.damaged.5 are all "
                                     "taken; move them away to keep more",
                                     save)))
        << reason;
    EXPECT_EQ(readBytes(save + ".damaged.2"), cut);
    EXPECT_EQ(readBytes(save), Bytes{42});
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
