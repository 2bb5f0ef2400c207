/*
 * Gathers SDL events into one frame's input. Mouse and touch share a Pointer that outlives the
 * frame, while keys and text go straight into the frame's Input. After the last event
 * endFrameInput copies the pointer across, and only then can dropUnseenInput filter it, because it
 * works on the flags that copy sets.
 */
#include "front/sdl/SdlInput.h"

namespace front {

bool readEvent(const SDL_Event& ev, Pointer& p, engine::Input& in, float logicalW, float logicalH) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events; the finger cases handle those, so taking
            // both would count a touch twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return true;
            p.pos = {float(ev.button.x), float(ev.button.y)};
            p.down = p.held = true;
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                return true;
            p.pos = {float(ev.button.x), float(ev.button.y)};
            if (p.held) p.up = true;
            p.held = false;
            return true;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                p.pos = {float(ev.motion.x), float(ev.motion.y)};
            return true;
        case SDL_FINGERDOWN:
            // The first finger owns the pointer until it lifts; others are ignored.
            if (p.fingerActive) return true;
            p.fingerActive = true;
            p.finger = ev.tfinger.fingerId;
            // Touch positions are fractions: x 0.5 at a logical width of 540 gives 270.
            p.pos = {ev.tfinger.x * logicalW, ev.tfinger.y * logicalH};
            p.down = p.held = true;
            return true;
        case SDL_FINGERMOTION:
            if (p.fingerActive && ev.tfinger.fingerId == p.finger)
                p.pos = {ev.tfinger.x * logicalW, ev.tfinger.y * logicalH};
            return true;
        case SDL_FINGERUP:
            if (!p.fingerActive || ev.tfinger.fingerId != p.finger) return true;
            p.fingerActive = false;
            p.pos = {ev.tfinger.x * logicalW, ev.tfinger.y * logicalH};
            p.up = true;
            p.held = false;
            return true;
        case SDL_KEYDOWN:
            switch (ev.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    in.keysPressed.push_back("escape");
                    return true;
                case SDLK_BACKSPACE:
                    in.keysPressed.push_back("backspace");
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    in.keysPressed.push_back("return");
                    return true;
                default:
                    return false;
            }
        case SDL_TEXTINPUT:
            in.textTyped += ev.text.text;
            return true;
        default:
            return false;
    }
}

void endFrameInput(Pointer& p, engine::Input& in) {
    in.pointerDown = p.down;
    in.pointerUp = p.up;
    // A press and release inside one frame still counts as held for that frame.
    in.pointerHeld = p.held || p.down;
    in.pointer = p.pos;
    // Only the edges are cleared; held and pos carry over, so a still press stays held.
    p.down = p.up = false;
}

void dropUnseenInput(engine::Input& in, bool unseen, bool& swallowing) {
    if (unseen) {
        // Swallowing outlasts the unseen frames until release, so the game gets no hold or release
        // without its press. A press begun earlier still passes through.
        if (in.pointerDown) swallowing = true;
        std::erase_if(in.keysPressed, [](const std::string& k) { return k != "f12"; });
        in.textTyped.clear();
        in.wheel = 0;
    }
    if (!swallowing) return;
    // Worked out before the flags are cleared; a press and release in one frame ends the
    // swallowing at once.
    const bool released = in.pointerUp || !in.pointerHeld;
    in.pointerDown = in.pointerHeld = in.pointerUp = false;
    if (released) swallowing = false;
}

}  // namespace front
