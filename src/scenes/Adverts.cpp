#include "scenes/Adverts.h"

#include <fmt/format.h>

#include "menu/MenuQuestion.h"
#include "scenes/UiBuild.h"
#include "services/AdvertPanel.h"
#include "services/RUK_Admob.h"
#include "services/ScriptedAdsClient.h"
#include "state/RUK_GameMaster.h"

namespace scenes {

namespace {

// Above every scene's windows, below the game's notices.
constexpr int kAdvertCanvasOrder = 900;

}  // namespace

std::vector<HouseAdvert> houseAdverts(const RUK_GameMaster& gm) {
    std::vector<HouseAdvert> out;
    for (const RUK_Hero& h : gm.charList) {
        int k = gm.getPositionCharSavedListByID(h.id);
        if (k < 0 || gm.charData[size_t(k)].buyed) continue;
        out.push_back({h.heroIcon, h.heroName,
                       fmt::format("{} {} {}", gm.getWord("AD_HERO"), h.price, gm.getWord("N5"))});
    }
    for (size_t i = 0; i < gm.levelsData.size() && i < gm.isDisponible.size(); ++i) {
        if (gm.isDisponible[i]) continue;
        // The level's first enemy is the one the battle names its boss after.
        const auto& enemies = gm.levelsData[i].enemies;
        int k = enemies.empty() ? -1 : gm.getPositionEnemyCharListByID(enemies[0]);
        if (k < 0) break;
        const RUK_Hero& e = gm.charEnemyList[size_t(k)];
        // Where it is and how it opens: the level before it won, under the fight button.
        out.push_back({e.heroIcon, gm.getWord(e.heroName),
                       fillWord(fillWord(gm.getWord("AD_LEVEL"), "level", std::to_string(i + 1)),
                                "prev", std::to_string(i))});
        break;
    }
    return out;
}

void buildAdverts(engine::World& w, const Catalogue& c, engine::Object& master, RUK_Admob& admob) {
    if (w.platform.services == "scripted") {
        admob.setClient(std::make_unique<ScriptedAdsClient>(&w));
        return;
    }
    const AdsSettings& s = c.settings.ads;
    HouseAdsOptions o;
    o.loadSeconds = s.loadSeconds;
    o.rewardedSeconds = s.rewardedSeconds;
    o.rewardAmount = s.rewardAmount;
    o.rewardType = s.rewardType;
    o.linkAddress = c.settings.services.storePageAddress;
    // Kept beside the save, unless no progress can be kept there either.
    if (!w.platform.dataFolder.empty() && w.platform.dataFolderError.empty())
        o.policyFile = advertPolicyPath(w.platform.dataFolder);
    auto client = std::make_unique<HouseAdsClient>(w, o, [] {
        const RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
        return gm ? houseAdverts(*gm) : std::vector<HouseAdvert>{};
    });
    HouseAdsClient& house = *client;
    admob.setClient(std::move(client));

    // A child of the game master: it lasts the run, and a copy of the game master that a later
    // menu load brings goes with its own.
    engine::Object& root = uiObject(w, "canvasAdvert", &master, fill());
    root.add<engine::Canvas>().sortingOrder = kAdvertCanvasOrder;
    auto& p = root.add<AdvertPanel>();
    p.client = &house;
    auto& back = image(w, "advertPanel", &root, fill(), "", {0.05f, 0.04f, 0.08f, 1});
    p.panel = &back.object();
    engine::Object* panel = p.panel;
    // The back button closes what it closes on a phone: an interstitial, or a video that has
    // granted its reward; while the video counts the press is taken and nothing behind it
    // answers.
    w.back.joinRefusing(*panel, [&house] {
        const bool counting = house.rewarded() == AdState::Showing && !house.rewardGranted();
        if (!counting) house.close();
        return !counting;
    });
    p.tag =
        &label(w, "advertTag", panel, centred({0, 860}, {900, 70}), "", 36, {0.8f, 0.8f, 0.85f, 1});
    image(w, "advertFrame", panel, centred({0, 430}, {640, 640}), "frame_epic");
    p.picture = &image(w, "advertPicture", panel, centred({0, 430}, {520, 520}));
    p.picture->preserveAspect = true;
    p.picture->raycastTarget = false;
    p.title = &label(w, "advertTitle", panel, centred({0, 30}, {960, 110}), "", 72, kText);
    p.title->bold = true;
    p.text = &label(w, "advertText", panel, centred({0, -110}, {920, 150}), "", 44, kDim);
    p.countdown = &label(w, "advertCountdown", panel, centred({0, -270}, {900, 80}), "", 52,
                         {1, 0.92f, 0.5f, 1});
    engine::Object& barRoot = uiObject(w, "advertBar", panel, centred({0, -345}, {800, 34}));
    p.countdownBar = &bar(w, "advertCountdownBar", &barRoot, fill(), "bar_exp");
    auto& link = action(w, "advertLink", panel, centred({0, -480}, {520, 110}),
                        [&house] { house.followLink(); });
    p.linkText = &label(w, "advertLink_text", &link.object(), fill(), "", 42, kText);
    auto& close = action(
        w, "closeAdvert", panel, centred({0, -650}, {520, 130}), [&house] { house.close(); },
        "button_red");
    p.closeText = &label(w, "closeAdvert_text", &close.object(), fill(), "", 50, kText);
    p.closeNote = &label(w, "advertCloseNote", panel, centred({0, -770}, {940, 70}), "", 36, kDim);
    panel->setActive(false);
}

// Registers the "ads" script command. The game master and its controller are looked up when the
// command runs, so it may be registered before either exists and then answers with a message.
void registerAdsCommand(engine::World& w) {
    w.scriptHooks["ads"] = [&w](const std::vector<std::string>& args) -> std::string {
        const RUK_GameMaster* gm = RUK_GameMaster::gameMaster;
        RUK_Admob* admob = gm ? gm->object().get<RUK_Admob>() : nullptr;
        if (!admob) return "ads: there is no advertising controller yet";
        // The cast gives null for any client other than the scripted one, and the command then
        // explains how to select that client instead of acting on the house adverts.
        auto* scripted = dynamic_cast<ScriptedAdsClient*>(&admob->client());
        if (!scripted)
            return fmt::format(
                "ads: the advertising client is the {} one; ads commands drive the scripted "
                "one (--services scripted)",
                w.platform.services == "scripted" ? "scripted" : "house");
        return scripted->command(args);
    };
}

}  // namespace scenes
