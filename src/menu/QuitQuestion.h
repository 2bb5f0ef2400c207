#pragma once
// The question the back button asks on the bare menu: leave the game? Yes ends it as the exit
// button does; no, or the back button again, closes the question.
#include "engine/Object.h"

class RUK_Menu;

class QuitQuestion : public engine::Component {
public:
    RUK_Menu* menu = nullptr;
    engine::Object* frame = nullptr;  // the question's window, hidden until asked

    void open();
    void yes();
    void no();
};
