/*
 * Puts a started game master into a world without the menu, and turns its progress into JSON and
 * back. startGameMaster registers the scenes, loads a small scene that holds the game master and
 * steps frames until its progress has heroes; a caller can then lay recorded progress over it with
 * applyProgress and load the battle scene. progressJson and applyProgress mirror each other key by
 * key, so a field added to one has to be added to the other. The find functions keep no pointer
 * between calls but search the world each time.
 */
#include "tools/BattleWorld.h"

#include <stdexcept>

#include <fmt/format.h>

#include "battle/RUK_Battle.h"
#include "battle/RUK_Level.h"
#include "scenes/Scenes.h"
#include "services/RUK_Admob.h"
#include "state/RUK_GameMaster.h"
#include "state/save/SaveTool.h"

namespace tools {

namespace {

const char* kStartScene = "TOOLS_START";

}  // namespace

// The catalogue is captured by address, so it has to outlive the world's use of the start scene.
// The frame loop ends as soon as charData holds a hero, and after 10000 frames at the latest; with
// a dt of 1/60 the 0.1 s of a new game pass in about six frames.
RUK_GameMaster& startGameMaster(engine::World& world, const Catalogue& catalogue, float dt,
                                Files files, const std::string& services) {
    world.platform.services = services;
    scenes::registerScenes(world, catalogue);
    const Catalogue* c = &catalogue;
    // saveData is cleared while the scene is being built, so the flag is already off when the
    // frames below run.
    world.registerScene(kStartScene, [c, files](engine::World& w) {
        auto& gm = *scenes::buildGameMaster(w, *c).get<RUK_GameMaster>();
        if (files == Files::Untouched) gm.saveData = false;
    });
    world.loadSceneNow(kStartScene);
    RUK_GameMaster* gm = findGameMaster(world);
    if (!gm) throw std::logic_error("the game master did not survive its scene");
    // A new game's progress comes 0.1 s after the start; a save file's at once.
    for (int i = 0; i < 10000 && gm->charData.empty(); ++i) world.step({}, dt);
    return *gm;
}

// Gives "local" only when the recorded admob object has a client whose "kind" is "house". A null
// admob, which admobJson writes when there is no controller, and a record without "client" both
// give "scripted".
std::string servicesOf(const nlohmann::json& progress) {
    // On a const JSON value operator[] must not be asked for a key that is absent, so contains
    // comes first.
    const nlohmann::json* ads =
        progress.is_object() && progress.contains("admob") ? &progress["admob"] : nullptr;
    const bool house = ads && ads->is_object() && ads->contains("client") &&
                       (*ads)["client"].value("kind", std::string()) == "house";
    return house ? "local" : "scripted";
}

// Null both when no object has this name and when the object lacks the component, so callers need
// one check only.
RUK_GameMaster* findGameMaster(const engine::World& world) {
    engine::Object* o = world.findAny("Game_Master");
    return o ? o->get<RUK_GameMaster>() : nullptr;
}

RUK_Battle* findBattle(const engine::World& world) {
    engine::Object* o = world.findAny("Main Camera");
    return o ? o->get<RUK_Battle>() : nullptr;
}

// Searches by component type, so unlike the two lookups above it does not depend on an object's
// name.
RUK_Level* findLevel(const engine::World& world) {
    return world.findComponent<RUK_Level>();
}

namespace {

// The advertising controller beside the game master: whether a video is ready decides the
// victory's reward offer. What its client keeps inside is the client's own.
nlohmann::ordered_json admobJson(const RUK_GameMaster& gm) {
    // Without a controller the whole entry becomes null, which applyProgress accepts and skips.
    const RUK_Admob* a = gm.object().get<RUK_Admob>();
    if (!a) return nullptr;
    return {{"adIsReady", a->adIsReady},
            {"adClosedReward", a->adClosedReward},
            {"adClosedNoReward", a->adClosedNoReward},
            {"currTimer", a->currTimer},
            {"interstitial", a->interstitial ? a->interstitial->adUnitId() : ""},
            {"client", a->client().state()}};
}

}  // namespace

// The ordered JSON type keeps the keys as listed here instead of sorting them. The language goes
// out as its number, and applyProgress casts it back.
nlohmann::ordered_json progressJson(const RUK_GameMaster& gm) {
    nlohmann::ordered_json heroes = nlohmann::ordered_json::array();
    for (const CharaterSave& c : gm.charData) heroes.push_back(charaterSaveJson(c));
    return {{"saveData", gm.saveData},
            {"levelsEXP", gm.levelsEXP},
            {"maxLevel", int(gm.maxLevel)},
            {"language", int(gm.language)},
            {"bossName", gm.bossName},
            {"itemWon", gm.itemWon},
            {"levelsFailed", gm.levelsFailed},
            {"appTrys", int(gm.appTrys)},
            {"indexLevel", gm.indexLevel},
            {"indexLevelBloque", gm.indexLevelBloque},
            {"startOpened", gm.startOpened},
            {"heroSelected", gm.heroSelected},
            {"enemySelected", gm.enemySelected},
            {"languageSelection", gm.languageSelection},
            {"languageSaved", gm.languageSaved},
            {"coins", gm.coins},
            {"gem", gm.gem},
            {"inventory", gm.inventory},
            {"artifacts", gm.artifacts},
            {"charData", heroes},
            {"isDisponible", gm.isDisponible},
            {"newDataFound", gm.newDataFound},
            {"admob", admobJson(gm)}};
}

namespace {

// The result refers into j, so j has to outlive it. A j that is not an object finds nothing and is
// reported as a missing key.
const nlohmann::json& field(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw std::runtime_error(fmt::format("progress: \"{}\" is missing", key));
    return *it;
}

// Only the library's conversion errors are caught and reworded here; the missing-key error from
// field is a plain runtime_error and passes through with its own message.
template <class T>
T read(const nlohmann::json& j, const char* key) {
    try {
        return field(j, key).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error(
            fmt::format("progress: \"{}\" = {} has the wrong kind", key, field(j, key).dump()));
    }
}

// The battle indexes the catalogue with these without looking: a hand-edited file must not
// send it past the end.
void checkBattleFields(const RUK_GameMaster& gm) {
    auto fail = [](const std::string& what) { throw std::runtime_error("progress: " + what); };
    // The valid range is 0 to levelsData.size() - 1: with 10 levels, 9 passes and 10 is refused.
    // The negative test comes first so that the cast to size_t only sees values it can hold.
    if (gm.indexLevel < 0 || size_t(gm.indexLevel) >= gm.levelsData.size())
        fail(fmt::format("indexLevel {} names no level", gm.indexLevel));
    if (gm.heroSelected.size() != 3) fail("heroSelected does not hold three heroes");
    for (int h : gm.heroSelected)
        if (gm.getPositionCharListByID(h) < 0)
            fail(fmt::format("heroSelected: hero {} is not in the catalogue", h));
    // An enemy id of 0 is accepted without a lookup, while a hero id gets no such exception above.
    for (int e : gm.enemySelected)
        if (e != 0 && gm.getPositionEnemyCharListByID(e) < 0)
            fail(fmt::format("enemySelected: enemy {} is not in the catalogue", e));
}

}  // namespace

// The heroes are read into a local list first, so a bad charData entry throws before the game
// master is touched. The remaining fields are assigned one by one, so after a later exception it
// holds a mix of old and new values and should not be played on.
void applyProgress(RUK_GameMaster& gm, const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("progress: is not an object");
    std::vector<CharaterSave> heroes;
    for (const auto& h : field(j, "charData")) {
        if (!h.is_object()) throw std::runtime_error("progress: a charData entry is not an object");
        CharaterSave c;
        c.name = read<std::string>(h, "name");
        c.id = read<int32_t>(h, "id");
        c.level = read<int32_t>(h, "level");
        c.exp = read<int32_t>(h, "exp");
        c.critical = read<int32_t>(h, "critical");
        c.hit = read<int32_t>(h, "hit");
        c.armor = read<int32_t>(h, "armor");
        c.stamina = read<int32_t>(h, "stamina");
        c.intellect = read<int32_t>(h, "intellect");
        c.skills = read<int32_t>(h, "skills");
        c.buyed = read<bool>(h, "buyed");
        heroes.push_back(std::move(c));
    }
    // This also replaces the flag that startGameMaster cleared for Files::Untouched; from here on
    // the recorded value counts.
    gm.saveData = read<bool>(j, "saveData");
    gm.levelsEXP = read<std::vector<int32_t>>(j, "levelsEXP");
    gm.maxLevel = read<uint8_t>(j, "maxLevel");
    gm.language = Language(read<int32_t>(j, "language"));
    gm.bossName = read<std::string>(j, "bossName");
    gm.itemWon = read<int32_t>(j, "itemWon");
    gm.levelsFailed = read<int32_t>(j, "levelsFailed");
    gm.appTrys = read<uint8_t>(j, "appTrys");
    gm.indexLevel = read<int32_t>(j, "indexLevel");
    gm.indexLevelBloque = read<int32_t>(j, "indexLevelBloque");
    gm.startOpened = read<bool>(j, "startOpened");
    gm.heroSelected = read<std::vector<int32_t>>(j, "heroSelected");
    gm.enemySelected = read<std::vector<int32_t>>(j, "enemySelected");
    gm.languageSelection = read<int32_t>(j, "languageSelection");
    gm.languageSaved = read<bool>(j, "languageSaved");
    gm.coins = read<int32_t>(j, "coins");
    gm.gem = read<int32_t>(j, "gem");
    gm.inventory = read<std::vector<int32_t>>(j, "inventory");
    gm.artifacts = read<std::vector<int32_t>>(j, "artifacts");
    gm.charData = std::move(heroes);
    gm.isDisponible = read<std::vector<bool>>(j, "isDisponible");
    gm.newDataFound = read<bool>(j, "newDataFound");
    // The check reads the game master rather than the JSON, so it has to follow the assignments
    // above.
    checkBattleFields(gm);
    // The "admob" key itself is required, though its value may be null; a null value or a world
    // without the controller leaves the advertising state as it is.
    const nlohmann::json& ads = field(j, "admob");
    if (RUK_Admob* a = gm.object().get<RUK_Admob>(); a && !ads.is_null()) {
        a->adIsReady = read<bool>(ads, "adIsReady");
        a->adClosedReward = read<bool>(ads, "adClosedReward");
        a->adClosedNoReward = read<bool>(ads, "adClosedNoReward");
        a->currTimer = read<float>(ads, "currTimer");
        // The interstitial is the client's object, made when the controller started. Where
        // the client's adverts stood is missing from replays older than the house client.
        if (ads.contains("client")) {
            // Whatever the client throws is turned into a runtime_error, the one type callers of
            // this function expect, with the place named in front.
            try {
                a->client().restore(ads["client"]);
            } catch (const std::exception& e) {
                throw std::runtime_error(fmt::format("progress: admob client: {}", e.what()));
            }
        }
    }
}

}  // namespace tools
