// The hero sheet (canvasStats): picture, name, level and experience, health and mana, the five
// statistics with their skill buttons, the three spells, the add-to-party button, the lock panel
// with the price and the buy button for a hero not bought; and the spell panel (canvasSpell).
#include <fmt/format.h>

#include "scenes/menu/MenuBuild.h"

namespace scenes::menu {

using engine::Label;
using engine::Object;

void buildCharWindow(MenuBuild& b) {
    engine::World& w = b.w;
    RUK_UIMenu& ui = b.ui;
    RUK_Menu& m = b.menu;
    Object& root = canvas(w, "canvasStats", 10);
    ui.canvasStats = root.get<engine::Canvas>();
    // The sheet takes every touch while it is open.
    image(w, "canvasStats_dim", &root, fill(), "", {0.02f, 0.02f, 0.05f, 0.6f});
    Object& sheet = image(w, "statsSheet", &root, centred({0, -40}, {1020, 1640}), "frame_window",
                          MenuBuild::kPanel)
                        .object();
    ui.statsAnimatorChar =
        &sheet.add<engine::Animator>(std::vector<std::string>{"OPEN", "CLOSE", "DOWN", "UP"}, "");
    // The sheet stays in place while its spell panel is shown (DOWN, UP): the states are kept
    // for the game, the motion is not drawn.
    ui.statsAnimatorChar->enabled = false;
    b.closeButton("closeChar", &sheet, [&m] { m.closeChar(); });

    ui.statsImageShine =
        &image(w, "statsImageShine", &sheet, centred({-300, 570}, {320, 320}), "frame_common");
    ui.statsImageIconChar =
        &image(w, "statsImageIconChar", &sheet, centred({-300, 570}, {270, 270}));
    ui.statsImageIconChar->preserveAspect = true;
    const auto left = engine::TextAnchor::MiddleLeft;
    ui.statsTextNameChar = &b.text("statsTextNameChar", &sheet, centred({150, 650}, {520, 90}), 60,
                                   MenuBuild::kText, left);
    ui.textStatsLevel =
        &b.text("textStatsLevel", &sheet, centred({40, 570}, {260, 60}), 38, MenuBuild::kDim, left);
    ui.statsTextLevelChar = &b.text("statsTextLevelChar", &sheet, centred({300, 570}, {220, 60}),
                                    44, MenuBuild::kText, left);
    ui.textStatsExp =
        &b.text("textStatsExp", &sheet, centred({150, 500}, {520, 56}), 34, MenuBuild::kDim, left);
    ui.statsTextExpChar = &b.text("statsTextExpChar", &sheet, centred({150, 445}, {520, 56}), 38,
                                  MenuBuild::kText, left);

    // One row per figure: caption, value, and a skill button for the five statistics.
    struct Row {
        Label** caption;
        const char* captionName;
        Label** value;
        const char* valueName;
        int skill;
    };
    Row rows[8] = {
        {&ui.textStatsHealth, "textStatsHealth", &ui.statsTextHealthChar, "statsTextHealthChar",
         -1},
        {&ui.textStatsMana, "textStatsMana", &ui.statsTextManaChar, "statsTextManaChar", -1},
        {&ui.textStatsCritical, "textStatsCritical", &ui.statsTextCriticalChar,
         "statsTextCriticalChar", 0},
        {&ui.textStatsHit, "textStatsHit", &ui.statsTextHitChar, "statsTextHitChar", 1},
        {&ui.textStatsArmor, "textStatsArmor", &ui.statsTextArmorChar, "statsTextArmorChar", 2},
        {&ui.textStatsStamina, "textStatsStamina", &ui.statsTextStaminaChar, "statsTextStaminaChar",
         3},
        {&ui.textStatsIntellect, "textStatsIntellect", &ui.statsTextIntellectChar,
         "statsTextIntellectChar", 4},
        {&ui.textStatsSkills, "textStatsSkills", &ui.statsTextSkillChar, "statsTextSkillChar", -1}};
    // The rows with a skill button are a thumb's height apart, so each button takes its own
    // touches; the others are narrower.
    float y = 410;
    for (int i = 0; i < 8; ++i) {
        const float h = rows[i].skill >= 0 ? 122 : 72;
        y -= h / 2;
        image(w, fmt::format("statsRow_{}", i), &sheet, centred({0, y}, {940, h - 6}), "panel",
              {1, 1, 1, i % 2 ? 0.04f : 0.09f})
            .raycastTarget = false;
        // A statistic's row says in a line under its name what a point there does.
        const bool hinted = rows[i].skill >= 0;
        *rows[i].caption =
            &b.text(rows[i].captionName, &sheet,
                    hinted ? centred({-180, y + 20}, {520, 42}) : centred({-180, y}, {520, 70}),
                    hinted ? 34 : 38, MenuBuild::kDim, left);
        if (hinted) {
            static const char* const kHints[] = {"STAT_HINT_CRITICAL", "STAT_HINT_HIT",
                                                 "STAT_HINT_ARMOR", "STAT_HINT_STAMINA",
                                                 "STAT_HINT_INTELLECT"};
            b.caption(fmt::format("statsHint_{}", rows[i].skill), &sheet,
                      centred({-150, y - 23}, {580, 40}), kHints[rows[i].skill], 24,
                      MenuBuild::kDim)
                .alignment = left;
        }
        *rows[i].value = &b.text(rows[i].valueName, &sheet, centred({190, y}, {200, 70}), 42);
        if (rows[i].skill >= 0) {
            int k = rows[i].skill;
            auto& plus = b.action(
                fmt::format("addSkillPoints_{}", k), &sheet, centred({390, y}, {120, 96}),
                [&m, k] { m.addSkillPoints(k); }, "button_green");
            b.text(fmt::format("addSkillPoints_plus_{}", k), &plus.object(), fill(), 50).text = "+";
        }
        y -= h / 2;
    }
    ui.textStatsAdd =
        &b.text("textStatsAdd", &sheet, centred({350, 374}, {260, 66}), 26, MenuBuild::kDim);

    for (int i = 0; i < 3; ++i) {
        auto& spell = b.action(
            fmt::format("openSpell_{}", i), &sheet, centred({-300.0f + 300 * i, -520}, {180, 180}),
            [&m, i] { m.openSpell(i); }, "frame_rare");
        auto& icon = image(w, fmt::format("statsImageSpellChar_{}", i), &spell.object(), fill(16));
        icon.raycastTarget = false;
        ui.statsImageSpellChar.push_back(&icon);
    }

    auto& add = b.action(
        "addCharToList", &sheet, centred({0, -700}, {560, 110}), [&m] { m.addCharToList(); },
        "button_green");
    ui.textStatsChar = &b.text("textStatsChar", &add.object(), fill(), 54);

    // The lock covers the add-to-party button of a hero not bought, and offers the purchase.
    ui.frameLocked = &image(w, "frameLocked", &sheet, centred({0, -700}, {960, 200}), "",
                            {0.08f, 0.07f, 0.12f, 1})
                          .object();
    ui.statsImageShineLocked = &image(w, "statsImageShineLocked", ui.frameLocked, fill(), "panel");
    ui.statsTextLocked =
        &b.sized("statsTextLocked", ui.frameLocked, centred({-120, 0}, {680, 190}), 36);
    auto& buy = b.action(
        "buyChar", ui.frameLocked, centred({355, 0}, {200, 150}), [&m] { m.buyChar(); },
        "button_green");
    image(w, "buyChar_coin", &buy.object(), centred({0, 0}, {96, 96}), "coin").raycastTarget =
        false;
    ui.frameLocked->setActive(false);

    // The spell panel, over the lower half of the sheet.
    Object& panel =
        image(w, "canvasSpell", &root, centred({0, -330}, {980, 600}), "", {0.1f, 0.09f, 0.16f, 1})
            .object();
    image(w, "canvasSpell_frame", &panel, fill(), "frame_window").raycastTarget = false;
    ui.canvasSpell = &panel;
    ui.canvasSpellPos = b.layout.canvasSpellPos;
    image(w, "spellImageIcon_back", &panel, centred({-340, 165}, {200, 200}), "frame_rare");
    ui.spellImageIcon = &image(w, "spellImageIcon", &panel, centred({-340, 165}, {168, 168}));
    ui.spellTextName = &b.text("spellTextName", &panel, centred({110, 215}, {620, 80}), 50,
                               MenuBuild::kText, left);
    ui.spellTextMana = &b.sized("spellTextMana", &panel, centred({110, 145}, {620, 70}), 32,
                                {0.55f, 0.75f, 1, 1}, left);
    ui.spellTextType =
        &b.text("spellTextType", &panel, centred({110, 80}, {620, 60}), 34, MenuBuild::kDim, left);
    ui.spellTextDescription =
        &b.sized("spellTextDescription", &panel, centred({0, -75}, {900, 190}), 34);
    auto& close =
        b.action("closeSpell", &panel, centred({0, -235}, {360, 90}), [&m] { m.closeSpell(); });
    b.caption("closeSpell_text", &close.object(), fill(), "J7", 40);
    panel.setActive(false);
    ui.canvasStats->enabled = false;
}

}  // namespace scenes::menu
