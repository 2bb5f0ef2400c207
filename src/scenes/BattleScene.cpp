#include "scenes/BattleScene.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "battle/RUK_AI.h"
#include "battle/RUK_Battle.h"
#include "battle/RUK_HeroBoard.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_Particle.h"
#include "battle/RUK_SpellBoard.h"
#include "battle/RUK_Text.h"
#include "battle/RUK_UIBattle.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/NavAgent.h"
#include "engine/Render.h"
#include "engine/Sound.h"
#include "scenes/UiBuild.h"
#include "state/RUK_GameMaster.h"

namespace scenes {

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

namespace {

const char* kTilePrefab = "Battle_Tile";
// "Text_Info_Battle" is the menu's label; the battle's floating messages are a template of their
// own.
const char* kMessagePrefab = "Text_Message";
const char* kCombatTextPrefab = "Text_Combat";

// ---- settings, with the values the shipped content uses when a test catalogue has none ----

const nlohmann::json& group(const Catalogue& c, const char* name) {
    static const nlohmann::json none = nlohmann::json::object();
    return c.settings.contains(name) ? c.settings[name] : none;
}

Color toColor(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::vector<Color> colours(const nlohmann::json& s, const char* key, std::vector<Color> fallback) {
    if (!s.contains(key)) return fallback;
    std::vector<Color> out;
    for (const auto& v : s[key]) out.push_back(toColor(v));
    return out;
}

std::vector<Vec2> cells(const nlohmann::json& s, const char* key, std::vector<Vec2> fallback) {
    if (!s.contains(key)) return fallback;
    std::vector<Vec2> out;
    for (const auto& v : s[key]) out.push_back({v[0].get<float>(), v[1].get<float>()});
    return out;
}

std::string text(const nlohmann::json& s, const char* key, const char* fallback) {
    return s.contains(key) ? s[key].get<std::string>() : fallback;
}

// ---- presentation helpers of this scene: motion the templates define, no game rules ----

// A floating text rises and fades out over its two seconds. A dark copy under it keeps it
// readable over bright effects and grass.
class FloatUp : public engine::Component {
public:
    engine::Label* label = nullptr;
    engine::Label* shadow = nullptr;
    float age = 0;
    void frame() override {
        float dt = world().time.deltaTime;
        age += dt;
        Vec3 p = object().localPosition();
        object().setLocalPosition({p.x, p.y + 90 * dt, p.z});
        if (label && age > 1.2f) label->color.a = std::max(0.0f, 1 - (age - 1.2f) / 0.8f);
        if (label && shadow) {
            shadow->text = label->text;
            shadow->color.a = 0.85f * label->color.a;
        }
    }
};

// The action selector sits under the tab of its state and hides in "OUT".
class SelectorFollow : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    engine::Image* image = nullptr;
    std::vector<float> xs;  // tab centres for "MOVE", "CAST", "ITEM"
    void frame() override {
        const std::string& s = anim->current();
        int i = s == "MOVE" ? 0 : s == "CAST" ? 1 : s == "ITEM" ? 2 : -1;
        image->color.a = i < 0 ? 0 : 1;
        if (i >= 0) {
            Vec3 p = object().localPosition();
            object().setLocalPosition({xs[size_t(i)], p.y, p.z});
        }
    }
};

// Shows a new player whose turn it is and where the hero may walk: the acting hero's panel is
// lit, and in Move mode a marker floats over every tile the hero may walk to.
class TurnGuide : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    std::vector<engine::Image*> panels;
    std::vector<engine::SpriteRenderer*> markers;  // one per tile, column by column
    int rows = 0;
    void frame() override {
        const RUK_HeroBoard* c = battle->acting();
        for (size_t i = 0; i < panels.size(); ++i) {
            bool lit = c && battle->isPlayable && size_t(battle->indexTurn) == i;
            panels[i]->color = lit ? Color{1, 0.86f, 0.45f, 1} : Color{0.55f, 0.55f, 0.62f, 1};
        }
        bool show = c && battle->isTurn && battle->isPlayable &&
                    battle->battleState == BattleState::Move && !c->isMotion;
        for (size_t i = 0; i < markers.size(); ++i) {
            Vec2 t{float(int(i) / rows), float(int(i) % rows)};
            markers[i]->color.a = show && battle->isAreaWalkeable(t) ? 0.55f : 0;
        }
    }
};

// ---- templates ----

void registerPrefabs(engine::World& world, const Catalogue& c) {
    const auto& s = group(c, "battle");
    const float distance = s.value("distance", 1.25f);
    const std::string tileNormal = text(s, "tileNormal", "tile_normal");
    world.registerPrefab(kTilePrefab, [distance, tileNormal](engine::World& w) -> Object& {
        Object& o = w.create("Tile");
        auto& sr = o.add<engine::SpriteRenderer>();
        sr.sprite = tileNormal;
        sr.size = {distance * 0.94f, distance * 0.94f};
        auto& box = o.add<engine::BoxCollider>();
        box.size = {distance, distance, 0.05f};
        return o;
    });

    for (const auto& [name, look] : c.prefabs) {
        if (look.kind != PrefabLook::Kind::combatant) continue;
        PrefabLook l = look;
        std::string prefab = name;
        world.registerPrefab(prefab, [l, prefab](engine::World& w) -> Object& {
            Object& o = w.create(prefab);
            auto& b = o.add<engine::Billboard>();
            b.sprite = l.sprite;
            b.height = 2.2f * l.scale;
            b.color = {l.tint[0], l.tint[1], l.tint[2], l.tint[3]};
            o.add<engine::Animator>(std::vector<std::string>{"IDLE", "WALK", "CAST", "DIE", "HIT"},
                                    "IDLE");
            o.add<engine::NavAgent>().speed = l.speed;
            o.add<engine::SoundSource>();
            auto& hb = o.add<RUK_HeroBoard>();
            hb.timerSpellReturn = l.timerSpellReturn;
            hb.timerHitAnimation = l.timerHitAnimation;
            hb.deathClip = l.sound;
            Object& point = w.create("point", &o);
            point.setLocalPosition({0, 1.0f * l.scale, 0.3f});
            hb.point = &point;
            return o;
        });
    }

    // Spell effects. A thrown spell flies with its sound and explodes; a blow, a heal and an
    // explosion show for a moment and go; a shield stays on its ally until it is spent.
    for (const auto& [name, look] : c.prefabs) {
        using K = PrefabLook::Kind;
        if (look.kind == K::combatant || look.kind == K::menuModel) continue;
        PrefabLook l = look;
        std::string prefab = name;
        world.registerPrefab(prefab, [l, prefab](engine::World& w) -> Object& {
            Object& o = w.create(prefab);
            auto& b = o.add<engine::Billboard>();
            b.sprite = l.sprite;
            b.color = {l.tint[0], l.tint[1], l.tint[2], l.tint[3]};
            b.height = (l.kind == K::shield      ? 2.4f
                        : l.kind == K::explosion ? 1.6f
                                                 : 1.0f) *
                       l.scale;
            auto& sound = o.add<engine::SoundSource>();
            sound.clip = l.sound;
            sound.playOnStart = !l.sound.empty();
            if (l.kind == K::projectile) {
                sound.loop = true;
                auto& sb = o.add<RUK_SpellBoard>();
                sb.speed = l.speed;
                sb.explotion = l.explosion;
                sb.heightEplotion = l.heightEplotion;
                sb.timerExplotion = l.timerExplotion;
            } else if (l.kind != K::shield && l.kind != K::explosion) {
                auto& p = o.add<RUK_Particle>();
                p.justDestroy = true;
                p.timer = 0;
            }
            return o;
        });
    }

    auto floating = [&world](const char* prefab, int fontSize) {
        world.registerPrefab(prefab, [prefab, fontSize](engine::World& w) -> Object& {
            Object& o = w.create(prefab);
            o.rect.sizeDelta = {1000, 160};
            auto& shade = o.add<engine::Label>();
            shade.fontSize = fontSize;
            shade.bold = true;
            shade.color = {0.05f, 0.04f, 0.08f, 0.85f};
            Object& face = w.create("face", &o);
            face.rect.sizeDelta = {1000, 160};
            face.setLocalPosition({-3, 3, 0});
            auto& l = face.add<engine::Label>();
            l.fontSize = fontSize;
            l.bold = true;
            auto& anim = o.add<engine::Animator>(std::vector<std::string>{"RISE"}, "");
            auto& t = o.add<RUK_Text>();
            t.meshText = &l;
            t.myAnim = &anim;
            t.anims = {"RISE"};
            t.indexAnim = engine::Animator::stringToHash("RISE");
            auto& up = o.add<FloatUp>();
            up.label = &l;
            up.shadow = &shade;
            return o;
        });
    };
    floating(kMessagePrefab, 52);
    floating(kCombatTextPrefab, 60);
}

// ---- the HUD ----

struct Hud {
    engine::World& w;
    RUK_UIBattle& ui;
    RUK_Battle& battle;

