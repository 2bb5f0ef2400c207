#pragma once
// The events the window and the browser front ends read alike: one pointer from the mouse and
// the first finger, the keys the game knows and typed text.
#include <SDL.h>

#include "engine/Input.h"

namespace front {

// The pointer across the events of a frame and from one frame to the next. Touch and mouse are
// one pointer; the mouse events SDL makes up from touches are ignored so a tap counts once.
struct Pointer {
    bool down = false, held = false, up = false;
    SDL_FingerID finger = 0;
    bool fingerActive = false;
    engine::Vec2 pos{0, 0};
};

// Takes one event into `p` and `in`: mouse buttons and motion, fingers (whose positions come
// normalised to the logical area of `logicalW` x `logicalH`), escape or back, backspace,
// return, typed text. False for an event it does not take, which the front end may.
bool readEvent(const SDL_Event& ev, Pointer& p, engine::Input& in, float logicalW, float logicalH);

// The frame's pointer into `in`, then the next frame begins with no press or release.
void endFrameInput(Pointer& p, engine::Input& in);

// While the picture shown is still the scene before (a new scene drawn behind it), a touch or
// a key would act on buttons the player cannot see: a press made then is dropped, with its drag
// and its release, and so are keys, text and the wheel. `swallowing` carries a dropped press
// from frame to frame. F12 (a screenshot) is kept.
void dropUnseenInput(engine::Input& in, bool unseen, bool& swallowing);

}  // namespace front
