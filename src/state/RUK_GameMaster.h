#pragma once
// The one object that outlives scene changes: the catalogue, the player's progress, the
// values handed between the menu and the battle, the experience table and the lookups.
//
// Lifecycle:
//   created()  pathReference; the first instance registers and survives every scene change,
//              a later copy destroys its whole object at once and does nothing more
//   start()    isDisponible and inventory built, Cargar(), language, experience table
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "state/Records.h"
#include "state/save/SaveWorker.h"

class RUK_GameMaster : public engine::Component {
public:
    ~RUK_GameMaster() override;

    bool saveData = true;
    std::vector<LevelInfo> levelInfo;
    std::vector<Levels> levelsData;
    std::vector<int32_t> levelsEXP;
    uint8_t maxLevel = 10;
    Language language = Language::en;
    std::vector<RUK_Words> wordsList;
    std::vector<RUK_Hero> charList;
    std::vector<RUK_Hero> charEnemyList;
    std::vector<RUK_Item> itemList;
    std::vector<RUK_Spell> spellList;
    std::string bossName;
    int32_t itemWon = 0;
    int32_t levelsFailed = 0;
    uint8_t appTrys = 0;
    int32_t indexLevel = 0;
    int32_t indexLevelBloque = 0;
    bool startOpened = false;
    std::vector<int32_t> heroSelected{0, 0, 0};
    std::vector<int32_t> enemySelected;
    int32_t languageSelection = 0;
    bool languageSaved = false;
    int32_t coins = 0;
    int32_t gem = 0;
    std::vector<int32_t> inventory;
    std::vector<int32_t> artifacts;
    std::vector<CharaterSave> charData;
    std::vector<bool> isDisponible;
    static RUK_GameMaster* gameMaster;
    bool newDataFound = false;
    std::string pathReference;

    static constexpr size_t kInventorySlots = 15;
    static constexpr size_t kArtifactSlots = 3;

    void created() override;
    void start() override;

    int getPositionCharListByID(int id) const;
    int getPositionEnemyCharListByID(int id) const;
    int getPositionInventoryListByID(int id) const;
    int getPositionSpellListByID(int id) const;
    int getPositionCharSavedListByID(int id) const;
    std::string getWord(const std::string& id) const;
    bool characterExistInList(int id) const;
    void loadLevelsToArray();

    void Cargar();
    engine::Sequence loadDefaultData();
    // Turns the progress into the save's bytes here and hands them to a worker that writes
    // them off the frame; "Saved." (or why not) is logged when the file is on disk.
    void Guardar();
    // Waits until every save asked for is on disk and logs their outcomes now.
    void flushSaves();

    const char* dumpSection() const override { return "gameMaster"; }
    void dumpFields(nlohmann::json& out) const override;

private:
    std::string wordIn(const std::string& id, Language lang) const;
    std::string noticeText(const std::string& key) const;
    std::unique_ptr<SaveWorker> m_saver;  // made by the first save
};