    static constexpr Color kText{0.96f, 0.94f, 0.88f, 1};
    static constexpr Color kDim{0.8f, 0.8f, 0.85f, 1};

    engine::Label& caption(const std::string& name, Object* parent, const Rect& r, int size,
                           Color color = kText,
                           engine::TextAnchor a = engine::TextAnchor::MiddleCenter) {
        return label(w, name, parent, r, "", size, color, a);
    }
    // A button named after its operation, with a caption label as its child.
    engine::Button& action(const std::string& name, Object* parent, const Rect& r,
                           std::function<void()> f, const std::string& sprite = "button") {
        engine::Button& b = button(w, name, parent, r, sprite);
        b.addListener(std::move(f));
        return b;
    }
    // Labels whose texts carry "<size=180>": a large font drawn scaled down, so the tagged
    // part comes out 1.8 times the rest.
    engine::Label& sized(const std::string& name, Object* parent, const Rect& r, float base,
                         Color color = kText,
                         engine::TextAnchor a = engine::TextAnchor::MiddleCenter) {
        auto& l = caption(name, parent, r, 100, color, a);
        l.wrap = false;
        l.object().setLocalScale({base / 100, base / 100, 1});
        return l;
    }
    // A bar: its back and the filled image on top.
    engine::Image& bar(const std::string& name, Object* parent, const Rect& r,
                       const std::string& sprite) {
        image(w, name + "_back", parent, r, "bar_back").raycastTarget = false;
        auto& img = image(w, name, parent, r, sprite);
        img.fillMethod = engine::FillMethod::Horizontal;
        img.raycastTarget = false;
        return img;
    }
    Object& window(const std::string& name, Object* parent, Vec2 size, engine::Animator*& anim) {
        Object& o = image(w, name, parent, centred({0, 100}, size), "frame_window").object();
        anim = &o.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE"}, "");
        o.setActive(false);
        return o;
    }

