#include "tools/FrameKinds.h"

#include <cstring>

#include "battle/RUK_Battle.h"
#include "battle/RUK_Level.h"
#include "battle/RUK_SpellBoard.h"
#include "engine/Animator.h"
#include "engine/Ui.h"
#include "state/RUK_Text.h"

namespace tools {

namespace {

constexpr const char* kNames[kFrameKinds] = {
    "scene's first frames", "victory/defeat", "window", "turn change",
    "spell/text",           "idle battle",    "menu",   "splash"};
constexpr const char* kKeys[kFrameKinds] = {"sceneStart", "outcome",    "window", "turnChange",
                                            "spellText",  "idleBattle", "menu",   "splash"};

// A window's animator states (the renderer moves its subtree in them for a fifth of a second);
// models and floating texts have other states.
bool windowState(const std::string& s) {
    return s == "OPEN" || s == "CLOSE" || s == "SLIDE_R" || s == "DOWN" || s == "UP";
}

// A window: an object whose animator has a window's states (some windows appear without their
// motion, their animator switched off).
bool isWindow(const engine::Animator& an) {
    for (const std::string& s : an.states)
        if (windowState(s)) return true;
    return false;
}

// Drawn: active, and no canvas on it or above it switched off (a window's canvas is how most
// of the menu's windows are shown and hidden).
bool shownOnScreen(const engine::Object& o) {
    if (!o.activeInHierarchy()) return false;
    for (const engine::Object* p = &o; p; p = p->parent())
        if (const auto* cv = p->get<engine::Canvas>(); cv && !cv->enabled) return false;
    return true;
}

// The motion lasts 0.2 s; a frame more covers the one that lands it.
constexpr float kWindowMotion = 0.25f;

}  // namespace

const char* frameKindName(FrameKind k) {
    return kNames[int(k)];
}
const char* frameKindKey(FrameKind k) {
    return kKeys[int(k)];
}

FrameKind FrameKinds::classify(const engine::World& world) {
    const std::string& scene = world.activeScene();
    if (scene != m_scene) {
        m_scene = scene;
        m_sceneFrames = 0;
        m_turn = -2;
        m_windowsShown = -1;
    }
    ++m_sceneFrames;

    // Windows: one in motion, or the count of those shown changed (one without its motion
    // appears and goes at once; a closed one is hidden after its motion).
    int shown = 0;
    bool moving = false;
    for (const engine::Animator* an : world.findComponents<engine::Animator>()) {
        if (!isWindow(*an) || !shownOnScreen(an->object())) continue;
        ++shown;
        moving = moving ||
                 (an->enabled && windowState(an->current()) && an->stateTime() < kWindowMotion);
    }
    const bool windowChanged =
        moving || m_windowMoved || (m_windowsShown >= 0 && shown != m_windowsShown);
    m_windowsShown = shown;
    m_windowMoved = moving;

    const RUK_Battle* battle = world.findComponent<RUK_Battle>();
    bool turnChanged = false;
    if (battle) {
        turnChanged = m_turn != -2 && (battle->indexTurn != m_turn || battle->isTurn != m_isTurn);
        m_turn = battle->indexTurn;
        m_isTurn = battle->isTurn;
    }

    if (m_sceneFrames <= 3) return FrameKind::SceneStart;
    if (const RUK_Level* level = world.findComponent<RUK_Level>();
        level &&
        (level->levelFinalized || level->heroAliveCounter == 0 || level->enemyAliveCounter == 0))
        return FrameKind::Outcome;
    if (windowChanged) return FrameKind::Window;
    if (turnChanged) return FrameKind::TurnChange;
    for (const RUK_SpellBoard* s : world.findComponents<RUK_SpellBoard>())
        if (s->object().activeInHierarchy()) return FrameKind::SpellText;
    for (const RUK_Text* t : world.findComponents<RUK_Text>())
        if (t->object().activeInHierarchy()) return FrameKind::SpellText;
    if (battle) return FrameKind::IdleBattle;
    if (scene == "SPLASH") return FrameKind::Splash;
    return FrameKind::Menu;
}

}  // namespace tools
