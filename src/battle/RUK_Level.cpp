/*
 * Follows a battle from its loot roll to its payout. The loot is drawn once at the start, so the
 * victory window and the payment use the same item. Each frame advances the clock, asks the rules
 * for an outcome and recounts the living; a decided outcome sets levelFinalized and opens the
 * matching window. The victory path continues in two chained sequences, and addRewards() pays only
 * if that path was taken.
 */
#include "battle/RUK_Level.h"

#include <nlohmann/json.hpp>

#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_UIBattle.h"
#include "battle/rules/Advice.h"
#include "battle/rules/Outcome.h"
#include "engine/World.h"
#include "state/RUK_GameMaster.h"

// Needs battle and its gameMaster to be set already, as neither is tested. ads may stay null, so
// its users check it.
void RUK_Level::start() {
    randItemLoot();
    const RUK_GameMaster& gm = *battle->gameMaster;
    // at() throws on an index outside the list; a negative one becomes a huge size_t and throws
    // too.
    const Levels& level = gm.levelsData.at(size_t(gm.indexLevel));
    exp = level.expReward;
    coins = level.coins;
    if (engine::Object* o = world().findAny("Game_Master")) ads = o->get<AdsController>();
}

void RUK_Level::frame() {
    if (isChrono) timer += world().time.deltaTime;
    // Judges the counts taken at the end of the previous frame; in the first frame these are the
    // initial 3 and 1, which stand in until a real count exists.
    switch (rules::levelOutcome(heroAliveCounter, enemyAliveCounter, levelFinalized)) {
        case rules::Outcome::Defeat:
            openFailed();
            levelFinalized = true;
            break;
        case rules::Outcome::Victory:
            startSequence(loadLevelWin());
            // Handed back to levelOutcome() in later frames, so that a sequence or window already
            // started is not started again.
            levelFinalized = true;
            victoryDecided = true;
            break;
        case rules::Outcome::Undecided:
            break;
    }
    levelFinalizedUpdater();
    timerUpdater();
}

void RUK_Level::randItemLoot() {
    const RUK_GameMaster& gm = *battle->gameMaster;
    rules::LootRoll roll =
        rules::randItemLoot(gm.levelsData.at(size_t(gm.indexLevel)).lootItems, world().random);
    // Kept in members because idLoot is needed long after the roll, by the victory window and the
    // payment.
    randomLoot = roll.randomLoot;
    lootParcentWinner = roll.lootParcentWinner;
    indexLoot = roll.indexLoot;
    idLoot = roll.idLoot;
}

void RUK_Level::levelFinalizedUpdater() {
    // Counts from zero each time, so revived, removed or added combatants need no bookkeeping
    // elsewhere. Whatever is not a Hero counts as an enemy.
    heroAliveCounter = 0;
    enemyAliveCounter = 0;
    // Every frame: the list itself. One taken out of the battle is not among the living.
    for (const RUK_HeroBoard* c : battle->charBoardList) {
        if (!c || !c->isAlive) continue;
        if (c->type == HeroType::Hero)
            ++heroAliveCounter;
        else
            ++enemyAliveCounter;
    }
}

std::string RUK_Level::clockText() const {
    return rules::clockText(timer).text;
}

// Minutes, seconds and label come from one conversion, so they cannot disagree.
void RUK_Level::timerUpdater() {
    rules::Clock c = rules::clockText(timer);
    minutes = c.minutes;
    seconds = c.seconds;
    battle->uiBattle->charTimerText->text = c.text;
}

void RUK_Level::openFailed() {
    isChrono = false;
    RUK_UIBattle& ui = *battle->uiBattle;
    ui.failedFrame->setActive(true);
    ui.failedAnimFrame->crossFade("OPEN", 0);
    battle->sourceMain->playOneShot(loseClip);
    sourceMusic->stop();
    ++battle->gameMaster->levelsFailed;
    if (ui.textFailedAdvice) {
        const RUK_GameMaster& gm = *battle->gameMaster;
        std::vector<const CharaterSave*> party;
        // Selected ids without a saved character give a negative position and are left out of the
        // party. The collected pointers refer into gm.charData and are used only within this call.
        for (int32_t id : gm.heroSelected)
            if (int k = gm.getPositionCharSavedListByID(id); k >= 0)
                party.push_back(&gm.charData[size_t(k)]);
        const rules::DefeatAdvice advice = rules::defeatAdvice(
            party, gm.indexLevel, gm.levelsData.at(size_t(gm.indexLevel)).recommendedLevel,
            gm.inventory, gm.artifacts, gm.itemList);
        ui.textFailedAdvice->text = rules::defeatAdviceText(
            advice, [&gm](const std::string& key) { return gm.getWord(key); });
    }
}