    void build(Object& hud) {
        ui.canvasHUD = &hud;
        ui.parentTextCombat = &uiObject(w, "parentTextCombat", &hud, fill());

        // Top bar: pause, level name, clock, artifacts.
        Rect top{{0.5f, 1}, {0.5f, 1}, {0, -60}, {1080, 120}};
        Object& bar0 =
            image(w, "topBar", &hud, top, "panel", {0.16f, 0.14f, 0.22f, 0.92f}).object();
        action("openPause", &bar0, centred({-470, 0}, {100, 90}),
               [b = &battle] { b->openPause(); });
        label(w, "openPauseIcon", w.findAny("openPause"), fill(), "II", 44, kText);
        ui.textNameLevel = &caption("textNameLevel", &bar0, centred({-160, 0}, {440, 100}), 44);
        ui.charTimerText =
            &caption("charTimerText", &bar0, centred({160, 0}, {180, 100}), 40, kDim);
        for (int j = 0; j < 3; ++j)
            ui.artifactImage.push_back(&image(w, fmt::format("artifactImage_{}", j), &bar0,
                                              centred({300.0f + 90 * j, 0}, {80, 80})));

        // Enemy stats under the top bar.
        Rect stats{{0.5f, 1}, {0.5f, 1}, {0, -205}, {700, 150}};
        Object& fs =
            image(w, "farmeStats", &hud, stats, "panel", {0.22f, 0.12f, 0.14f, 0.92f}).object();
        ui.farmeStats = &fs;
        ui.textNameStats = &sized("textNameStats", &fs, centred({0, 35}, {680, 70}), 28);
        ui.imageHealthStats =
            &bar("imageHealthStats", &fs, centred({0, -30}, {600, 44}), "bar_health");
        ui.textHealthStats = &sized("textHealthStats", &fs, centred({0, -30}, {600, 44}), 20);
        fs.setActive(false);

        // Action tabs and the selector under the chosen one.
        const float tabY = -360;
        const float xs[4] = {-405, -135, 135, 405};
        Rect tabBar{{0.5f, 0}, {0.5f, 0}, {0, tabY + 960}, {1080, 120}};
        Object& tabs =
            image(w, "actionBar", &hud, tabBar, "panel", {0.13f, 0.12f, 0.18f, 0.95f}).object();
        auto& sel = image(w, "imageAnimatorSelectorMotion", &tabs, centred({xs[0], 0}, {262, 112}),
                          "button_green");
        sel.raycastTarget = false;
        ui.imageAnimatorSelectorMotion = &sel.object().add<engine::Animator>(
            std::vector<std::string>{"MOVE", "CAST", "ITEM", "OUT"}, "OUT");
        auto& follow = sel.object().add<SelectorFollow>();
        follow.anim = ui.imageAnimatorSelectorMotion;
        follow.image = &sel;
        follow.xs = {xs[0], xs[1], xs[2]};
        struct Tab {
            const char* op;
            const char* caption;
            engine::Label** field;
            std::function<void()> f;
        };
        Tab list[4] = {
            {"setMove", "textActionMove", &ui.textActionMove, [b = &battle] { b->setMove(); }},
            {"setCast", "textActionAttack", &ui.textActionAttack, [b = &battle] { b->setCast(); }},
            {"setItem", "textActionUse", &ui.textActionUse, [b = &battle] { b->setItem(); }},
            {"PASS", "textActionPass", &ui.textActionPass, [b = &battle] { b->PASS(); }}};
        for (int i = 0; i < 4; ++i) {
            auto& b = action(list[i].op, &tabs, centred({xs[i], 0}, {240, 92}), list[i].f,
                             i == 3 ? "button_red" : "button");
            b.object().get<engine::Image>()->color = {1, 1, 1, 0.85f};
            *list[i].field = &caption(list[i].caption, &b.object(), fill(), 38);
        }

        // The three action frames, one shown at a time.
        Rect frameRect{{0.5f, 0}, {0.5f, 0}, {0, 400}, {1080, 270}};
        for (int i = 0; i < 3; ++i) {
            auto& f = image(w, fmt::format("framesBattle_{}", i), &hud, frameRect, "panel",
                            {0.1f, 0.1f, 0.15f, 0.93f});
            ui.framesBattle.push_back(&f.object());
            f.object().setActive(false);
        }
        Object& moveFrame = *ui.framesBattle[0];
        ui.textMoveInfo = &caption("textMoveInfo", &moveFrame, centred({-170, 0}, {640, 260}), 34,
                                   kDim, engine::TextAnchor::MiddleLeft);
        auto& walk = action(
            "MOVE", &moveFrame, centred({330, 0}, {330, 130}), [b = &battle] { b->MOVE(); },
            "button_green");
        ui.buttonWalk = &walk;
        caption("MOVE_caption", &walk.object(), fill(), 44).text = "MOVE";

        Object& castFrame = *ui.framesBattle[1];
        ui.textSpellInfo = &caption("textSpellInfo", &castFrame,
                                    {{0.5f, 1}, {0.5f, 1}, {0, -28}, {1040, 50}}, 28, kDim);
        for (int i = 0; i < 3; ++i) {
            float x = -350.0f + 350 * i;
            auto& b = action(
                fmt::format("SPELL_{}", i), &castFrame, centred({x, -20}, {330, 210}),
                [b = &battle, i] { b->SPELL(i); }, "panel");
            Object& o = b.object();
            ui.spellImageIcon.push_back(&image(w, fmt::format("spellImageIcon_{}", i), &o,
                                               centred({-105, 30}, {100, 100})));
            ui.spellTextName.push_back(&caption(fmt::format("spellTextName_{}", i), &o,
                                                centred({50, 55}, {210, 60}), 30, kText,
                                                engine::TextAnchor::MiddleLeft));
            ui.spellTextMana.push_back(&sized(fmt::format("spellTextMana_{}", i), &o,
                                              centred({50, 5}, {210, 50}), 18, {0.55f, 0.75f, 1, 1},
                                              engine::TextAnchor::MiddleLeft));
            ui.spellTextType.push_back(&caption(fmt::format("spellTextType_{}", i), &o,
                                                centred({0, -70}, {300, 44}), 26, kDim));
            for (auto* l :
                 {ui.spellTextName.back(), ui.spellTextMana.back(), ui.spellTextType.back()})
                l->raycastTarget = false;
        }

        Object& itemFrame = *ui.framesBattle[2];
        for (int i = 0; i < 15; ++i) {
            float x = -470.0f + 92 * float(i % 5), y = 92 - 92 * float(i / 5);
            auto& b = action(
                fmt::format("inventorySlector_{}", i), &itemFrame, centred({x, y}, {84, 84}),
                [b = &battle, i] { b->inventorySlector(i); }, "slot_inventory");
            auto& img = image(w, fmt::format("inventoryImageItems_{}", i), &b.object(), fill(6));
            img.raycastTarget = false;
            ui.inventoryImageItems.push_back(&img);
        }
        ui.inventorySelector =
            &image(w, "inventorySelector", &itemFrame, centred({2000, 0}, {92, 92}), "frame_epic");
        ui.inventorySelector->raycastTarget = false;
        ui.inventoryTextName =
            &caption("inventoryTextName", &itemFrame, centred({250, 95}, {500, 60}), 34);
        ui.inventoryTextDescription = &caption("inventoryTextDescription", &itemFrame,
                                               centred({250, 15}, {500, 100}), 26, kDim);
        auto& use = action(
            "useItem", &itemFrame, centred({250, -90}, {300, 90}), [b = &battle] { b->useItem(); },
            "button_green");
        caption("useItem_caption", &use.object(), fill(), 36).text = "USE";

        // The three hero panels along the bottom.
        for (int i = 0; i < 3; ++i) {
            float x = -357.0f + 357 * i;
            Rect r{{0.5f, 0}, {0.5f, 0}, {x, 130}, {350, 255}};
            auto& panel = image(w, fmt::format("charPanel_{}", i), &hud, r, "panel",
                                {0.55f, 0.55f, 0.62f, 1});
            Object& p = panel.object();
            ui.charImageAvatar.push_back(&image(w, fmt::format("charImageAvatar_{}", i), &p,
                                                centred({-110, 60}, {110, 110})));
            ui.charImageBuff.push_back(&image(w, fmt::format("charImageBuff_{}", i), &p,
                                              centred({135, 85}, {50, 50}), ui.emptyBuff));
            ui.charTextAvatar.push_back(&sized(fmt::format("charTextAvatar_{}", i), &p,
                                               centred({45, 45}, {200, 70}), 26, kText,
                                               engine::TextAnchor::MiddleLeft));
            ui.charImageBarHealth.push_back(&bar(fmt::format("charImageBarHealth_{}", i), &p,
                                                 centred({0, -38}, {320, 44}), "bar_health"));
            ui.charTextHealth.push_back(
                &sized(fmt::format("charTextHealth_{}", i), &p, centred({0, -38}, {320, 44}), 20));
            ui.charImageBarMana.push_back(&bar(fmt::format("charImageBarMana_{}", i), &p,
                                               centred({0, -90}, {320, 44}), "bar_mana"));
            ui.charTextMana.push_back(
                &sized(fmt::format("charTextMana_{}", i), &p, centred({0, -90}, {320, 44}), 20));
        }

        // The turn cursor floats over the board and never catches a touch.
        ui.imageCursorSelector = &image(w, "imageCursorSelector", &hud, centred({0, 0}, {90, 90}));
        ui.imageCursorSelector->raycastTarget = false;
        // It hangs from its anchor, four units above the model's feet, down to the model's head.
        ui.imageCursorSelector->object().rect.pivot = {0.5f, 1};

        // Pause window.
        ui.pauseFrame = &window("pauseFrame", &hud, {760, 560}, ui.pauseAnimFrame);
        ui.textPauseInfo =
            &caption("textPauseInfo", ui.pauseFrame, centred({0, 160}, {680, 120}), 48);
        auto& cont = action(
            "closePause", ui.pauseFrame, centred({0, 0}, {420, 110}),
            [b = &battle] { b->closePause(); }, "button_green");
        ui.textPauseContinue = &caption("textPauseContinue", &cont.object(), fill(), 40);
        auto& leave = action(
            "exit", ui.pauseFrame, centred({0, -150}, {420, 110}), [b = &battle] { b->exit(); },
            "button_red");
        ui.textPauseExit = &caption("textPauseExit", &leave.object(), fill(), 40);

        // Victory, defeat and reward windows: present and captioned, opened by the level's outcome.
        ui.wonFrame = &window("wonFrame", &hud, {860, 1000}, ui.wonAnimFrame);
        ui.textWinInfo = &caption("textWinInfo", ui.wonFrame, centred({0, 410}, {780, 100}), 56);
        ui.wonTimerText =
            &caption("wonTimerText", ui.wonFrame, centred({0, 330}, {400, 60}), 40, kDim);
        ui.wonGemImage =
            &image(w, "wonGemImage", ui.wonFrame, centred({0, 200}, {420, 140}), "crystal");
        ui.wonGemImage->fillMethod = engine::FillMethod::Horizontal;
        ui.wonTextCoins = &sized("wonTextCoins", ui.wonFrame, centred({0, 70}, {700, 70}), 44);
        ui.wonTextExp = &sized("wonTextExp", ui.wonFrame, centred({0, 0}, {700, 70}), 44);
        ui.textWinLoot =
            &caption("textWinLoot", ui.wonFrame, centred({0, -80}, {700, 60}), 36, kDim);
        ui.imageLootIcon =
            &image(w, "imageLootIcon", ui.wonFrame, centred({-200, -190}, {130, 130}));
        ui.textLootName = &caption("textLootName", ui.wonFrame, centred({80, -190}, {440, 80}), 40);
        auto& wonExit = action(
            "exit", ui.wonFrame, centred({0, -380}, {420, 110}), [b = &battle] { b->exit(); },
            "button_green");
        ui.wonContinueButton = &wonExit;
        ui.textWinButton = &caption("textWinButton", &wonExit.object(), fill(), 40);

        ui.failedFrame = &window("failedFrame", &hud, {760, 520}, ui.failedAnimFrame);
        ui.textFailedInfo =
            &caption("textFailedInfo", ui.failedFrame, centred({0, 120}, {680, 160}), 52);
        auto& failExit = action(
            "exit", ui.failedFrame, centred({0, -140}, {420, 110}), [b = &battle] { b->exit(); },
            "button_red");
        ui.textFailedButton = &caption("textFailedButton", &failExit.object(), fill(), 40);

        engine::Animator* rewardAnim = nullptr;
        ui.frameReward = &window("frameReward", &hud, {800, 560}, rewardAnim);
        ui.textRewardInfo =
            &caption("textRewardInfo", ui.frameReward, centred({0, 190}, {720, 120}), 38);
        ui.textRewardCoin =
            &sized("textRewardCoin", ui.frameReward, centred({0, 80}, {720, 70}), 44);
        ui.textRewardExp = &sized("textRewardExp", ui.frameReward, centred({0, 10}, {720, 70}), 44);
        auto& yes = action(
            "yesAddReward", ui.frameReward, centred({0, -170}, {420, 110}),
            [b = &battle, f = ui.frameReward] {
                b->levelManager->yesAddReward();
                f->setActive(false);
            },
            "button_green");
        ui.textRewardYes = &caption("textRewardYes", &yes.object(), fill(), 40);
    }
};

void buildBattle(engine::World& w, const Catalogue& c) {
    const auto& s = group(c, "battle");
    const auto& menu = group(c, "menu");

    Object& cam = w.create("Main Camera");
    auto& camera = cam.add<engine::Camera>();
    camera.fieldOfView = 70;
    camera.background = {0.07f, 0.08f, 0.1f, 1};
    // Steep enough that the cursor, four units above a model, floats just over its head.
    cam.setPosition({0, 15, -12});
    cam.setEulerAngles({60, 0, 0});
    auto& source = cam.add<engine::SoundSource>();
    auto& battle = cam.add<RUK_Battle>();

    // Scenery: one ground per map section, parked out of sight; the battle brings the
    // section's own under the board.
    Object& scenery = w.create("Scenery");
    scenery.setPosition({25, 0, 15});
    for (size_t i = 0; i < c.levelInfo.size(); ++i) {
        Object& o = w.create(fmt::format("posLevels_{}", i), &scenery);
        o.setLocalPosition({-25, -0.5f, 400.0f + 100 * float(i)});
        std::string anim = c.levelInfo[i].nameAnim;
        std::transform(anim.begin(), anim.end(), anim.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        // The section's landscape stands behind the board's far edge; a ground of its
        // colour runs from under the camera up to it.
        static const engine::Color grounds[] = {
            {0.22f, 0.36f, 0.18f, 1}, {0.2f, 0.2f, 0.24f, 1}, {0.36f, 0.26f, 0.2f, 1}};
        Object& ground = w.create("ground", &o);
        ground.setLocalPosition({0.6f, 0, -4});
        ground.setLocalEulerAngles({90, 0, 0});
        auto& sr = ground.add<engine::SpriteRenderer>();
        sr.size = {60, 22};
        sr.color = grounds[i % 3];
        sr.order = -10;
        Object& backdrop = w.create("backdrop", &o);
        backdrop.setLocalPosition({0.6f, 5.5f, 7});
        auto& bd = backdrop.add<engine::SpriteRenderer>();
        bd.sprite = "map_" + anim;
        bd.size = {24, 13.5f};
        bd.color = {0.75f, 0.75f, 0.8f, 1};
        bd.order = -11;
        battle.posLevels.push_back(&o);
    }

    Object& boardParent = w.create("Board");

    Object& aiObj = w.create("AI");
    auto& ai = aiObj.add<RUK_AI>();
    ai.battle = &battle;
    Object& levelObj = w.create("Level");
    const auto& ls = group(c, "level");
    auto& music = levelObj.add<engine::SoundSource>();
    music.clip = text(ls, "music", "music_battle");
    music.loop = true;
    music.playOnStart = true;
    auto& level = levelObj.add<RUK_Level>();
    level.battle = &battle;
    level.sourceMusic = &music;
    level.heroAliveCounter = ls.value("heroAliveCounter", 3);
    level.enemyAliveCounter = ls.value("enemyAliveCounter", 1);
    level.isChrono = ls.value("isChrono", true);
    level.winClip = text(ls, "winClip", "win");
    level.loseClip = text(ls, "loseClip", "lose");
    level.crystalClip = text(ls, "crystalClip", "crystal");

    Object& hud = canvas(w, "canvasHUD", 0);
    auto& ui = hud.add<RUK_UIBattle>();
    ui.myCam = &camera;
    ui.tileNormal = text(s, "tileNormal", "tile_normal");
    ui.tileSelected = text(s, "tileSelected", "tile_selected");
    ui.empty = text(s, "empty", "slot_empty");
    ui.emptyBuff = text(s, "emptyBuff", "buff_empty");
    ui.emptyInventorySlot = text(menu, "emptyInventorySlot", "slot_inventory");
    ui.epicityColor = colours(
        s, "epicityColor",
        {{0.85f, 0.85f, 0.85f, 1}, {0.3f, 0.6f, 1, 1}, {0.75f, 0.4f, 1, 1}, {1, 0.75f, 0.2f, 1}});
    ui.epicityColorInventory =
        colours(menu, "epicityColorInventory",
                {{0.3f, 0.3f, 0.34f, 1}, {0.12f, 0.25f, 0.5f, 1}, {0.3f, 0.13f, 0.45f, 1}});
    Hud{w, ui, battle}.build(hud);

    // Move-area markers, one per tile, drawn just above the board.
    const auto sz = s.value("size", std::vector<float>{9, 7});
    const Vec2 size{sz[0], sz[1]};
    const float distance = s.value("distance", 1.25f);
    Object& guideObj = w.create("TurnGuide");
    auto& guide = guideObj.add<TurnGuide>();
    guide.battle = &battle;
    guide.rows = int(size.y);
    for (int i = 0; i < 3; ++i)
        guide.panels.push_back(w.findAny(fmt::format("charPanel_{}", i))->get<engine::Image>());
    Object& markers = w.create("moveMarkers", &boardParent);
    for (int col = 0; col < int(size.x); ++col)
        for (int row = 0; row < int(size.y); ++row) {
            Object& m = w.create(fmt::format("moveMarker_{}{}", col, row), &markers);
            m.setLocalPosition({col * distance, 0.02f, row * distance});
            m.setLocalEulerAngles({90, 0, 0});
            auto& sr = m.add<engine::SpriteRenderer>();
            sr.sprite = "tile_valid";
            sr.size = {distance * 0.7f, distance * 0.7f};
            sr.color = {0.5f, 1, 0.6f, 0};
            sr.order = 5;
            guide.markers.push_back(&sr);
        }

    battle.sourceMain = &source;
    battle.clicClip = text(s, "clicClip", "click");
    battle.cursor = {"cursor_move", "cursor_cast", "cursor_pass", "cursor_item"};
    if (s.contains("cursor")) battle.cursor = s["cursor"].get<std::vector<std::string>>();
    battle.myCam = &camera;
    battle.colorComabat = colours(
        s, "colorComabat",
        {{1, 0.85f, 0.2f, 1}, {0.35f, 1, 0.4f, 1}, {0.75f, 0.45f, 1, 1}, {1, 0.3f, 0.25f, 1}});
    battle.textCombat = kCombatTextPrefab;
    battle.levelManager = &level;
    battle.uiBattle = &ui;
    battle.distance = distance;
    battle.size = size;
    const auto pb = s.value("posBoard", std::vector<float>{-5, 0, -3.75f});
    battle.posBoard = {pb[0], pb[1], pb[2]};
    battle.tileObj = kTilePrefab;
    battle.parentBoard = &boardParent;
    battle.tileColor = colours(s, "tileColor", {{1, 1, 1, 1}, {1, 0.35f, 0.3f, 1}});
    battle.indexTurn = s.value("indexTurn", -1);
    battle.enableSpellColor =
        colours(s, "enableSpellColor", {{1, 1, 1, 1}, {0.35f, 0.35f, 0.4f, 1}});
    battle.positionsHero = cells(s, "positionsHero", {{1, 1}, {1, 3}, {1, 5}});
    battle.positionsMove =
        cells(s, "positionsMove",
              {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {0, 0}});
    battle.aiHelper = &ai;
    battle.textFlotatingObject = kMessagePrefab;
    battle.textFlotatingPos = {0, 260, 0};
}

}  // namespace

void registerBattleScene(engine::World& world, const Catalogue& catalogue) {
    const Catalogue* c = &catalogue;
    registerPrefabs(world, catalogue);
    world.registerScene("MAIN", [c](engine::World& w) { buildBattle(w, *c); });
}

std::string prepareBattle(engine::World& world, int level, const std::vector<int>& party) {
    Object* o = world.findAny("Game_Master");
    RUK_GameMaster* gm = o ? o->get<RUK_GameMaster>() : nullptr;
    if (!gm) return "the game master is not there yet";
    if (level < 0 || size_t(level) >= gm->levelsData.size())
        return fmt::format("level {} does not exist: levels are 0 to {}", level,
                           int(gm->levelsData.size()) - 1);
    if (party.size() != gm->heroSelected.size())
        return fmt::format("the party needs {} heroes, {} given", gm->heroSelected.size(),
                           party.size());
    std::set<int> seen;
    for (int h : party) {
        if (h < 1 || h > 99 || gm->getPositionCharListByID(h) < 0)
            return fmt::format("hero {} is not in the catalogue", h);
        if (!seen.insert(h).second) return fmt::format("hero {} is twice in the party", h);
    }
    gm->indexLevel = level;
    const auto& enemies = gm->levelsData[size_t(level)].enemies;
    for (size_t k = 0; k < gm->enemySelected.size(); ++k)
        gm->enemySelected[k] = k < enemies.size() ? enemies[k] : 0;
    for (size_t i = 0; i < party.size(); ++i) gm->heroSelected[i] = party[i];
    // The menu shows whichever map section the player browsed last; here the levels are spread
    // evenly over the sections.
    size_t sections = gm->levelInfo.size();
    gm->indexLevelBloque =
        sections ? int(std::min(sections - 1, size_t(level) * sections / gm->levelsData.size()))
                 : 0;
    return "";
}

}  // namespace scenes
