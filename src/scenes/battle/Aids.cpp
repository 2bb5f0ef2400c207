// The aids' elements: the pause window's switches, the spell cards' forecast and mana mark,
// the danger zone's marks, the turn order strip and the battle log.
#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "battle/BattleAids.h"
#include "scenes/UiBuild.h"
#include "scenes/battle/BattleBuild.h"

namespace scenes::battle {

using engine::Color;
using engine::Object;

namespace {

constexpr Color kPlate{0.04f, 0.03f, 0.07f, 0.92f};
constexpr int kLogLines = BattleAids::kLogLines;

}  // namespace

void buildAids(Hud& h, RUK_AI& ai, engine::Object& board) {
    engine::World& w = h.w;
    RUK_UIBattle& ui = h.ui;
    Object& o = w.create("battleAids");
    auto& aids = o.add<BattleAids>();
    aids.battle = &h.battle;
    aids.ai = &ai;

    // The pause window's switches, under Continue and Exit.
    struct Switch {
        const char* name;
        std::function<void()> f;
    };
    BattleAids* a = &aids;
    const Switch switches[] = {
        {"aidForecast", [a] { a->flip(&PlayerSettings::damageForecast); }},
        {"aidDanger", [a] { a->flip(&PlayerSettings::dangerZone); }},
        {"aidTurnOrder", [a] { a->flip(&PlayerSettings::turnOrder); }},
        {"aidLog", [a] { a->flip(&PlayerSettings::battleLog); }},
        {"aidSpeed", [a] { a->nextSpeed(); }},
    };
    for (int i = 0; i < 5; ++i) {
        // Plain plates: five framed buttons opening with the window would each round their
        // frame's edges as it grows.
        auto& b = action(w, switches[i].name, ui.pauseFrame,
                         centred({0, 60.0f - 125 * float(i)}, {640, 105}), switches[i].f, "");
        b.object().get<engine::Image>()->color = {0.2f, 0.36f, 0.7f, 1};
        aids.switchLabels.push_back(
            &caption(w, fmt::format("{}_text", switches[i].name), &b.object(), fill(), 36));
    }

    // On each spell card: the forecast where the type line stands, and the mana mark.
    for (size_t i = 0; i < ui.spellTextType.size(); ++i) {
        Object* card = ui.spellTextType[i]->object().parent();
        auto& f = caption(w, fmt::format("spellTextForecast_{}", i), card,
                          centred({0, -95}, {310, 60}), 28, {1, 0.9f, 0.55f, 1});
        f.raycastTarget = false;
        aids.forecast.push_back(&f);
        auto& plate = image(w, fmt::format("spellShortMana_{}", i), card,
                            centred({0, -40}, {318, 50}), "panel", kPlate);
        plate.raycastTarget = false;
        aids.shortManaText.push_back(&caption(w, fmt::format("spellShortManaText_{}", i),
                                              &plate.object(), fill(), 22, {1, 0.6f, 0.55f, 1}));
        aids.shortMana.push_back(&plate.object());
        plate.object().setActive(false);
    }

    // The danger zone: a warning mark on every tile an enemy could strike.
    const int cols = int(h.s.battle.size.x), rows = int(h.s.battle.size.y);
    const float d = h.s.battle.distance;
    aids.rows = std::max(1, rows);
    Object& zone = w.create("dangerZone", &board);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            auto& sr = tileMark(w, fmt::format("dangerMark_{}{}", c, r), zone, c, r, d, 0.025f,
                                0.94f, {1, 1, 1, 0}, 4);
            sr.sprite = "mark_danger";
            aids.danger.push_back(&sr);
        }

    // The turn order strip over the sky, under the enemy's stats.
    Rect stripRect{{0.5f, 1}, {0.5f, 1}, {0, -340}, {1060, 100}};
    auto& strip = image(w, "turnOrderStrip", &h.canvas, stripRect, "panel", kPlate);
    strip.raycastTarget = false;
    aids.strip = &strip.object();
    auto& marker =
        image(w, "turnOrderMarker", &strip.object(), centred({0, 0}, {108, 96}), "tile_selected");
    marker.raycastTarget = false;
    aids.stripMarker = &marker;
    for (int i = 0; i < 9; ++i) {
        auto& face = image(w, fmt::format("turnOrderFace_{}", i), &strip.object(),
                           centred({-464.0f + 116 * float(i), 0}, {84, 84}));
        face.preserveAspect = true;
        face.raycastTarget = false;
        aids.stripFaces.push_back(&face);
        auto& struck =
            image(w, fmt::format("turnOrderStruck_{}", i), &face.object(), fill(), "mark_refused");
        struck.raycastTarget = false;
        aids.stripStruck.push_back(&struck.object());
        struck.object().setActive(false);
    }
    strip.object().setActive(false);

    // The battle log between the board and the action tabs.
    Rect logRect{{0.5f, 0}, {0.5f, 0}, {0, 925}, {1060, 250}};
    auto& log = image(w, "battleLog", &h.canvas, logRect, "panel", kPlate);
    aids.logPanel = &log.object();
    for (int r = 0; r < kLogLines; ++r)
        aids.logRows.push_back(&caption(w, fmt::format("battleLogLine_{}", r), &log.object(),
                                        centred({-50, 72.0f - 47 * float(r)}, {920, 46}), 30, kText,
                                        engine::TextAnchor::MiddleLeft));
    for (auto* l : aids.logRows) l->wrap = false;
    auto& up =
        action(w, "logUp", &log.object(), centred({470, 62}, {100, 100}), [a] { a->scrollLog(1); });
    label(w, "logUpText", &up.object(), fill(), "^", 40, kText);
    auto& down = action(w, "logDown", &log.object(), centred({470, -62}, {100, 100}),
                        [a] { a->scrollLog(-1); });
    label(w, "logDownText", &down.object(), fill(), "v", 40, kText);
    log.object().setActive(false);
}

}  // namespace scenes::battle