engine::Sequence RUK_Level::loadLevelWin() {
    // Stopping the clock before the wait keeps those 3 seconds out of the time shown in the
    // window.
    isChrono = false;
    co_await engine::wait(3);

    RUK_UIBattle& ui = *battle->uiBattle;
    const RUK_GameMaster& gm = *battle->gameMaster;
    ui.wonFrame->setActive(true);
    ui.wonAnimFrame->crossFade("OPEN", 0);
    battle->sourceMain->playOneShot(winClip);
    battle->sourceMain->volume = 1;
    sourceMusic->stop();
    ui.wonTextCoins->text = rules::coinsText(coins, gm.getWord("N5"));
    // Experience is per surviving hero: 50 with 2 alive shows 100. Widening to 64 bits before
    // multiplying avoids int overflow. The counter is read after the wait, so it is the current
    // count.
    ui.wonTextExp->text = rules::expText(int64_t(exp) * heroAliveCounter, gm.getWord("L7"));
    int k = gm.getPositionInventoryListByID(idLoot);
    // With an unknown loot id the icon and name keep what they had.
    if (k >= 0) {
        const RUK_Item& item = gm.itemList[size_t(k)];
        ui.imageLootIcon->sprite = item.itemIcon;
        ui.textLootName->text = gm.getWord(item.itemName);
        size_t e = size_t(item.itemEpicity);
        // The bound check also rejects a negative epicity, which wraps to a large size_t; the
        // label then keeps its colour.
        if (e < ui.epicityColor.size()) ui.textLootName->color = ui.epicityColor[e];
    }
    startSequence(enableCristals(heroAliveCounter));
    ui.wonTimerText->text = clockText();
}

// Fills the gem step by step with a sound for each step, then makes the reward offer if an ad is
// ready. The continue button stays disabled until the end, so the player cannot use it to leave
// halfway through.
engine::Sequence RUK_Level::enableCristals(int crystals) {
    RUK_UIBattle& ui = *battle->uiBattle;
    ui.wonGemImage->fillAmount = 0;
    ui.wonContinueButton->interactable = false;
    co_await engine::wait(1);
    co_await engine::wait(0.5f);
    for (float fill : rules::crystalFills(crystals)) {
        ui.wonGemImage->fillAmount = fill;
        battle->sourceMain->playOneShot(crystalClip);
        co_await engine::wait(0.5f);
    }
    if (ads && ads->adIsReady) {
        const RUK_GameMaster& gm = *battle->gameMaster;
        ui.frameReward->setActive(true);
        // The offer shows doubled amounts: 40 coins become 80, and 50 experience with 3 survivors
        // becomes 300. Nothing is paid here.
        ui.textRewardCoin->text = rules::coinsText(int64_t(coins) * 2, gm.getWord("N5"));
        ui.textRewardExp->text =
            rules::expText(int64_t(exp) * heroAliveCounter * 2, gm.getWord("L7"));
    }
    ui.wonContinueButton->interactable = true;
}

void RUK_Level::yesAddReward() {
    // Only records the choice; addRewards() receives its multiplier as an argument and does not
    // read this field.
    multiplierReward = 2;
    if (ads) ads->ShowRewardedVideo();
}

void RUK_Level::addItemToInventory() {
    RUK_GameMaster& gm = *battle->gameMaster;
    rules::addItemToInventory(gm.inventory, idLoot, gm.itemWon);
}

void RUK_Level::addRewards(int multiplier) {
    // Leaving after a defeat, or before any outcome, pays nothing.
    if (!victoryDecided) return;
    RUK_GameMaster& gm = *battle->gameMaster;
    rules::Reward r;
    r.multiplier = multiplier;
    r.enemyAliveCounter = enemyAliveCounter;
    r.heroAliveCounter = heroAliveCounter;
    // Coins and experience are read from the level again, undoubled; the multiplier travels
    // separately in the reward.
    const Levels& level = gm.levelsData.at(size_t(gm.indexLevel));
    r.exp = level.expReward;
    r.coins = level.coins;
    r.idLoot = idLoot;
    // The first enemy placed, whatever slots of the party were empty.
    const rules::BattleView v = battle->view();
    // An empty enemy list gives boss id 0 instead of reading a missing first element.
    r.bossId = v.enemies().empty() ? 0 : v.enemies().front().id;
    // Guardar() runs only when the rules report true.
    if (rules::addRewards(gm, r)) gm.Guardar();
}

void RUK_Level::dumpFields(nlohmann::json& out) const {
    out["multiplierReward"] = multiplierReward;
    out["levelFinalized"] = levelFinalized;
    out["heroAliveCounter"] = heroAliveCounter;
    out["enemyAliveCounter"] = enemyAliveCounter;
    out["exp"] = exp;
    out["coins"] = coins;
    out["isChrono"] = isChrono;
    out["timer"] = timer;
    // Formatted afresh from timer, so it does not depend on the HUD label.
    out["clock"] = clockText();
    out["randomLoot"] = randomLoot;
    out["indexLoot"] = indexLoot;
    out["idLoot"] = idLoot;
    out["adsFound"] = ads != nullptr;
    out["victory"] = victoryDecided;
}
