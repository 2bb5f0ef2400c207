#pragma once
// Keeps the battle board as large as the screen allows. The camera keeps its rotation and field
// of view and moves so that the board (its outer corners, and the heads of the models standing
// on its far row) fills the free band between the HUD's panels above and below it, as wide as
// the layout area, centred in it. It frames again whenever the screen or the band changes (a
// resized window, the battle log shown or hidden).
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"

class RUK_Battle;

// The tiles on the board's edges take touches half a tile beyond it, on their outer sides, so
// the small far row (and every edge) is easier to hit; a touch there can mean no other tile.
void widenEdgeTiles(RUK_Battle& battle);

// Where the perspective camera `cam` stands, keeping its rotation and field of view, so that
// every point of `points` projects inside `band` (screen pixels) and their bounding box is as
// large as it can be, centred in the band. Leaves the camera where it was.
engine::Vec3 framePoints(engine::Camera& cam, const std::vector<engine::Vec3>& points,
                         const engine::ScreenRect& band);

class BoardFraming : public engine::Component {
public:
    RUK_Battle* battle = nullptr;
    engine::Camera* camera = nullptr;
    // A panel over the board (its bottom edge bounds it) or under it (its top edge). One that
    // comes and goes with the play (the target's statistics) bounds it always, so the board
    // does not jump; one the player shows or hides (an aid) only while shown.
    struct Panel {
        engine::Object* object = nullptr;
        bool onlyWhileShown = false;
    };
    std::vector<Panel> above, below;
    float margin = 8;                   // canvas units kept free around the board
    float modelHeight = 2;              // world units a model rises above its tile
    // Framed before the first touch is picked; the edge tiles widened.
    void start() override;
    void frame() override;
    // The band the board was last framed into, in screen pixels.
    const engine::ScreenRect& band() const { return m_band; }

private:
    engine::ScreenRect m_band{-1, -1, -1, -1};
    int m_screenW = 0, m_screenH = 0;
};
