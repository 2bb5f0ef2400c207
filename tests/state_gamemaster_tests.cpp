// The game master and its progress file:
// - the experience table (maxLevel 10, whole-number sums at n = 5 and 10, n = 11 and 15)
// - getWord: first of two assets with one key, a missing key, languages 0, 1 and 7
// - characterExistInList, id 0 with an empty slot included
// - one instance across two scenes that both carry "Game_Master"
// - first start: default progress after 0.1 s, no file until the first save
// - saves: round trip through the file, saveData false, a grown catalogue, a damaged file,
//   an unwritable folder, slot arrays of other lengths; saves off the frame, the last one on
//   disk when the game ends; a save larger than the reader takes is not written, the old file
//   stays and the player is told (log line and notice); a data folder found unwritable at
//   start is told on screen too; saved coins read within 0 and the most there can be
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Ui.h"
#include "scenes/Scenes.h"
#include "state/RUK_GameMaster.h"
#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "support/TestWorld.h"

using testing_support::smallCatalogue;
using testing_support::TestWorld;

namespace {

// A world whose "MENU" scene carries the game master built from `catalogue`.
struct GameMasterWorld : TestWorld {
    // Read when a scene is built, not when it is registered, so a test may still change it up to
    // start(), as the saveData test does.
    Catalogue catalogue;
    explicit GameMasterWorld(Catalogue c = smallCatalogue()) : catalogue(std::move(c)) {
        // Both builders capture `this`, so the struct must stay where it was constructed: a copy's
        // scenes would still read the first one's catalogue.
        world.registerScene("MENU",
                            [this](engine::World& w) { scenes::buildGameMaster(w, catalogue); });
        world.registerScene("OTHER",
                            [this](engine::World& w) { scenes::buildGameMaster(w, catalogue); });
    }
    // Neither lookup is checked for null, so this may only be called once start() has built the
    // scene.
    RUK_GameMaster& gm() { return *world.find("Game_Master")->get<RUK_GameMaster>(); }
    // The game master reads the save file, the platform's data folder and the settings in here, so
    // a test puts them in place first. The one frame run is the start frame from which the tests
    // count their delays.
    void start() {
        world.loadSceneNow("MENU");
        frames(1);
    }
};

// The empty braces are the end-of-stream iterator, so the whole file is read. A file that is
// missing or cannot be opened gives an empty vector rather than an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

}  // namespace

