#include "state/RUK_GameMaster.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Notice.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "state/rules/Coins.h"
#include "state/save/Nrbf.h"
#include "state/save/SaveFile.h"
#include "state/save/SaveTool.h"
#include "state/save/SaveWorker.h"

RUK_GameMaster* RUK_GameMaster::gameMaster = nullptr;

std::string RUK_GameMaster::wordIn(const std::string& id, Language lang) const {
    // A language number other than English or Spanish matches nothing and shows "empty".
    for (const auto& w : wordsList) {
        if (w.name != id) continue;
        if (lang == Language::es) return w.es;
        if (lang == Language::en) return w.en;
    }
    return "empty";
}

// A notice speaks the player's chosen language even when it comes during Cargar, before
// `language` is set from the loaded choice.
std::string RUK_GameMaster::noticeText(const std::string& key) const {
    return wordIn(key, static_cast<Language>(languageSelection));
}

RUK_GameMaster::~RUK_GameMaster() {
    if (gameMaster == this) gameMaster = nullptr;
}

void RUK_GameMaster::created() {
    pathReference = world().platform.dataFolder + "/data.dat";
    if (!gameMaster) {
        gameMaster = this;
        world().dontDestroyOnLoad(object());
    } else {
        // A copy that came with a later load of the menu: the surviving instance stays the
        // only one, and this object goes with everything on it.
        world().destroyNow(object());
    }
}

void RUK_GameMaster::start() {
    isDisponible.assign(levelsData.size(), false);
    inventory.assign(kInventorySlots, 0);
    Cargar();
    language = static_cast<Language>(languageSelection);
    levelsEXP.assign(maxLevel, 0);
    loadLevelsToArray();
    if (!world().platform.dataFolderError.empty())
        engine::showNotice(world(), noticeText("notice_folder"));
}

template <class List>
static int positionById(const List& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return int(i);
    return -1;
}

int RUK_GameMaster::getPositionCharListByID(int id) const {
    return positionById(charList, id);
}
int RUK_GameMaster::getPositionEnemyCharListByID(int id) const {
    return positionById(charEnemyList, id);
}
int RUK_GameMaster::getPositionInventoryListByID(int id) const {
    return positionById(itemList, id);
}
int RUK_GameMaster::getPositionSpellListByID(int id) const {
    return positionById(spellList, id);
}
int RUK_GameMaster::getPositionCharSavedListByID(int id) const {
    return positionById(charData, id);
}

std::string RUK_GameMaster::getWord(const std::string& id) const {
    return wordIn(id, language);
}

bool RUK_GameMaster::characterExistInList(int id) const {
    for (size_t i = 0; i < 3 && i < heroSelected.size(); ++i)
        if (heroSelected[i] == id) return false;
    return true;
}

void RUK_GameMaster::loadLevelsToArray() {
    levelsEXP.resize(maxLevel);
    for (int i = 0; i < int(maxLevel); ++i) {
        // Single precision on purpose: the table's values (1750 at n = 5, 7000 at n = 10)
        // come out of float arithmetic in exactly this order.
        float n = float(i + 1);
        float cube = float(std::pow(double(n), 3.0));
        float products = 0.8f * n * n + 0.04f * cube;
        float sum = 2.0f * n + products;
        levelsEXP[size_t(i)] = 50 * int(std::ceil(sum));
    }
}

