#pragma once
// What a frame shows, for the frame benchmark and the page's frame times: the kinds a player
// notices when one is late. Each frame is told by the state its step left, in an order where the
// rarer, dearer kind wins: a scene's first frames, then the battle's outcome, a window moving or
// appearing, the turn changing hands, a spell or floating text, and the steady screens.
#include <array>
#include <string>

#include "engine/World.h"

namespace tools {

enum class FrameKind {
    SceneStart,  // the frame a scene is built in and the two after it (its start handlers)
    Outcome,     // from the last hero or enemy falling to the scene left: victory or defeat
    Window,      // a window opening, closing or sliding (its shade with it), or one appearing
    TurnChange,  // the turn passes to another combatant
    SpellText,   // a spell in flight or a floating text rising
    IdleBattle,  // the battle waiting, models breathing
    Menu,        // the menu with nothing moving
    Splash,      // the splash and its fade
};
inline constexpr int kFrameKinds = 8;

// "idle battle", "turn change", ...; and the key of the same kind in JSON ("idleBattle").
const char* frameKindName(FrameKind k);
const char* frameKindKey(FrameKind k);

class FrameKinds {
public:
    // The kind of the frame the world's last step made; call once a frame, after the step.
    FrameKind classify(const engine::World& world);

private:
    std::string m_scene;
    int m_sceneFrames = 0;
    int m_turn = -2;
    bool m_isTurn = false;
    int m_windowsShown = -1;
    bool m_windowMoved = false;
};

}  // namespace tools
