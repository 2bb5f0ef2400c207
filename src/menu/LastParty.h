#pragma once
// The "last party" button beside the party's places: a press puts the heroes of the last level
// started back into the party, each arriving at its place as a hero added from the sheet does.
// The party still starts empty at every menu start; only the press fills it. The last party
// is kept in the player settings (lastParty), never in the save: it is written when the
// loading panel shows, that is when a level starts with the party in place.
//
// Lifecycle:
//   start()  reads the last party from the player settings
//   frame()  the button can be pressed while it has a hero to place; a level start is noted
#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Ui.h"

class RUK_Menu;

class LastParty : public engine::Component {
public:
    RUK_Menu* menu = nullptr;
    engine::Button* button = nullptr;

    void start() override;
    void frame() override;

    // The button: each hero of the last party that is bought, in the catalogue and not in the
    // party yet goes to its old place if that is empty, else to the first empty one.
    void fillLastParty();
    // The party slots fillLastParty would fill, and with whom: {slot, hero id} pairs.
    std::vector<std::pair<int, int32_t>> placements() const;
    const std::vector<int32_t>& remembered() const { return m_last; }

private:
    void remember();
    std::vector<int32_t> m_last;
    bool m_loading = false;
};