void RUK_GameMaster::Cargar() {
    bool loaded = false;
    if (saveData && engine::fileExists(pathReference)) {
        DatosAGuardar d;
        std::string reason;
        LoadResult r = loadSaveFile(pathReference, d, reason);
        if (r == LoadResult::Loaded) {
            // A damaged save may hold a debt; a purse is never below nothing.
            coins = rules::addCoins(0, d.gold);
            gem = d.perlas;
            inventory = std::move(d.inventory);
            artifacts = std::move(d.artifacts);
            charData = std::move(d.charData);
            isDisponible = std::move(d.isDisponible);
            languageSaved = d.languageSaved;
            languageSelection = d.languageSelection;
            // Slot arrays of other lengths never index past the end: keep what fits.
            if (fitSlots(inventory, kInventorySlots))
                world().log.write("Save file: inventory had another length than 15; fitted.");
            if (fitSlots(artifacts, kArtifactSlots))
                world().log.write("Save file: artifacts had another length than 3; fitted.");
            if (charData.size() < charList.size()) {
                for (size_t k = charData.size(); k < charList.size(); ++k)
                    charData.emplace_back(charList[k]);
                world().log.write("New characters.");
                newDataFound = true;
            }
            if (isDisponible.size() < levelsData.size()) {
                isDisponible.resize(levelsData.size(), false);
                world().log.write("New levels.");
                newDataFound = true;
            }
            world().log.write("Loaded.");
            loaded = true;
        } else {
            // The reason names the file, why it does not load and where its copy went.
            world().log.write(reason + "; a new game starts.");
        }
    }
    if (!loaded) startSequence(loadDefaultData());
    if (newDataFound) Guardar();
}

engine::Sequence RUK_GameMaster::loadDefaultData() {
    co_await engine::wait(0.1f);
    coins = 15;
    gem = 0;
    inventory.assign(kInventorySlots, 0);
    inventory[0] = 1;
    inventory[1] = 2;
    for (size_t i = 0; i < 3 && i < isDisponible.size(); ++i) isDisponible[i] = true;
    artifacts.assign(kArtifactSlots, 0);
    for (const auto& hero : charList) charData.emplace_back(hero);
}

void RUK_GameMaster::Guardar() {
    if (!saveData) return;
    DatosAGuardar d;
    d.gold = coins;
    d.perlas = gem;
    d.inventory = inventory;
    d.artifacts = artifacts;
    d.charData = charData;
    d.isDisponible = isDisponible;
    d.languageSelection = languageSelection;
    d.languageSaved = languageSaved;
    engine::makeFolders(world().platform.dataFolder);
    // The outcome may come after this component is gone, so it holds only what it reports.
    engine::World* w = &world();
    auto failed = [w, path = pathReference,
                   notice = noticeText("notice_save")](const std::string& error) {
        // The game goes on; the progress stays in memory until a save succeeds.
        w->log.write("Could not save progress to " + path + ": " + error);
        engine::showNotice(*w, notice);
    };
    // What the reader would refuse (too large, not reading back) is not handed over at all:
    // the file on disk stays the last one that loads.
    std::vector<uint8_t> bytes;
    if (std::string error = encodeSave(pathReference, d, bytes); !error.empty())
        return failed(error);
    if (!m_saver) m_saver = std::make_unique<SaveWorker>(world());
    m_saver->write(pathReference, std::move(bytes), [w, failed](const std::string& error) {
        if (!error.empty())
            failed(error);
        else
            w->log.write("Saved.");
    });
}

void RUK_GameMaster::flushSaves() {
    if (m_saver) m_saver->flush();
}

void RUK_GameMaster::dumpFields(nlohmann::json& out) const {
    out["saveData"] = saveData;
    out["levelsEXP"] = levelsEXP;
    out["maxLevel"] = int(maxLevel);
    out["language"] = int(language);
    out["bossName"] = bossName;
    out["itemWon"] = itemWon;
    out["levelsFailed"] = levelsFailed;
    out["appTrys"] = int(appTrys);
    out["indexLevel"] = indexLevel;
    out["indexLevelBloque"] = indexLevelBloque;
    out["startOpened"] = startOpened;
    out["heroSelected"] = heroSelected;
    out["enemySelected"] = enemySelected;
    out["languageSelection"] = languageSelection;
    out["languageSaved"] = languageSaved;
    out["coins"] = coins;
    out["gem"] = gem;
    out["inventory"] = inventory;
    out["artifacts"] = artifacts;
    nlohmann::json chars = nlohmann::json::array();
    for (const auto& c : charData) chars.push_back(nlohmann::json(charaterSaveJson(c)));
    out["charData"] = chars;
    out["isDisponible"] = isDisponible;
    out["newDataFound"] = newDataFound;
    out["pathReference"] = pathReference;
    out["heroes"] = charList.size();
    out["levels"] = levelsData.size();
}
