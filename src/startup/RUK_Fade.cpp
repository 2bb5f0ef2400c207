/*
 * Starts the cross-fade and delays the panel's destruction by the same fadeTime.
 */
#include "startup/RUK_Fade.h"

#include "engine/World.h"

void RUK_Fade::start() {
    myPanel->color = colorStart;
    myPanel->crossFadeColor(colorFinish, fadeTime, true);
    world().destroy(myPanel->object(), fadeTime);
}