// Entry i belongs to n = i + 1. The first five entries equal 50 * n * (n + 2), for instance 50 * 5
// * 7 = 1750 at index 4; from n = 6 the table climbs faster, with 2500 where that product gives
// 2400.
TEST(GameMaster, ExperienceTable) {
    RUK_GameMaster gm;
    gm.maxLevel = 15;
    gm.loadLevelsToArray();
    std::vector<int32_t> expected{150, 400, 750, 1200, 1750, 2500, 3350, 4400, 5600, 7000, 8650};
    ASSERT_EQ(gm.levelsEXP.size(), 15u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(gm.levelsEXP[i], expected[i]) << "entry " << i;
    EXPECT_EQ(gm.levelsEXP[14], 17250);
    // Loading again has to replace the table: the 15 entries from above must be gone, not kept or
    // added to.
    gm.maxLevel = 0;
    gm.loadLevelsToArray();
    EXPECT_TRUE(gm.levelsEXP.empty());
}

// "empty" is the literal text returned when there is no answer. It comes back for an unknown key,
// for a key in the wrong case ("a1" is not "A1"), and for language 7 even when the key exists.
TEST(GameMaster, GetWordByLanguage) {
    RUK_GameMaster gm;
    gm.wordsList = smallCatalogue().wordsList;
    struct Case {
        int language;
        const char* key;
        const char* expected;
    } cases[] = {
        {0, "A1", "Hello"}, {1, "A1", "Hola"},  {0, "B2", "Bye"},   {1, "B2", "Adiós"},
        {0, "Z9", "empty"}, {1, "a1", "empty"}, {7, "A1", "empty"}, {7, "B2", "empty"},
    };
    for (const auto& c : cases) {
        gm.language = static_cast<Language>(c.language);
        EXPECT_EQ(gm.getWord(c.key), c.expected) << "language " << c.language << " key " << c.key;
    }
}

// The result reads the other way round from the method's name: true means the id is in none of the
// three heroSelected slots. With {4, 0, 7}, 5 gives true and 4 gives false.
TEST(GameMaster, CharacterExistInListMeansNotInParty) {
    RUK_GameMaster gm;
    gm.heroSelected = {4, 0, 7};
    EXPECT_TRUE(gm.characterExistInList(5));
    EXPECT_FALSE(gm.characterExistInList(4));
    EXPECT_FALSE(gm.characterExistInList(7));
    EXPECT_FALSE(gm.characterExistInList(0));  // an empty slot holds 0
    // With every slot filled no 0 is left in the list, so id 0 now counts as absent like any other
    // id.
    gm.heroSelected = {1, 2, 3};
    EXPECT_TRUE(gm.characterExistInList(0));
}

TEST(GameMaster, OnlyTheFirstInstanceSurvivesSceneChanges) {
    GameMasterWorld t;
    t.start();
    RUK_GameMaster* first = &t.gm();
    // Waits past the default progress due 0.1 s after the start, which would otherwise set the
    // coins to 15 over the 99 below.
    t.seconds(0.2f);
    first->coins = 99;
    t.world.loadScene("OTHER");
    // loadScene does not switch on the spot as loadSceneNow does; these frames let the new scene
    // be built and its second game master go.
    t.frames(2);
    int count = 0;
    // Destroyed objects can still be in the list, so they are skipped; counting them would report
    // a duplicate that is already on its way out.
    for (auto& o : t.world.objects())
        if (!o->destroyed() && o->name == "Game_Master") ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(&t.gm(), first);
    EXPECT_EQ(RUK_GameMaster::gameMaster, first);
    EXPECT_EQ(t.gm().coins, 99);
    EXPECT_EQ(t.gm().charData.size(), t.catalogue.charList.size());
    // Going back builds "MENU" a second time, and the game master first made there must again win
    // over the new one.
    t.world.loadScene("MENU");
    t.frames(2);
    EXPECT_EQ(&t.gm(), first);
}

TEST(GameMaster, FirstStartFillsDefaultsAfterATenthOfASecond) {
    GameMasterWorld t;
    t.start();
    RUK_GameMaster& gm = t.gm();
    // Before the delay has passed, the empty inventory slots and the level table are already
    // there, but the heroes and the starting coins are not.
    EXPECT_EQ(gm.coins, 0);
    EXPECT_TRUE(gm.charData.empty());
    EXPECT_EQ(gm.inventory, std::vector<int32_t>(15, 0));
    EXPECT_EQ(gm.levelsEXP.size(), 10u);
    t.frames(5);  // 0.1 s after the start frame is the sixth frame
    EXPECT_EQ(gm.coins, 0);
    t.frames(1);
    EXPECT_EQ(gm.coins, 15);
    EXPECT_EQ(gm.gem, 0);
    std::vector<int32_t> inv(15, 0);
    inv[0] = 1;
    inv[1] = 2;
    EXPECT_EQ(gm.inventory, inv);
    EXPECT_EQ(gm.isDisponible, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(gm.artifacts, (std::vector<int32_t>{0, 0, 0}));
    ASSERT_EQ(gm.charData.size(), 4u);
    EXPECT_EQ(gm.charData[3], CharaterSave(t.catalogue.charList[3]));
    EXPECT_FALSE(std::filesystem::exists(gm.pathReference));
}

TEST(GameMaster, SaveAndLoadRestoreEveryField) {
    // Used only for its data folder, which has to outlive both games: the first writes the save
    // there and the second loads it.
    TestWorld shared;
    DatosAGuardar saved;
    {
        GameMasterWorld t;
        t.world.platform.dataFolder = shared.data.path();
        t.start();
        // The default progress must be in place before the fields are changed: charData is empty
        // until then, and a later fill would undo the edits.
        t.seconds(0.2f);
        RUK_GameMaster& gm = t.gm();
        gm.coins = 1234;
        gm.gem = 5;
        gm.inventory[7] = 3;
        gm.artifacts = {3, 0, 3};
        gm.charData[1].name = "Añil";
        gm.charData[1].level = 4;
        gm.charData[2].buyed = false;
        gm.charData[3].buyed = true;
        gm.isDisponible[4] = true;
        gm.languageSelection = 1;
        gm.languageSaved = true;
        gm.Guardar();
        // Guardar() only hands the save over; this waits for it, so that the log line and the file
        // can be checked straight away.
        gm.flushSaves();
        EXPECT_TRUE(t.world.log.contains("Saved."));
        // Taken from the file rather than from the first game master, so the second game is
        // compared with what really reached the disk.
        saved = readDatosAGuardar(fileBytes(gm.pathReference));
    }
    GameMasterWorld t;
    t.world.platform.dataFolder = shared.data.path();
    t.start();
    RUK_GameMaster& gm = t.gm();
    EXPECT_TRUE(t.world.log.contains("Loaded."));
    // No waiting here: loaded progress is in place after the start frame, unlike the defaults of a
    // new game.
    EXPECT_EQ(gm.coins, 1234);
    EXPECT_EQ(gm.gem, 5);
    EXPECT_EQ(gm.inventory, saved.inventory);
    EXPECT_EQ(gm.artifacts, (std::vector<int32_t>{3, 0, 3}));
    EXPECT_EQ(gm.charData, saved.charData);
    EXPECT_EQ(gm.charData[1].name, "Añil");
    EXPECT_EQ(gm.isDisponible, saved.isDisponible);
    // The saved languageSelection of 1 comes back as the language in use.
    EXPECT_EQ(gm.language, Language::es);
    EXPECT_TRUE(gm.languageSaved);
    // Runs well beyond the 0.1 s after which a new game would get its 15 coins.
    t.seconds(0.5f);
    EXPECT_EQ(gm.coins, 1234) << "a loaded game must not get the default progress";
}

TEST(GameMaster, SaveDataFalseNeitherReadsNorWrites) {
    GameMasterWorld t;
    DatosAGuardar d;
    // A value the defaults never give: 777 coins after the start would show that the file was
    // read, while 15 shows a new game.
    d.gold = 777;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    d.isDisponible.assign(5, true);
    std::string path = t.data.file("data.dat");
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // Has to come before start(), since the game master takes its settings from the catalogue when
    // the scene is built.
    t.catalogue.settings.gameMaster.saveData = false;
    t.start();
    t.seconds(0.2f);
    EXPECT_EQ(t.gm().coins, 15);
    t.gm().coins = 5;
    t.gm().Guardar();
    EXPECT_EQ(fileBytes(path), bytes);
    EXPECT_FALSE(t.world.log.contains("Saved."));
}

TEST(GameMaster, AGrownCatalogueGainsHeroesAndLevelsAndSavesAtOnce) {
    // Six heroes and eight levels, against the four and five in the save below: two heroes and
    // three levels are new.
    GameMasterWorld t(smallCatalogue(6, 8));
    DatosAGuardar d;
    d.gold = 40;
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    for (const auto& h : smallCatalogue(4, 5).charList) d.charData.emplace_back(h);
    // Differs from a fresh hero, so the check further down shows that known heroes keep their
    // progress when new ones are added.
    d.charData[0].level = 3;
    d.isDisponible = {true, true, false, true, false};
    auto bytes = writeDatosAGuardar(d);
    std::string path = t.data.file("data.dat");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    t.start();
    RUK_GameMaster& gm = t.gm();
    // Nobody called Guardar() here: the load itself asked for a save because the catalogue had
    // grown, and this waits for it.
    gm.flushSaves();
    ASSERT_EQ(gm.charData.size(), 6u);
    EXPECT_EQ(gm.charData[0].level, 3);
    EXPECT_EQ(gm.charData[4], CharaterSave(t.catalogue.charList[4]));
    EXPECT_EQ(gm.charData[5], CharaterSave(t.catalogue.charList[5]));
    // The five saved flags keep their places, the false at index 2 included, and the three new
    // levels are added behind them as false.
    EXPECT_EQ(gm.isDisponible,
              (std::vector<bool>{true, true, false, true, false, false, false, false}));
    const auto& lines = t.world.log.lines();
    // Gives the index of the first matching line, or the number of lines when there is none. As
    // "Saved." must sit at the last index and the others must each come before the next, a missing
    // line fails the test too.
    auto at = [&](const char* s) {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    };
    EXPECT_LT(at("New characters."), at("New levels."));
    EXPECT_LT(at("New levels."), at("Loaded."));
    EXPECT_LT(at("Loaded."), at("Saved."));
    EXPECT_EQ(size_t(at("Saved.")), lines.size() - 1);
    DatosAGuardar rewritten = readDatosAGuardar(fileBytes(path));
    EXPECT_EQ(rewritten.charData.size(), 6u);
    EXPECT_EQ(rewritten.isDisponible.size(), 8u);
}

TEST(GameMaster, ADamagedSaveIsKeptAsideAndANewGameStarts) {
    GameMasterWorld t;
    std::string path = t.data.file("data.dat");
    std::ofstream(path, std::ios::binary) << "this is not a save file";
    t.start();
    t.seconds(0.2f);
    EXPECT_EQ(t.gm().coins, 15);
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged"));
    EXPECT_EQ(fileBytes(path), fileBytes(path + ".damaged"))
        << "the original stays until the next save";
    bool explained = false;
    // Both phrases must stand in the same line, so the player's log ties the new game to the file
    // that failed to load.
    for (auto& l : t.world.log.lines())
        if (l.find("does not load") != std::string::npos &&
            l.find("a new game starts.") != std::string::npos)
            explained = true;
    EXPECT_TRUE(explained);
}

TEST(GameMaster, AnUnwritableFolderKeepsProgressInMemory) {
    GameMasterWorld t;
    // Folders cannot be created under /proc even by root, so the save fails whatever user runs the
    // tests.
    t.world.platform.dataFolder = "/proc/triad-cannot-write-here";
    t.start();
    t.seconds(0.2f);
    t.gm().coins = 50;
    t.gm().Guardar();
    // The failure is found while the save is being written, so its log line can only be relied on
    // after this wait.
    t.gm().flushSaves();
    EXPECT_EQ(t.gm().coins, 50);
    EXPECT_FALSE(t.world.log.contains("Saved."));
    bool explained = false;
    for (auto& l : t.world.log.lines())
        explained =
            explained ||
            l.find("Could not save progress to /proc/triad-cannot-write-here/data.dat: ") == 0;
    EXPECT_TRUE(explained);
}

TEST(GameMaster, ASaveTooLargeToLoadIsNotWrittenAndThePlayerIsTold) {
    GameMasterWorld t;
    t.start();
    t.seconds(0.2f);
    // A normal save first, so there is a good file on disk that the refused one must leave alone.
    t.gm().Guardar();
    t.gm().flushSaves();
    const std::string path = t.gm().pathReference;
    const auto good = fileBytes(path);
    ASSERT_FALSE(good.empty());

    // Names come from the catalogue; a large enough one passes the bound the reader keeps.
    for (int i = 0; i < 300; ++i)
        t.gm().charData.emplace_back(std::string(4000, 'x'), 20 + i, 1, 0, 0, 0, 1, 1, 1, 0, false);
    // Drops the "Saved." of the first save, so that the check below can ask for exactly one line.
    t.world.log.clear();
    // The 300 names of 4000 characters alone make 1,200,000 bytes, more than the 1,048,576 a save
    // may have.
    t.gm().Guardar();
    t.gm().flushSaves();
    EXPECT_EQ(fileBytes(path), good) << "the save that loads stays";
    ASSERT_EQ(t.world.log.lines().size(), 1u);
    EXPECT_TRUE(t.world.log.lines()[0].starts_with("Could not save progress to " + path +
                                                   ": the save would have "))
        << t.world.log.lines()[0];
    engine::Object* notice = t.world.find("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->get<engine::Label>()->text, t.gm().getWord("notice_save"));
    // It lets touches through, stays over the next scene and goes by itself.
    EXPECT_FALSE(t.world.find("noticePlate")->get<engine::Image>()->raycastTarget);
    // The old scene's objects go with this switch, so the notice has to be kept across it to be
    // found afterwards.
    t.world.loadSceneNow("OTHER");
    t.frames(1);
    EXPECT_NE(t.world.find("notice"), nullptr);
    t.seconds(8);
    EXPECT_EQ(t.world.find("notice"), nullptr);
}

TEST(GameMaster, ANoticeDuringTheLoadSpeaksTheSavedLanguage) {
    Catalogue c = smallCatalogue();
    c.wordsList.push_back({"notice_save", "Not saved", "No guardado"});
    GameMasterWorld t(c);
    // A Spanish save from before the catalogue grew: the load saves at once, and that fails.
    DatosAGuardar d;
    // charData is left empty, so the catalogue's heroes all count as new and the load asks for a
    // save.
    d.inventory.assign(15, 0);
    d.artifacts.assign(3, 0);
    d.isDisponible.assign(5, true);
    d.languageSelection = 1;
    d.languageSaved = true;
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(t.data.file("data.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // A directory under the temporary file's name cannot be opened for writing, so the save fails,
    // while data.dat itself can still be read.
    std::filesystem::create_directory(t.data.file("data.dat.tmp"));
    t.start();
    t.gm().flushSaves();
    // Makes sure the save came from the load; without new characters there would be no failed save
    // to speak of.
    ASSERT_TRUE(t.world.log.contains("New characters."));
    engine::Object* notice = t.world.find("notice");
    ASSERT_NE(notice, nullptr);
    // The saved language must be applied before the failure is shown; otherwise the notice would
    // read "Not saved".
    EXPECT_EQ(notice->get<engine::Label>()->text, "No guardado");
}

TEST(GameMaster, ADataFolderFoundUnwritableAtStartIsShown) {
    GameMasterWorld t;
    // Only the reported error is set; the folder itself works. The notice must therefore come from
    // this text at the start, not from a failed save.
    t.world.platform.dataFolderError = "cannot write /x: Permission denied";
    t.start();
    engine::Object* notice = t.world.find("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->get<engine::Label>()->text, t.gm().getWord("notice_folder"));
}

TEST(GameMaster, SlotArraysOfOtherLengthsAreFitted) {
    GameMasterWorld t;
    DatosAGuardar d;
    // Too short and too long in turn: the three items are filled up with zeros to 15 slots, and of
    // the five artifacts the last two, 7 and 8, are dropped.
    d.inventory = {1, 2, 3};
    d.artifacts = {4, 5, 6, 7, 8};
    // Flags and heroes match the catalogue in number, so only the two slot arrays need fitting.
    d.isDisponible.assign(5, false);
    for (const auto& h : t.catalogue.charList) d.charData.emplace_back(h);
    auto bytes = writeDatosAGuardar(d);
    std::ofstream(t.data.file("data.dat"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    t.start();
    std::vector<int32_t> inv(15, 0);
    inv[0] = 1;
    inv[1] = 2;
    inv[2] = 3;
    EXPECT_EQ(t.gm().inventory, inv);
    EXPECT_EQ(t.gm().artifacts, (std::vector<int32_t>{4, 5, 6}));
}

TEST(GameMaster, SavedCoinsAreReadWithinNothingAndTheMost) {
    // A negative amount is raised to 0, and the largest 32-bit value passes unchanged, so the
    // upper bound does not cut into what the type can hold.
    struct Case {
        int32_t saved, loaded;
    } cases[] = {{-5, 0}, {0, 0}, {321, 321}, {INT32_MAX, INT32_MAX}};
    for (const auto& k : cases) {
        // A new world for each case, with its own data folder, so no case loads the save of the
        // one before.
        GameMasterWorld t;
        DatosAGuardar d;
        d.gold = k.saved;
        for (const auto& h : t.catalogue.charList) d.charData.emplace_back(h);
        auto bytes = writeDatosAGuardar(d);
        std::ofstream(t.data.file("data.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        t.start();
        EXPECT_EQ(t.gm().coins, k.loaded) << k.saved;
    }
}

TEST(GameMaster, SavesAreOffTheFrameAndTheLastIsOnDiskWhenTheGameEnds) {
    testing_support::TempDir kept;  // outlives the world
    std::string path;
    {
        GameMasterWorld t;
        t.world.platform.dataFolder = kept.path();
        t.start();
        t.seconds(0.2f);
        // Twenty saves within one frame: the ones in between may be skipped, but the last, with 20
        // coins, has to reach the disk.
        for (int c = 1; c <= 20; ++c) {
            t.gm().coins = c;
            t.gm().Guardar();
        }
        EXPECT_FALSE(t.world.log.contains("Saved.")) << "logged once on disk, in a later frame";
        // Copied out now, because the game master and its pathReference are gone once the block
        // closes.
        path = t.gm().pathReference;
    }  // the world ends, as when the game quits
    DatosAGuardar d;
    std::string reason;
    // Read without a game, right after the world has ended and with no flushSaves() call, so
    // ending the world must itself finish the pending save.
    ASSERT_EQ(loadSaveFile(path, d, reason), LoadResult::Loaded) << reason;
    EXPECT_EQ(d.gold, 20);
}
