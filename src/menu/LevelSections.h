#pragma once
// The level window's map sections as the player reads them: which levels each holds (its
// button says "Levels 1-6", and a frame rings the levels of the section shown), and why a
// locked level is locked, said when it is touched ("Win Haunted Crypt 8 first").
//
// The levels are shared out among the sections in order, as evenly as they go: 18 levels and
// 3 sections give six each, each ending with its boss. Which section the battle shows stays
// the one chosen (indexLevelBloque), as the level select has it.
//
// Lifecycle:
//   frame()  the range captions follow the language; the ring follows the section shown
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Menu;

// The section that holds level `level` of `levels`, with `sections` sections (0 when none).
size_t sectionOfLevel(size_t level, size_t levels, size_t sections);
// The first level section `section` holds, and one past its last.
size_t firstLevelOf(size_t section, size_t levels, size_t sections);
// The open level whose win leads on to a locked level: the highest open one below it; -1 when
// there is none (or the level is open).
int levelToWinFirst(const std::vector<bool>& isDisponible, size_t level);

class LevelSections : public engine::Component {
public:
    RUK_Menu* menu = nullptr;
    // One per section button, under its name.
    std::vector<engine::Label*> ranges;
    // The level buttons, in level order, and the ring drawn round the section's ones.
    std::vector<engine::Object*> levelButtons;
    engine::Object* ring = nullptr;

    void frame() override;

    // The level buttons: a locked level first says why, then the level select answers it.
    void pressLevel(int index);
    // "Haunted Crypt 8": the section's name and the level's number.
    std::string levelName(size_t level) const;
    // The words a touch on locked level `level` shows; "" when there is nothing to say.
    std::string lockedReason(size_t level) const;

private:
    int m_language = -1;
    int m_section = -1;
};
