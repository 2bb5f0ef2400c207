#pragma once
// A short message from the system over whatever the scene shows, as a phone's toast: a plate
// at the top of the screen that stays a few seconds of real time, lets touches through and
// survives scene changes. A notice while another is shown takes its place, for the full time.
// The objects are named "Canvas_Notice", "noticePlate" and "notice" (the text), so scripts and
// dumps see it like any other UI element.
#include <string>

#include "engine/World.h"

namespace engine {

void showNotice(World& world, const std::string& text, float seconds = 8);

}  // namespace engine
