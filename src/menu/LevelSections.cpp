/*
 * Maps levels to sections and back by whole-number arithmetic, and builds from it the range
 * captions, the level names, the reason a level is locked and the ring round the current section's
 * buttons. frame() rewrites the captions when the language changes and moves the ring when
 * indexLevelBloque changes. pressLevel() shows the reason, if there is one, and then hands the
 * index to the menu.
 */
#include "menu/LevelSections.h"

#include <algorithm>

#include <fmt/format.h>

#include "menu/RUK_Menu.h"
#include "menu/RUK_UIMenu.h"
#include "state/RUK_GameMaster.h"

// Rounds down: with 18 levels and 3 sections, level 7 gives 7 * 3 / 18 = 1. The min keeps a level
// past the table in the last section.
size_t sectionOfLevel(size_t level, size_t levels, size_t sections) {
    if (sections == 0 || levels == 0) return 0;
    return std::min(sections - 1, level * sections / levels);
}

// Rounding up matches sectionOfLevel's rounding down: with 20 levels and 3 sections, section 1
// starts at (20 + 2) / 3 = 7, and 7 * 3 / 20 = 1 while 6 * 3 / 20 = 0. Passing section = sections
// gives levels, the end of the last section.
size_t firstLevelOf(size_t section, size_t levels, size_t sections) {
    if (sections == 0) return 0;
    // The first level whose share lands in `section`: ceil(section x levels / sections).
    return std::min(levels, (section * levels + sections - 1) / sections);
}

int levelToWinFirst(const std::vector<bool>& isDisponible, size_t level) {
    if (level < isDisponible.size() && isDisponible[level]) return -1;
    // Walks down from just below the level: with levels 0 and 1 open and 3 asked for, it tests 2,
    // then returns 1.
    for (size_t i = std::min(level, isDisponible.size()); i-- > 0;)
        if (isDisponible[i]) return int(i);
    return -1;
}

std::string LevelSections::levelName(size_t level) const {
    const RUK_GameMaster& gm = *menu->gameMaster;
    const size_t s = sectionOfLevel(level, gm.levelsData.size(), gm.levelInfo.size());
    const std::string number = std::to_string(level + 1);
    return s < gm.levelInfo.size() ? gm.getWord(gm.levelInfo[s].nameLevel) + " " + number : number;
}

std::string LevelSections::lockedReason(size_t level) const {
    const RUK_GameMaster& gm = *menu->gameMaster;
    if (level >= gm.levelsData.size()) return "";
    const int first = levelToWinFirst(gm.isDisponible, level);
    if (first < 0) return "";
    // The words keep the name's place in each language.
    std::string text = gm.getWord("LEVEL_LOCKED");
    const size_t at = text.find("{}");
    const std::string name = levelName(size_t(first));
    return at == std::string::npos ? text + " " + name : text.replace(at, 2, name);
}

void LevelSections::pressLevel(int index) {
    if (index >= 0) {
        const size_t level = size_t(index);
        if (!lockedReason(level).empty())
            menu->showFlotatingText([this, level] { return lockedReason(level); }, RUK_Menu::white,
                                    4);
    }
    menu->playGameLevel(index);
}

void LevelSections::frame() {
    const RUK_GameMaster& gm = *menu->gameMaster;
    const size_t levels = gm.levelsData.size(), sections = gm.levelInfo.size();
    if (int(gm.language) != m_language) {
        m_language = int(gm.language);
        for (size_t s = 0; s < ranges.size() && s < sections; ++s) {
            const size_t first = firstLevelOf(s, levels, sections);
            const size_t end = firstLevelOf(s + 1, levels, sections);
            // end is one past the last zero-based level, which is also the last level's number as
            // the player counts: first 6 and end 12 read 7-12.
            ranges[s]->text = end <= first ? ""
                              : end == first + 1
                                  ? fmt::format("{} {}", gm.getWord("LEVEL_ONE"), first + 1)
                                  : fmt::format("{} {}-{}", gm.getWord("LEVELS"), first + 1, end);
        }
    }
    const int section = gm.indexLevelBloque;
    if (section == m_section) return;
    m_section = section;
    const size_t first = firstLevelOf(size_t(std::max(section, 0)), levels, sections);
    // Capped to the buttons there are, so the loop below stays inside levelButtons.
    const size_t end = std::min(firstLevelOf(size_t(std::max(section, 0)) + 1, levels, sections),
                                levelButtons.size());
    if (section < 0 || first >= end) {
        ring->setActive(false);
        return;
    }
    // The ring takes in the section's buttons with a margin, in their parent's units.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    // Takes localPosition as the button's centre and grows the box to the outermost edges.
    for (size_t i = first; i < end; ++i) {
        const engine::Object& b = *levelButtons[i];
        const engine::Vec3 p = b.localPosition();
        const engine::Vec2 half{b.rect.sizeDelta.x / 2, b.rect.sizeDelta.y / 2};
        left = std::min(left, p.x - half.x);
        right = std::max(right, p.x + half.x);
        bottom = std::min(bottom, p.y - half.y);
        top = std::max(top, p.y + half.y);
    }
    constexpr float kMargin = 9;
    ring->setActive(true);
    ring->setLocalPosition({(left + right) / 2, (bottom + top) / 2, 0});
    // The margin counts on both sides, so a box 300 wide gives a ring 318 wide.
    ring->rect.sizeDelta = {right - left + 2 * kMargin, top - bottom + 2 * kMargin};
}
