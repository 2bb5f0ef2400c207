#pragma once
// The level window's section splash: it shows the picture named after the state its animator is
// in, lower case, after "map_" ("MEADOWS" shows map_meadows; no state, no picture).
#include <string>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ui.h"

class SplashPicture : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    engine::Image* image = nullptr;

    void frame() override;

private:
    std::string m_shown = "?";
};
